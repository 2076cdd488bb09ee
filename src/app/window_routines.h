// What the program's windows share: their edge, their placement and the brand pictures.
#pragma once

#include <optional>

#include "app/app.h"
#include "gui/window.h"

namespace kestil {

void paint_window_border(gui::Window& window);
void round_window_corners(App& app, gui::Window& window);

// That of the Control Panel's monitor, in points; 1920 by 1080 when the system does not say.
Vec2 monitor_size(gui::Context& context);
// The frame's sample of the mouse, in this window's screen points.
std::optional<Vec2> cursor_in_points(const App& app, const gui::Window& window);

// The system takes a moment to apply a new frame, so for this long after a window is first shown
// or its docking changes, its size and position are sent again rather than read.
inline constexpr double SETTLE_SECONDS = 0.6;

// Ranks of the windows that stay in front of the Control Panel (`gui::WindowOptions::rank`): an
// alert in front of everything until it is answered, and docked pads and Quick Launch in front of
// the panel, the clock and floating pads.
inline constexpr std::uint8_t IN_FRONT_OF_PANEL = 1;
inline constexpr std::uint8_t IN_FRONT_OF_ALL = 2;

// These two do nothing while the window is within a point of its target.
void keep_inner_size(gui::Window& window, Vec2 size);
void keep_outer_position(gui::Window& window, Vec2 position);
void place_client_area(gui::Window& window, Vec2 position);
// The outer corner nearest to `corner` at which a window of `size` lies on the monitor it is on,
// or else the nearest, as far as it fits.
Vec2 on_its_monitor(const gui::Window& window, Vec2 corner, Vec2 size);

// A minimised window is parked far off the screen, and that place is not worth keeping.
bool is_on_screen(const gui::Window& window);
// Where a window comes back to from a monitor that has gone: its client area's top-left corner.
inline constexpr Vec2 RESCUE_POSITION{60, 40};
// Brings back a window whose place is on a monitor that has gone, and tells whether it did.
bool bring_onto_a_monitor(gui::Window& window, Vec2 client_position = RESCUE_POSITION);
// Takes over a floating window's client area into the Store's fields, for a delayed save.
// A window whose place is on a monitor that has gone is brought back first.
void store_placement(App& app, gui::Window& window, std::optional<Vec2>& pos,
                     std::optional<Vec2>& size);

// Each is decoded when it is first shown: the logo, which only the Help tab shows, took as long as
// the rest of the Control Panel's first frame. One that does not decode stays null.
const gui::Texture& brand_icon(BrandTextures& brand);
const gui::Texture& brand_logo(BrandTextures& brand);
gui::Texture decode_resized_image(std::string_view bytes, int width);

}  // namespace kestil
