// An item's picture and caption, on the pads and in Quick Launch.
#pragma once

#include "app/app.h"
#include "gui/painter.h"

namespace kestil {

// What stands for an icon that could not be had.
struct Placeholder {
    gui::Color color;
    float rounding;
};

void paint_item_icon(App& app, const gui::Painter& painter, const Item& item, Rect square,
                     Placeholder placeholder);

// At most two centred rows.
const gui::TextLayout& icon_caption_layout(Ui& ui, std::string_view name);

}  // namespace kestil
