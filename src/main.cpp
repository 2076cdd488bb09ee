#include <cstdio>
#include <memory>

#include "app/assets.h"
#include "app/control_panel.h"
#include "app/create_app.h"
#include "core/store/store_file.h"
#include "platform/crash.h"
#include "platform/instance.h"
#include "platform/thread.h"
#include "platform/window.h"

int main() {
    using namespace kestil;
    platform::install_crash_handler(crash_hook);

    // A second copy for the same folder would save its settings over the first one's. The folder
    // is looked up once, for the claim and the program alike.
    const Path folder = data_dir();
    auto first = platform::FirstInstance::claim(platform::instance_name(folder));
    if (!first) platform::exit_process(0);
    platform::start_loading_gl_driver();

    const auto claimed = std::make_shared<platform::FirstInstance>(std::move(*first));
    const Result<void> ran = gui::run_event_loop(
        control_panel_options(), assets::icon_png(), [claimed, folder](gui::Context& context) {
            return create_app(context, std::move(*claimed), folder);
        });
    if (!ran) std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
    platform::exit_process(ran ? 0 : 1);
}
