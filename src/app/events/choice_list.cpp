#include "app/events/choice_list.h"

#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr float ROW_HEIGHT = 20;

}  // namespace

std::optional<std::size_t> choice_list(gui::Ui& ui, const ChoiceList& list,
                                       FunctionRef<std::string(std::size_t)> caption) {
    std::optional<std::size_t> clicked;
    const auto row = [&](std::size_t i) {
        if (selectable(ui, list.selected == i, caption(i), {.min_size = {0, ROW_HEIGHT}}).clicked)
            clicked = i;
    };
    ui.frame(list.frame, [&] {
        ui.style().full_width_rows = true;
        ui.scroll_area(list.name, {.width = list.size.x, .height = list.size.y},
                       [&] { visible_rows(ui, list.count, ROW_HEIGHT, row); });
    });
    return clicked;
}

}  // namespace kestil
