// One native window with its own ImGui context and what its widgets remember. Positions and sizes
// are in points: pixels divided by this window's `pixels_per_point`.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gui/context.h"
#include "gui/painter.h"
#include "gui/text_editor.h"
#include "gui/window_input.h"

struct ImGuiContext;
struct ImGuiWindow;

namespace kestil::gui {

// What floats above a window's content, lowest first.
enum class Layer : std::uint8_t { content, dialog, popup, tooltip };

// What outlasts a frame for the widgets of one window.
struct WidgetMemory {
    struct OpenPopup {
        Id id;
        Rect anchor;
        Rect area{};
        bool drawn = true;
    };
    struct NumberEntry {
        Id id;
        std::string text;
    };

    std::unordered_map<Id, Vec2, IdHash> scroll_offsets;
    std::unordered_map<Id, TextEditor, IdHash> editors;
    std::vector<OpenPopup> popups;  // each opened from the one before it
    std::size_t popup_depth = 0;    // how many of them enclose what is being drawn
    std::uint64_t selections = 0;   // counts clicks on selectables, by which a list knows to close
    NumberEntry number_entry;       // the number field being typed into
    Id dialog;                      // the dialog of the frame before, if there was one
    Id dialog_drawn;
    bool focus_next_field = false;
    bool field_submitted = false;  // since the dialog being drawn began
    Id dragged;
    double drag_origin = 0;  // the dragged widget's value when it was grabbed
    double pointer_still_since = 0;
};

class Window {
public:
    // Where a window of these options opens at `pixels_per_point`.
    static FirstPlace first_place(const WindowOptions& options, float pixels_per_point);

    Window(Context& context, Id id, std::unique_ptr<NativeWindow> native,
           const WindowOptions& options, ImFontAtlas& imgui_fonts);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Information.
    float pixels_per_point() const { return scale_; }
    Rect inner_rect() const { return to_points(status_.inner); }
    Rect outer_rect() const { return to_points(status_.outer); }
    // The client area in its own coordinates.
    Rect client_rect() const { return Rect::at({}, status_.inner.size() / scale_); }
    std::optional<Vec2> monitor_size() const;
    // That of the monitor the window is on, or else the nearest, on the desktop.
    std::optional<Rect> monitor_rect() const;
    bool is_focused() const { return status_.focused; }
    bool is_minimised() const { return status_.minimised; }
    bool is_on_a_monitor() const { return status_.on_a_monitor; }
    bool close_requested() const { return input_.close_requested; }
    FrameInput& input() { return input_; }

    // Commands.
    // While a dialog is shown, the window is at least as large as it needs.
    void set_inner_size(Vec2 size);
    void set_outer_position(Vec2 position);
    void set_decorated(bool decorated);
    void set_always_on_top(bool always_on_top);
    void take_focus() { native_->take_focus(); }
    void close() { input_.close_requested = true; }
    // Refuses this frame's request to close.
    void keep_open() { input_.close_requested = false; }
    void set_green_colour_key(bool see_through) { native_->set_green_colour_key(see_through); }
    // Of a frameless window, in its own coordinates; none for all of it.
    void show_only_part(std::optional<Rect> part);
    // Asks the system on the first call and gives its answer; later calls give none.
    std::optional<bool> round_corners_once();
    // A dialog that needs more room than the window has makes it grow, up to the monitor, until
    // a frame is drawn without a dialog; then it returns to its size and place.
    void make_room_for_dialog(Vec2 size);
    // The client size it has of its own, without what it grew by for a dialog.
    Vec2 chosen_size() const { return size_before_dialog_.value_or(client_rect().size()); }
    bool is_grown_for_dialog() const { return size_before_dialog_.has_value(); }
    // The shape of the mouse cursor for this frame.
    void set_cursor(Cursor cursor) { cursor_ = cursor; }

    // For drawing.
    Context& context() { return context_; }
    Focus& focus() { return focus_; }
    WidgetMemory& memory() { return memory_; }
    // Paints above everything else in the window.
    Painter foreground();
    const TextLayout& lay_out(std::string_view text, const TextStyle& style,
                              const Wrapping& wrapping = {});
    const TextLayout& lay_out(const RichText& text, const Wrapping& wrapping = {});
    // Cheap enough for every row of a long list.
    float line_width(std::string_view text, const TextStyle& style) {
        return gui::line_width(context_.fonts(), text, style);
    }

    // Some things are placed by a size that is known only once they are drawn. They use the size
    // of the frame before; if that turns out wrong, the frame is not shown but built again at once.
    Vec2 recall_size(Id id) const;
    void remember_size(Id id, Vec2 size);
    void unsettle() { settled_ = false; }

    // For the toolkit itself.
    Id id() const { return id_; }
    std::uint8_t rank() const { return options_.rank; }
    NativeWindow& native() { return *native_; }
    void raise() { native_->raise(); }
    Cursor cursor() const { return cursor_; }
    bool was_drawn() const { return drawn_; }
    // Tells whether the window has input in this frame.
    bool begin_frame();
    void read_status();
    void apply(const WindowOptions& options);
    void draw(FunctionRef<void(Ui&)> content, ContentKey key = {});
    void draw_again_within(double seconds);
    void draw_layer(Layer layer, Rect area, FunctionRef<void()> content);
    void present();
    void force_present() { native_->exposed = true; }
    void* use_texture(const Texture& texture);
    void describe(std::string_view caption, Rect area);
    void set_caret_area(Rect area);

private:
    struct RememberedSize {
        Vec2 size;
        std::uint64_t frame = 0;
    };
    struct DrawnLayer {
        Layer layer;
        ImGuiWindow* window;
    };

    Rect to_points(Rect pixels) const { return {pixels.min / scale_, pixels.max / scale_}; }
    void set_traits(const WindowTraits& traits);
    void place(std::optional<Vec2> size, std::optional<Vec2> position);
    bool keeps_picture(std::uint64_t key) const;
    void dismiss_popups();
    void feed_imgui();
    void end_widgets();
    void build_mesh();

    Context& context_;
    Id id_;
    std::unique_ptr<NativeWindow> native_;
    ImGuiContext* imgui_;
    WindowOptions options_;
    WindowStatus status_;
    float scale_ = 0;
    std::optional<Rect> shown_part_;  // in pixels
    std::optional<Vec2> size_before_dialog_;
    Vec2 corner_before_dialog_;  // outer
    Vec2 dialog_room_;
    bool corners_requested_ = false;

    FrameInput input_;
    Focus focus_;
    WidgetMemory memory_;
    std::unordered_map<Id, RememberedSize, IdHash> sizes_;
    Rect caret_area_;

    bool ever_presented_ = false;
    std::uint64_t frame_ = 0;
    double drawn_at_ = 0;
    bool drawn_ = false;
    bool kept_ = false;  // the picture of the frame before stands for this one
    ContentKey drawn_key_;
    std::uint64_t drawn_generation_ = 0;
    WindowStatus drawn_status_;
    double draw_again_at_ = 0;
    bool settled_ = true;
    int frames_held_back_ = 0;
    Cursor cursor_ = Cursor::arrow;
    std::vector<DrawnLayer> layers_;
    std::vector<Texture> textures_;
    Mesh mesh_;
    Mesh shown_;
};

}  // namespace kestil::gui
