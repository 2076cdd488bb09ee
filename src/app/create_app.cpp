#include "app/create_app.h"

#include "app/app.h"
#include "app/later_starts.h"
#include "gui/fonts.h"
#include "platform/files.h"

namespace kestil {
namespace {

constexpr std::string_view BOLD_FONT_FILES[] = {
    R"(C:\Windows\Fonts\segoeuib.ttf)",
    R"(C:\Windows\Fonts\arialbd.ttf)",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
};

void register_bold_font(gui::Fonts& fonts) {
    for (const std::string_view file : BOLD_FONT_FILES) {
        Result<std::string> bytes = platform::read_file(Path(file));
        if (bytes && fonts.register_bold(std::move(*bytes))) return;
    }
}

class Kestil final : public gui::Application {
public:
    Kestil(gui::Context& context, platform::FirstInstance first)
        : app_(new_app({}, context.waker())) {
        listen_for_later_starts(*app_, std::move(first));
    }

    void update(gui::Context& context) override { kestil::update(*app_, context); }
    void on_exit() override { kestil::on_exit(*app_); }

private:
    std::unique_ptr<App> app_;
};

}  // namespace

std::unique_ptr<gui::Application> create_app(gui::Context& context, platform::FirstInstance first) {
    register_bold_font(context.fonts());
    return std::make_unique<Kestil>(context, std::move(first));
}

}  // namespace kestil
