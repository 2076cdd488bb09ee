// Lines as a plugin could send them; each screen among them is also drawn.
#include "app/plugins/plugin_screen_ui.h"
#include "base/text.h"
#include "core/plugins/protocol.h"
#include "fuzz.h"
#include "support/screen/screen.h"

void fuzz(std::string_view bytes) {
    using namespace kestil;
    // Both statics outlive an input: the screen is built once, and its closure draws whatever the
    // plugin holds at that moment.
    static PluginScreen plugin;
    static Screen screen({.inner_size = Vec2{600, 400}}, [](gui::Context& context) {
        context.draw_main_window([](gui::Ui& ui) { render_plugin_ui_root(ui, plugin); });
    });
    if (!is_utf8(bytes)) return;
    // Emptied for each input, so that a tree from an earlier one is not drawn again.
    plugin = {};
    for (const std::string_view line : split_lines(bytes)) {
        std::optional<PluginEvent> event = read_plugin_line(line);
        // Lines that do not read and events of other kinds are passed over.
        if (auto* tree = event ? std::get_if<UiTree>(&*event) : nullptr) {
            plugin.apply_ui_tree(std::move(*tree));
            screen.settle();
        }
    }
}
