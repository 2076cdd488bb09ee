#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "base/result.h"
#include "gui/context.h"

namespace kestil::gui {

class Application {
public:
    virtual ~Application() = default;
    virtual void update(Context& context) = 0;
    virtual void on_exit() = 0;
};

using CreateApplication = std::function<std::unique_ptr<Application>(Context&)>;

// Opens the main window and runs frames on the calling thread until that window is closed.
Result<void> run_event_loop(const WindowOptions& main_window, std::string_view icon_png,
                            const CreateApplication& create);

}  // namespace kestil::gui
