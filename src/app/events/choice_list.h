#pragma once

#include <optional>
#include <string>

#include "gui/ui.h"

namespace kestil {

struct ChoiceList {
    std::string_view name;
    Vec2 size;
    gui::Frame frame;
    std::size_t count = 0;
    std::optional<std::size_t> selected;
};

// A scrolling box of one-line rows. Gives the row that was clicked.
std::optional<std::size_t> choice_list(gui::Ui& ui, const ChoiceList& list,
                                       FunctionRef<std::string(std::size_t)> caption);

}  // namespace kestil
