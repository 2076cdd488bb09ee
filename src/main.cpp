#include <cstdio>

#include "app/assets.h"
#include "app/control_panel.h"
#include "app/create_app.h"
#include "platform/crash.h"
#include "platform/thread.h"

int main() {
    using namespace kestil;
    platform::install_crash_handler(crash_hook);

    const Result<void> ran =
        gui::run_event_loop(control_panel_options(), assets::icon_png(), create_app);
    if (!ran) std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
    platform::exit_process(ran ? 0 : 1);
}
