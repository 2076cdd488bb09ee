#include "app/create_app.h"

#include "app/app.h"
#include "app/later_starts.h"
#include "gui/fonts.h"
#include "platform/files.h"

namespace kestil {
namespace {

// Each bold face with the regular one of its family, which the text around bold words is set in.
// The system's own face serves for all text.
struct BoldFont {
    std::string_view bold;
    std::string_view regular;
    bool for_all_text = false;
};
constexpr BoldFont BOLD_FONT_FILES[] = {
    {R"(C:\Windows\Fonts\segoeuib.ttf)", R"(C:\Windows\Fonts\segoeui.ttf)", true},
    {R"(C:\Windows\Fonts\arialbd.ttf)", R"(C:\Windows\Fonts\arial.ttf)"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
     "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
};

void register_bold_font(gui::Fonts& fonts) {
    for (const BoldFont& font : BOLD_FONT_FILES) {
        Result<std::string> bytes = platform::read_file(Path(font.bold));
        if (!bytes) continue;
        // A family whose regular face is missing keeps the built-in one.
        Result<std::string> regular = platform::read_file(Path(font.regular));
        if (fonts.register_bold(std::move(*bytes), regular ? std::move(*regular) : std::string(),
                                font.for_all_text)) {
            return;
        }
    }
}

class Kestil final : public gui::Application {
public:
    Kestil(gui::Context& context, platform::FirstInstance first, const Path& folder)
        : app_(new_app({}, context.waker(), folder)) {
        listen_for_later_starts(*app_, std::move(first));
    }

    void update(gui::Context& context) override { kestil::update(*app_, context); }
    void on_exit() override { kestil::on_exit(*app_); }

private:
    std::unique_ptr<App> app_;
};

}  // namespace

std::unique_ptr<gui::Application> create_app(gui::Context& context, platform::FirstInstance first,
                                             const Path& folder) {
    register_bold_font(context.fonts());
    return std::make_unique<Kestil>(context, std::move(first), folder);
}

}  // namespace kestil
