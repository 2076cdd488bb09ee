/*
 * Paints the windows' shared edge, keeps windows where they belong and decodes the brand pictures
 * on first use. Windows are moved by their outer corner, while the Store keeps the client area's
 * corner, so the placement code converts by the thickness of the frame between them.
 * `store_placement` joins the steps: it passes over parked windows, rescues lost ones, then
 * records a changed place and marks the Store dirty for the frame driver's delayed save.
 */
#include "app/window_routines.h"

#include <cmath>

#include "app/assets.h"
#include "base/picture.h"

namespace kestil {
namespace {

constexpr gui::Color BORDER_COLOR = gui::rgb(95, 95, 95);
constexpr float PLACEMENT_TOLERANCE = 1;
constexpr Vec2 USUAL_MONITOR{1920, 1080};
constexpr float PARKED_X = -10000;
constexpr int ICON_WIDTH = 64;
constexpr int LOGO_WIDTH = 720;

}  // namespace

void paint_window_border(gui::Window& window) {
    window.foreground().stroke_rect(window.client_rect(), {BORDER_COLOR});
}

void round_window_corners(App& app, gui::Window& window) {
    const std::optional<bool> rounded = window.round_corners_once();
    // The order matters: the flag is set only once a window has given an answer, and only the
    // first answer can log, so the message appears at most once however many windows open.
    if (rounded && !std::exchange(app.rounded_a_window, true) && !*rounded) {
        log_push(app.log, "Rounded window corners need Windows 11; the corners stay square.");
    }
}

Vec2 monitor_size(gui::Context& context) {
    return context.main_window().monitor_size().value_or(USUAL_MONITOR);
}

std::optional<Vec2> cursor_in_points(const App& app, const gui::Window& window) {
    if (!app.mouse_poll) return std::nullopt;
    // The sample is in pixels: at 1.5 pixels per point, x = 300 becomes 200.
    return Vec2{app.mouse_poll->x, app.mouse_poll->y} / window.pixels_per_point();
}

void keep_inner_size(gui::Window& window, Vec2 size) {
    if (distance(window.inner_rect().size(), size) > PLACEMENT_TOLERANCE)
        window.set_inner_size(size);
}

void keep_outer_position(gui::Window& window, Vec2 position) {
    if (distance(window.outer_rect().min, position) > PLACEMENT_TOLERANCE) {
        window.set_outer_position(position);
    }
}

void place_client_area(gui::Window& window, Vec2 position) {
    // With the outer corner at (100, 100) and the inner at (108, 131), the frame takes (8, 31), so
    // a client area wanted at (60, 40) needs the outer corner at (52, 9).
    window.set_outer_position(position - (window.inner_rect().min - window.outer_rect().min));
}

Vec2 on_its_monitor(const gui::Window& window, Vec2 corner, Vec2 size) {
    const std::optional<Rect> monitor = window.monitor_rect();
    if (!monitor) return corner;
    const auto within = [](float at, float low, float high) {
        // The lower bound is applied last, so it wins when the window is larger than the monitor:
        // 2000 wide on a monitor from 0 to 1920, `high` is -80 and the result is 0, which keeps
        // the top-left corner in view. `std::clamp` does not allow such crossed bounds.
        return std::max(std::min(at, high), low);
    };
    return {within(corner.x, monitor->min.x, monitor->max.x - size.x),
            within(corner.y, monitor->min.y, monitor->max.y - size.y)};
}

bool is_on_screen(const gui::Window& window) {
    return !window.is_minimised() && window.inner_rect().min.x > PARKED_X;
}

bool bring_onto_a_monitor(gui::Window& window, Vec2 client_position) {
    if (window.is_on_a_monitor()) return false;
    place_client_area(window, client_position);
    return true;
}

void store_placement(App& app, gui::Window& window, std::optional<Vec2>& pos,
                     std::optional<Vec2>& size) {
    if (!is_on_screen(window)) return;
    bring_onto_a_monitor(window);
    const Rect inner = window.inner_rect();
    // Grown for a dialog, it is held on its monitor from its own place, and that place is kept.
    if (window.is_grown_for_dialog()) {
        const Vec2 frame = inner.min - window.outer_rect().min;
        keep_outer_position(window, on_its_monitor(window, pos.value_or(inner.min) - frame,
                                                   window.outer_rect().size()));
        return;
    }
    const Vec2 inner_size = window.client_rect().size();
    // An unchanged place must leave `store_dirty_since` alone. Setting it in every frame would
    // keep restarting the delay, and the save would never come due.
    if (pos == inner.min && size == inner_size) return;
    pos = inner.min;
    size = inner_size;
    app.store_dirty_since = app.frame_time;
}

const gui::Texture& brand_icon(BrandTextures& brand) {
    if (!brand.icon) brand.icon = decode_resized_image(assets::icon_png(), ICON_WIDTH);
    return *brand.icon;
}

const gui::Texture& brand_logo(BrandTextures& brand) {
    if (!brand.logo) brand.logo = decode_resized_image(assets::logo_png(), LOGO_WIDTH);
    return *brand.logo;
}

gui::Texture decode_resized_image(std::string_view bytes, int width) {
    Result<RgbaPicture> picture = decode_picture(bytes);
    if (!picture) return nullptr;
    // The factor 1.0 makes this a floating-point division, so the height is rounded, not cut: 1000
    // by 333 at width 64 gives 21.3, hence 21.
    const auto height =
        static_cast<int>(std::lround(1.0 * picture->height * width / picture->width));
    if (width == picture->width) return gui::make_texture(std::move(*picture));
    return gui::make_texture(resize_picture(*picture, width, height));
}

}  // namespace kestil
