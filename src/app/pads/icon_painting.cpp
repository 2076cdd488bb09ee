#include "app/pads/icon_painting.h"

#include <array>
#include <numbers>

#include "core/launcher/launch.h"
#include "gui/ui.h"

namespace kestil {
namespace {

constexpr gui::Color GLOBE_FILL = gui::rgb(30, 110, 200);
constexpr gui::Stroke GLOBE_OUTLINE{gui::rgb(10, 50, 110), 1.5F};
constexpr gui::Stroke GLOBE_LINES{gui::WHITE, 1.5F};
constexpr float MERIDIAN_WIDTH = 0.45F;
constexpr float PARALLEL_HEIGHT = 0.55F;
constexpr float PARALLEL_HALF_CHORD = 0.8351646F;

void paint_globe_icon(const gui::Painter& painter, Rect square) {
    const Vec2 center = square.center();
    const float radius = square.width() / 2 - 1;
    painter.fill_circle(center, radius, GLOBE_FILL);
    painter.stroke_circle(center, radius, GLOBE_OUTLINE);

    std::array<Vec2, 24> meridian;
    for (std::size_t i = 0; i < meridian.size(); ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / meridian.size();
        meridian[i] = center + Vec2{MERIDIAN_WIDTH * std::cos(angle), std::sin(angle)} * radius;
    }
    painter.path(meridian, GLOBE_LINES, true);

    const auto line = [&](Vec2 from, Vec2 to) {
        painter.path(std::array{center + from * radius, center + to * radius}, GLOBE_LINES);
    };
    line({0, -1}, {0, 1});
    line({-1, 0}, {1, 0});
    for (const float y : {-PARALLEL_HEIGHT, PARALLEL_HEIGHT}) {
        line({-PARALLEL_HALF_CHORD, y}, {PARALLEL_HALF_CHORD, y});
    }
}

}  // namespace

void paint_item_icon(App& app, const gui::Painter& painter, const Item& item, Rect square,
                     Placeholder placeholder) {
    if (is_web_link(item.cmdline)) return paint_globe_icon(painter, square);
    const int pixels = painter.pixels(square.width());
    const auto texture = app.icon_cache.icon_texture_for_path(item.cmdline, pixels, app.wake);
    if (!texture) return;
    if (*texture) {
        // One smaller than the square is drawn pixel for pixel in its middle, never stretched.
        const float side = square.width() *
                           static_cast<float>(std::min((*texture)->width, pixels)) /
                           static_cast<float>(pixels);
        painter.image(*texture, Rect::around(square.center(), {side, side}));
    } else {
        painter.fill_rect(square, placeholder.color, placeholder.rounding);
    }
}

const gui::TextLayout& icon_caption_layout(Ui& ui, std::string_view name) {
    return ui.window().lay_out(name, {.size = 12, .color = gui::BLACK},
                               {.width = 76, .max_rows = 2, .centred = true});
}

}  // namespace kestil
