/*
 * Keeps windows as plain data, so that tests can see what the program did with them. Each window
 * enters itself in its display's lists when made and takes itself out when destroyed. The display
 * holds what the windows share: the focus, the stacking order and the monitors. Presented meshes
 * and described captions stay with the window, to be searched or drawn later.
 */
#include "support/screen/memory_display.h"

#include <algorithm>

#include "gui/rasteriser.h"

namespace kestil {
namespace {

constexpr Vec2 FRAME_TOP_LEFT{8, 31};
constexpr Vec2 FRAME_BOTTOM_RIGHT{8, 8};

}  // namespace

MemoryWindow::MemoryWindow(MemoryDisplay& display, gui::WindowTraits initial)
    : traits(std::move(initial)), display_(display) {
    display_.windows.push_back(this);
    display_.stack_.push_back(this);
}

// The display holds bare pointers, so each must go now. If this window had the focus, no window
// has it afterwards.
MemoryWindow::~MemoryWindow() {
    std::erase(display_.windows, this);
    std::erase(display_.stack_, this);
    if (display_.focused == this) display_.focused = nullptr;
}

Rect MemoryWindow::outer() const {
    // With a frame, an inner area from (100, 100) to (300, 300) gives an outer one from (92, 69)
    // to (308, 308).
    return traits.decorated ? Rect{inner.min - FRAME_TOP_LEFT, inner.max + FRAME_BOTTOM_RIGHT}
                            : inner;
}

gui::WindowStatus MemoryWindow::status() {
    const Vec2 size = display_.monitor_size;
    // The window's centre decides: one from x = -300 to 100 has its centre at -100 and belongs to
    // the left monitor, whose corner is then at x = -1920.
    const bool on_left = display_.left_monitor_scale && inner.center().x < 0;
    return {.inner = inner,
            .outer = outer(),
            .monitor_size = size,
            .monitor_corner = {on_left ? -size.x : 0, 0},
            .scale = on_left ? *display_.left_monitor_scale : display_.scale,
            .focused = display_.focused == this,
            .minimised = minimised,
            .on_a_monitor = outer().overlaps(Rect::at({on_left ? -size.x : 0, 0}, size))};
}

void MemoryWindow::set_outer_position(Vec2 position) {
    // Moves by the outer corner's distance, so the frame keeps its width: asked to go to (0, 0), a
    // window with a frame gets its inner corner at (8, 31).
    inner = inner.moved(position - outer().min);
}

void MemoryWindow::take_focus() {
    display_.focused = this;
}

void MemoryWindow::raise() {
    display_.bring_forward(this);
}

bool MemoryWindow::round_corners() {
    // Counted even when the display then refuses.
    ++corner_requests;
    return display_.rounds_corners;
}

void MemoryWindow::present(const gui::Mesh& shown, const gui::GlyphAtlas& glyphs) {
    // Only the first present can take the focus; later frames must not steal it back.
    if (presents++ == 0 && traits.focus_when_shown) take_focus();
    if (display_.keeps_captions) mesh_ = shown;
    // The mesh is copied but the atlas is not, so the atlas must still exist when `pixel` is
    // called.
    atlas_ = &glyphs;
}

void MemoryWindow::describe(std::string_view caption, Rect area) {
    if (display_.keeps_captions) captions.push_back({std::string(caption), area});
}

gui::Color MemoryWindow::pixel(Vec2 at) const {
    const Rect one_pixel = Rect::at({std::floor(at.x), std::floor(at.y)}, {1, 1});
    gui::Mesh mesh = mesh_;
    for (gui::Mesh::Batch& batch : mesh.batches) {
        // Cuts the copied mesh down to the wanted pixel, so that the rest need not be painted.
        // Batches that miss it get an empty clip.
        batch.clip = batch.clip.overlaps(one_pixel) ? one_pixel : Rect{};
    }
    std::vector<std::uint32_t> pixels;
    gui::rasterise(mesh, *atlas_, pixels);
    const std::uint32_t value =
        pixels.at(static_cast<std::size_t>(at.y) * mesh.width + static_cast<std::size_t>(at.x));
    // Red is in bits 16 to 23, then green, then blue: 0x112233 gives 17, 34, 51.
    return gui::rgb(value >> 16 & 255, value >> 8 & 255, value & 255);
}

// A window opens where it always does, and is then placed as the program asks. Where it was asked
// to open is kept, to be compared with where it ends up.
std::unique_ptr<gui::NativeWindow> MemoryDisplay::open_window(const gui::WindowTraits& traits,
                                                              const gui::FirstPlace& place) {
    auto window = std::make_unique<MemoryWindow>(*this, traits);
    window->first_place = place;
    return window;
}

std::vector<MemoryWindow*> MemoryDisplay::front_to_back() const {
    std::vector<MemoryWindow*> order(stack_.rbegin(), stack_.rend());
    // The partition must be stable to keep the order within each kind: a stack of A, B, C with B
    // always on top is reversed to C, B, A and becomes B, C, A.
    std::stable_partition(order.begin(), order.end(),
                          [](const MemoryWindow* window) { return window->traits.always_on_top; });
    return order;
}

std::vector<gui::NativeWindow*> MemoryDisplay::front_to_back(
    const std::vector<gui::NativeWindow*>& among) {
    std::vector<gui::NativeWindow*> order;
    for (MemoryWindow* window : front_to_back()) {
        // Windows that this display does not hold are left out.
        if (std::find(among.begin(), among.end(), window) != among.end()) order.push_back(window);
    }
    return order;
}

MemoryWindow* MemoryDisplay::window_at(Vec2 at) const {
    for (MemoryWindow* window : front_to_back()) {
        // Tests the inner area, so a point on a window's frame falls through to what is behind it.
        if (window->inner.contains(at)) return window;
    }
    return nullptr;
}

void MemoryDisplay::bring_forward(MemoryWindow* window) {
    // Taken out first, so that a window is in the stack once.
    std::erase(stack_, window);
    stack_.push_back(window);
}

Receiver<Result<std::string>> MemoryDisplay::choose_file(gui::FileFilter filter) {
    auto [sender, receiver] = make_channel<Result<std::string>>();
    // A second request replaces the first dialog and drops its sender. The test answers through
    // the sender kept here.
    file_dialog = {filter.extensions, std::move(sender)};
    return std::move(receiver);
}

}  // namespace kestil
