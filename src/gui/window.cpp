/*
 * Takes one native window through its frames and keeps the picture it shows. First begin_frame
 * reads the system's state and input, then draw either keeps the last picture or builds a new mesh
 * from ImGui's output, and present hands that mesh to the system if it differs from the one shown
 * or the window was exposed. The order matters: draw works from the status and input of
 * begin_frame, and present from the kept_ flag and mesh of draw. Callers speak in points, while
 * the native window and ImGui get pixels, converted by scale_.
 */
#include "gui/window.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "gui/fonts.h"
#include "gui/imgui_types.h"
#include "gui/ui.h"

namespace kestil::gui {
namespace {

// Hand-edited settings can hold any number; the window system takes only these.
constexpr float LARGEST_WINDOW_PIXELS = 8192;
constexpr float FARTHEST_WINDOW_PIXELS = 30000;

constexpr float DOUBLE_CLICK_SECONDS = 0.5F;
constexpr float SIZE_TOLERANCE = 0.1F;
// A dialog that needs less than a point more than the window has fits.
constexpr float ROOM_TOLERANCE = 1;
// A layout that keeps changing is shown as it is after this many tries.
constexpr int MOST_FRAMES_HELD_BACK = 4;
// Counted in frames that were really drawn, as frame_ stands still while a picture is kept.
constexpr std::uint64_t SIZE_LIFETIME_FRAMES = 512;
constexpr double LONGEST_KEPT_SECONDS = 1;

// NaN is caught first because clamp would hand it back unchanged; it becomes 0.
Vec2 limited(Vec2 v, float low, float high) {
    const auto limit = [&](float x) { return std::isnan(x) ? 0 : std::clamp(x, low, high); };
    return rounded({limit(v.x), limit(v.y)});
}

// At least one pixel, so a size of zero is still a window: 0 points give 1 pixel, and 10000 points
// at a scale of 1.5 give 8192 rather than 15000.
Vec2 pixels_of_size(Vec2 points, float pixels_per_point) {
    return limited(points * pixels_per_point, 1, LARGEST_WINDOW_PIXELS);
}

// Negative positions are valid, since a monitor can lie to the left of or above the main one.
Vec2 pixels_of_position(Vec2 points, float pixels_per_point) {
    return limited(points * pixels_per_point, -FARTHEST_WINDOW_PIXELS, FARTHEST_WINDOW_PIXELS);
}

// The sizes are compared first, so memcmp reads no further than either vector, and it is not given
// the pointer of an empty one, which may be null. Values that are equal but differ in their bytes,
// such as 0.0 and -0.0, count as a change, which costs no more than presenting again.
template <typename T>
bool same_bytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool same_picture(const Mesh& a, const Mesh& b) {
    return a.width == b.width && a.height == b.height && a.batches == b.batches &&
           same_bytes(a.vertices, b.vertices) && same_bytes(a.indices, b.indices);
}

// Makes a context current and puts the one before it back, so that windows can nest.
class CurrentContext {
public:
    explicit CurrentContext(ImGuiContext* context) { ImGui::SetCurrentContext(context); }
    ~CurrentContext() { ImGui::SetCurrentContext(before_); }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    // Initialised before the constructor's body runs, so it holds the context from before the
    // switch.
    ImGuiContext* before_ = ImGui::GetCurrentContext();
};

// The guard restores the caller's context on return, whichever one CreateContext leaves current.
// The atlas is shared: the new context does not own it, so it must outlive the context.
ImGuiContext* create_imgui_context(ImFontAtlas& fonts) {
    const CurrentContext none(nullptr);
    ImGuiContext* context = ImGui::CreateContext(&fonts);
    ImGuiIO& io = context->IO;
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Lets ImGui start a command at a vertex offset, so that small indices can reach into a long
    // list. build_mesh must add that offset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // Otherwise ImGui may spread queued events over several frames, and the press that feed_imgui
    // sends after a move would arrive late.
    io.ConfigInputTrickleEventQueue = false;
    io.ConfigWindowsResizeFromEdges = false;
    io.MouseDoubleClickTime = DOUBLE_CLICK_SECONDS;
    ImGuiStyle& style = context->Style;
    // Without padding, border or a larger minimum, a layer covers just the pixels that draw_layer
    // asks for, down to one by one.
    style.WindowPadding = {0, 0};
    style.WindowBorderSize = 0;
    style.WindowMinSize = {1, 1};
    style.AntiAliasedLinesUseTex = false;
    style.CircleTessellationMaxError = 0.1F;
    return context;
}

}  // namespace

Window::Window(Context& context, Id id, std::unique_ptr<NativeWindow> native,
               const WindowOptions& options, ImFontAtlas& imgui_fonts)
    : context_(context),
      id_(id),
      native_(std::move(native)),
      imgui_(create_imgui_context(imgui_fonts)),
      options_(options) {
    // scale_ is still 0 here, so this takes over the scale without resizing anything. It has to
    // come before place, which converts points with it.
    read_status();
    place(options.inner_size, options.outer_position);
}

Window::~Window() {
    ImGui::DestroyContext(imgui_);
}

std::optional<Vec2> Window::monitor_size() const {
    if (!status_.monitor_size) return std::nullopt;
    return *status_.monitor_size / scale_;
}

std::optional<Rect> Window::monitor_rect() const {
    if (!status_.monitor_size) return std::nullopt;
    return to_points(Rect::at(status_.monitor_corner, *status_.monitor_size));
}

FirstPlace Window::first_place(const WindowOptions& options, float pixels_per_point) {
    FirstPlace place;
    // A framed window opens where the system puts it and is then placed: under Wine, one that
    // opened at its own size came to rest three pixels below where it was then put.
    if (options.traits.decorated) return place;
    if (options.inner_size) {
        place.inner_size = pixels_of_size(*options.inner_size, pixels_per_point);
    }
    // opening_position counts here alone, and only if there is no outer_position; the constructor
    // and apply do not look at it.
    if (const auto position =
            options.outer_position ? options.outer_position : options.opening_position) {
        place.inner_corner = pixels_of_position(*position, pixels_per_point);
    }
    return place;
}

// While the window is grown for a dialog, the new size is noted as the one to return to, and the
// window gets the larger of it and the dialog's room on each axis. With room for 400 x 300, asking
// for 300 x 500 gives 400 x 500 now and 300 x 500 once the dialog is gone.
void Window::set_inner_size(Vec2 size) {
    if (size_before_dialog_) {
        size_before_dialog_ = size;
        size = {std::max(size.x, dialog_room_.x), std::max(size.y, dialog_room_.y)};
    }
    native_->set_inner_size(pixels_of_size(size, scale_));
    // Read directly, not through read_status, which calls this method itself. scale_ therefore
    // keeps its value until the next read_status, even if the resize changed the monitor's scale.
    status_ = native_->status();
}

// Room is capped by the monitor, if that is known, but does not shrink below what an earlier
// dialog got, so a change of dialogs cannot make the window flicker between sizes. A window of 300
// x 200 with a dialog of 500 x 150 becomes 500 x 200.
void Window::make_room_for_dialog(Vec2 size) {
    const Vec2 own = chosen_size();
    const Vec2 monitor = monitor_size().value_or(size);
    const Vec2 wanted{std::max(std::min(size.x, monitor.x), dialog_room_.x),
                      std::max(std::min(size.y, monitor.y), dialog_room_.y)};
    const auto within = [](Vec2 a, Vec2 b) {
        return a.x <= b.x + ROOM_TOLERANCE && a.y <= b.y + ROOM_TOLERANCE;
    };
    if (within(wanted, size_before_dialog_ ? dialog_room_ : own)) return;
    // Noted only on the first growth; later the window may already have been moved.
    if (!size_before_dialog_) corner_before_dialog_ = outer_rect().min;
    dialog_room_ = wanted;
    // Must be set before set_inner_size, which enlarges the size it is given only when this holds
    // a value.
    size_before_dialog_ = own;
    set_inner_size(own);
}

void Window::set_outer_position(Vec2 position) {
    native_->set_outer_position(pixels_of_position(position, scale_));
    status_ = native_->status();
}

void Window::set_decorated(bool decorated) {
    // Lasts until apply is next called, which puts the traits of its own options in force.
    WindowTraits traits = options_.traits;
    traits.decorated = decorated;
    set_traits(traits);
}

void Window::set_always_on_top(bool always_on_top) {
    WindowTraits traits = options_.traits;
    traits.always_on_top = always_on_top;
    set_traits(traits);
}

void Window::set_traits(const WindowTraits& traits) {
    if (traits == options_.traits) return;
    options_.traits = traits;
    native_->set_traits(traits);
    read_status();
    // Putting a window on top brings it forward too.
    context_.watch_ranks();
}

void Window::show_only_part(std::optional<Rect> part) {
    if (part) {
        part = Rect{limited(part->min * scale_, 0, LARGEST_WINDOW_PIXELS),
                    limited(part->max * scale_, 0, LARGEST_WINDOW_PIXELS)};
    }
    // Compared in whole pixels, so a change too small to see costs no system call, while the same
    // part in points is sent again after a change of scale.
    if (std::exchange(shown_part_, part) != part) native_->show_only_part(part);
}

std::optional<bool> Window::round_corners_once() {
    if (std::exchange(corners_requested_, true)) return std::nullopt;
    return native_->round_corners();
}

void Window::apply(const WindowOptions& options) {
    set_traits(options.traits);
    if (std::exchange(options_.rank, options.rank) != options.rank) context_.watch_ranks();
    // Passes a value on only if it differs from the one in the options before, not from the
    // window's actual state. Options that repeat 400 x 300 in every frame thus leave a window
    // alone that the user has dragged to 500 x 300, until they ask for something else. A value
    // that is withdrawn moves nothing.
    const auto news = [](std::optional<Vec2>& before, std::optional<Vec2> now) {
        return std::exchange(before, now) != now ? now : std::nullopt;
    };
    place(news(options_.inner_size, options.inner_size),
          news(options_.outer_position, options.outer_position));
}

void Window::place(std::optional<Vec2> size, std::optional<Vec2> position) {
    if (size) set_inner_size(*size);
    if (position) set_outer_position(*position);
}

void Window::read_status() {
    // Taken before the status is replaced, since the system may have resized the window along with
    // the change of scale.
    const Vec2 pixels_before = status_.inner.size();
    status_ = native_->status();
    const float scale_before = std::exchange(scale_, status_.scale * context_.zoom());
    if (scale_before == 0 || scale_before == scale_) return;

    // A new zoom or monitor keeps the window's size in points, so that its content still fits.
    const WindowStatus arrived = status_;
    // 800 pixels at a scale of 1 are 800 points, which become 1600 pixels at a scale of 2.
    set_inner_size(pixels_before / scale_before);
    // A window is on the monitor under its middle. Were the new size to put that back on the
    // monitor it came from, it would grow and shrink for ever.
    if (status_.scale != arrived.scale) {
        // Centres the resized window on the middle it arrived with. Both rectangles are in pixels,
        // hence the division.
        set_outer_position((arrived.outer.center() - status_.outer.size() / 2) / scale_);
    }
}

bool Window::begin_frame() {
    drawn_ = false;
    settled_ = true;
    cursor_ = Cursor::arrow;
    const bool was_focused = status_.focused;
    read_status();
    if (was_focused && !status_.focused) memory_.popups.clear();
    if (was_focused != status_.focused) context_.watch_ranks();

    // Needs the scale that read_status has just updated.
    input_.take_from(native_->events, scale_);
    if (input_.pointer_entered || (input_.button && input_.button->down)) context_.watch_ranks();
    if (input_.pointer_moved || input_.button || input_.wheel != Vec2{}) {
        memory_.pointer_still_since = context_.time();
    }
    // A click or key changes state that widgets before it in the frame have already shown.
    if (input_.button || input_.key || !input_.text.empty() || !native_->events.empty()) {
        context_.request_frame_within(0);
    }
    // Comes after the checks above because it can use up the key or press they look for.
    dismiss_popups();
    return input_.pointer_moved || input_.button || input_.wheel != Vec2{} || input_.key ||
           !input_.text.empty() || !input_.dropped_files.empty() || input_.close_requested ||
           !native_->events.empty();
}

// Escape or a press elsewhere closes the open menus and does nothing else, except that a right
// press may go on to open another.
void Window::dismiss_popups() {
    auto& popups = memory_.popups;
    if (popups.empty()) return;
    // Escape closes the innermost menu only, whereas a press outside them all closes the whole
    // chain. A press on an outer menu closes nothing here.
    if (input_.consume(Key::escape)) popups.pop_back();

    const auto under_pointer = [&](const WidgetMemory::OpenPopup& popup) {
        return input_.pointer && popup.area.contains(*input_.pointer);
    };
    if (input_.button && input_.button->down &&
        std::none_of(popups.begin(), popups.end(), under_pointer)) {
        popups.clear();
        if (input_.button->button == Button::primary) input_.button.reset();
    }
}

void Window::feed_imgui() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = im(status_.inner.size());
    // Time since this window was last drawn, which kept pictures can make longer than a frame.
    // ImGui insists on a positive step, and two draws can fall on the same context time.
    io.DeltaTime = static_cast<float>(std::max(context_.time() - drawn_at_, 1e-6));
    drawn_at_ = context_.time();

    // -FLT_MAX is ImGui's own mark for a mouse that is not there.
    const Vec2 pointer =
        input_.pointer ? rounded(*input_.pointer * scale_) : Vec2{-FLT_MAX, -FLT_MAX};
    io.AddMousePosEvent(pointer.x, pointer.y);
    if (!input_.button) return;
    // The cast relies on Button numbering its values as ImGui does.
    io.AddMouseButtonEvent(static_cast<int>(input_.button->button), input_.button->down);
    // The widget under the press takes the focus back if it wants it.
    if (input_.button->down && memory_.popups.empty()) focus_.clear();
}

// Hover, focus, menus, dialogs and drags all change a picture without changing its key.
bool Window::keeps_picture(std::uint64_t key) const {
    // After a frame was held back, the picture on the screen is older than the key, so it may not
    // stand for this one. drawn_key_ is empty after a draw without a key, and then equals no key.
    return drawn_key_ == key && drawn_generation_ == context_.generation() &&
           context_.time() < draw_again_at_ && drawn_status_ == status_ && frames_held_back_ == 0 &&
           !status_.focused && !input_.pointer && memory_.popups.empty() && !memory_.dialog &&
           !memory_.dragged;
}

// The earliest wish wins: 0.5 and then 0.2 seconds leave 0.2. A draw that rebuilds sets the limit
// afresh, so content has to ask again each time it is drawn.
void Window::draw_again_within(double seconds) {
    draw_again_at_ = std::min(draw_again_at_, context_.time() + seconds);
}

void Window::draw(FunctionRef<void(Ui&)> content, ContentKey key) {
    drawn_ = true;
    kept_ = key && keeps_picture(*key);
    if (kept_) return;
    drawn_key_ = key;
    drawn_generation_ = context_.generation();
    drawn_status_ = status_;
    draw_again_at_ = context_.time() + LONGEST_KEPT_SECONDS;

    const CurrentContext current(imgui_);
    // Saved and put back, as the ImGui context is, because another window may be drawn from within
    // this one's content.
    Window* const outer = std::exchange(context_.drawing_, this);
    ++frame_;
    native_->begin_description();
    feed_imgui();
    ImGui::NewFrame();
    draw_layer(Layer::content, client_rect(), [&] {
        Ui ui(*this);
        ui.painter().fill_rect(client_rect(), WINDOW_FILL);
        content(ui);
    });
    // Before Render, which collects the windows in the order that this sets.
    end_widgets();
    ImGui::Render();
    build_mesh();
    context_.drawing_ = outer;
}

void Window::draw_layer(Layer layer, Rect area, FunctionRef<void()> content) {
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse |
                             ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoFocusOnAppearing;
    // A tooltip under the pointer would otherwise take the hover from the widget it belongs to.
    if (layer == Layer::tooltip) flags |= ImGuiWindowFlags_NoInputs;

    // ImGui keeps a window for each name for good, so names are reused rather than made from ids.
    const auto place = std::count_if(layers_.begin(), layers_.end(),
                                     [&](const DrawnLayer& drawn) { return drawn.layer == layer; });
    // The place among this frame's layers of the same kind, then the kind: the third popup is
    // "22". This needs fewer than ten kinds, and layers_ emptied after each frame.
    const std::string name = std::to_string(place * 10 + static_cast<int>(layer));
    const Rect pixels = whole_pixels(area, scale_);
    ImGui::SetNextWindowPos(im(pixels.min));
    ImGui::SetNextWindowSize({std::max(pixels.width(), 1.F), std::max(pixels.height(), 1.F)});
    ImGui::Begin(name.c_str(), nullptr, flags);
    ImGuiWindow* const drawn = ImGui::GetCurrentWindow();
    layers_.push_back({layer, drawn});
    // A dialog owns the pointer: behind it nothing lights up, shows a hover text or takes a click.
    ImGuiContext& imgui = *ImGui::GetCurrentContext();
    // Goes by the dialog of the frame before, because the content begins before this frame's
    // dialog can be drawn.
    if (layer == Layer::content && memory_.dialog && imgui.HoveredWindow == drawn) {
        imgui.HoveredWindow = nullptr;
    }
    // The false replaces ImGui's clip rectangle instead of narrowing it, so a layer may paint
    // outside its area but not outside the client area.
    ImGui::PushClipRect({0, 0}, im(status_.inner.size()), false);
    content();
    ImGui::PopClipRect();
    ImGui::End();
}

void Window::end_widgets() {
    // Stable, so that a menu stays above the one it was opened from. Each window is then brought
    // to the front in turn, which leaves the last one on top.
    std::stable_sort(layers_.begin(), layers_.end(),
                     [](const DrawnLayer& a, const DrawnLayer& b) { return a.layer < b.layer; });
    for (const DrawnLayer& drawn : layers_) ImGui::BringWindowToDisplayFront(drawn.window);
    layers_.clear();

    focus_.end_frame(input_);
    // A dialog has to set dialog_drawn in every frame, or it counts as closed here.
    memory_.dialog = std::exchange(memory_.dialog_drawn, {});
    if (!memory_.dialog && size_before_dialog_) {
        // Emptied first, so that set_inner_size takes the size as it is and no longer as that of a
        // grown window.
        const Vec2 own = *std::exchange(size_before_dialog_, std::nullopt);
        dialog_room_ = {};
        set_inner_size(own);
        // It may have been moved to keep the grown window on its monitor.
        if (outer_rect().min != corner_before_dialog_) set_outer_position(corner_before_dialog_);
        // What it covered shows again, and what lies under the pointer there may come forward.
        context_.watch_ranks();
    }
    // Done after the widgets have run, so the dragged one can still act in the frame of the
    // release.
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) memory_.dragged = {};

    auto& popups = memory_.popups;
    // Everything from the first menu that was not drawn goes, since each hangs on the one before.
    // If the second of three was not drawn, the third closes with it.
    popups.erase(std::find_if(popups.begin(), popups.end(),
                              [](const WidgetMemory::OpenPopup& popup) { return !popup.drawn; }),
                 popups.end());
    for (auto& popup : popups) popup.drawn = false;

    // At frame 1024 an entry last remembered in frame 511 goes and one from frame 512 stays.
    if (frame_ % SIZE_LIFETIME_FRAMES == 0) {
        std::erase_if(sizes_, [&](const auto& entry) {
            return entry.second.frame + SIZE_LIFETIME_FRAMES < frame_;
        });
    }
}

void* Window::use_texture(const Texture& texture) {
    // Held to the end of the frame, since its owner may let go of it right after drawing it.
    textures_.push_back(texture);
    // The number is the place in textures_ counted from 1, which leaves 0 for draws without a
    // texture from here. It holds until build_mesh empties the list.
    return reinterpret_cast<void*>(textures_.size());  // NOLINT(performance-no-int-to-ptr)
}

void Window::build_mesh() {
    // The vertices are copied by a cast, so both types must agree in layout.
    static_assert(sizeof(Vertex) == sizeof(ImDrawVert) &&
                  offsetof(Vertex, uv) == offsetof(ImDrawVert, uv));
    mesh_.width = static_cast<int>(status_.inner.width());
    mesh_.height = static_cast<int>(status_.inner.height());
    mesh_.vertices.clear();
    mesh_.indices.clear();
    mesh_.batches.clear();
    for (const ImDrawList* list : ImGui::GetDrawData()->CmdLists) {
        const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
        const auto* vertices = reinterpret_cast<const Vertex*>(list->VtxBuffer.Data);
        mesh_.vertices.insert(mesh_.vertices.end(), vertices, vertices + list->VtxBuffer.Size);
        for (const ImDrawCmd& command : list->CmdBuffer) {
            const ImVec4& clip = command.ClipRect;
            // Nothing of such a command would be visible, so it gets no batch.
            if (command.ElemCount == 0 || clip.z <= clip.x || clip.w <= clip.y) continue;
            const auto texture = reinterpret_cast<std::uintptr_t>(command.TextureId);
            const std::size_t first = mesh_.indices.size();
            mesh_.batches.push_back({{{clip.x, clip.y}, {clip.z, clip.w}},
                                     texture == 0 ? nullptr : textures_[texture - 1],
                                     static_cast<std::uint32_t>(first),
                                     command.ElemCount});
            const ImDrawIdx* indices = list->IdxBuffer.Data + command.IdxOffset;
            mesh_.indices.resize(first + command.ElemCount);
            // All lists share one vertex array, so indices move by the list's start and the
            // command's offset: with 1000 and 200, index 5 becomes 1205.
            std::transform(indices, indices + command.ElemCount, mesh_.indices.begin() + first,
                           [offset = base + command.VtxOffset](ImDrawIdx i) { return offset + i; });
        }
    }
    textures_.clear();
}

void Window::present() {
    if (kept_) {
        // minimised is tested first, so that exposed stays set until the window can be painted
        // again.
        if (!status_.minimised && std::exchange(native_->exposed, false))
            native_->present(shown_, context_.fonts().atlas());
        return;
    }
    if (settled_) {
        frames_held_back_ = 0;
    } else if (frames_held_back_ < MOST_FRAMES_HELD_BACK) {
        // Four unsettled frames in a row are held back and the fifth is shown. The count then
        // stays at four until a frame settles, so a layout that keeps changing is still shown in
        // every frame.
        ++frames_held_back_;
        context_.request_frame_within(0);
        return;
    }
    if (!status_.minimised && (native_->exposed || !same_picture(mesh_, shown_))) {
        native_->exposed = false;
        native_->present(mesh_, context_.fonts().atlas());
        // shown_ now matches the screen, and the next build_mesh reuses the memory of the older
        // mesh.
        std::swap(mesh_, shown_);
        // A window appears in front.
        if (!std::exchange(ever_presented_, true)) context_.watch_ranks();
    }
}

Painter Window::foreground() {
    // Takes the list of the current ImGui context, so this must be called while this window is
    // being drawn.
    return {*this, *ImGui::GetForegroundDrawList(), 1};
}

const TextLayout& Window::lay_out(std::string_view text, const TextStyle& style,
                                  const Wrapping& wrapping) {
    const TextSection whole{text.size(), style};
    return context_.lay_out(text, {&whole, 1}, wrapping, scale_);
}

const TextLayout& Window::lay_out(const RichText& text, const Wrapping& wrapping) {
    return context_.lay_out(text.text, text.sections, wrapping, scale_);
}

Vec2 Window::recall_size(Id id) const {
    const auto found = sizes_.find(id);
    // Zero for an id that is new or has been swept out, so its first real size unsettles the
    // frame.
    return found == sizes_.end() ? Vec2{} : found->second.size;
}

void Window::remember_size(Id id, Vec2 size) {
    RememberedSize& remembered = sizes_[id];
    // Renewed even when the size is unchanged, or the entry would be swept while in use.
    remembered.frame = frame_;
    const Vec2 change = size - remembered.size;
    // The stored size stays as it was, so slow drift adds up: after 100, 100.06 is ignored, but
    // 100.12 is stored and unsettles the frame.
    if (std::abs(change.x) <= SIZE_TOLERANCE && std::abs(change.y) <= SIZE_TOLERANCE) return;
    remembered.size = size;
    unsettle();
}

void Window::describe(std::string_view caption, Rect area) {
    native_->describe(caption, {area.min * scale_, area.max * scale_});
}

void Window::set_caret_area(Rect area) {
    const Rect pixels = whole_pixels(area, scale_);
    // The system is told only when the area moves by a whole pixel, not in each frame.
    if (std::exchange(caret_area_, pixels) != pixels) native_->set_caret_area(pixels);
}

}  // namespace kestil::gui
