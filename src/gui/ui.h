// Layout and interaction inside one window. Widgets (gui/widgets.h) are placed one after another
// in the innermost container; containers take their content as a callable and are as large as it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "gui/id.h"
#include "gui/painter.h"
#include "gui/style.h"
#include "gui/window.h"

namespace kestil::gui {

using Body = FunctionRef<void()>;

// Where two areas that sense clicks overlap, the one that asked first gets them.
enum class Sense : std::uint8_t { hover, click, drag };

// What the user did with one widget in this frame.
struct Response {
    Id id;
    Rect rect;
    bool hovered = false;
    bool pressed = false;  // the primary button went down on it
    bool held = false;
    bool clicked = false;
    bool double_clicked = false;  // also a click
    bool secondary_clicked = false;
    bool drag_started = false;
    bool dragged = false;
    bool drag_ended = false;
    bool focused = false;
    bool changed = false;
    bool submitted = false;  // Enter ended the editing of a one-line field
    int press_count = 0;     // with `pressed`: 2 for the second press of a double click, and so on
};

enum class Flow : std::uint8_t {
    down,          // items at the left edge
    down_centred,  // items in the middle of the width
    right,         // items centred vertically
    right_top,
    right_wrapping,
    left,  // from the right edge, centred vertically
    grid,  // rows ended by `end_row`, their cells lined up in columns
};

struct ScrollOptions {
    float width = UNLIMITED;
    // Unlimited: the rest of the container.
    float height = UNLIMITED;
    // No higher than its content.
    bool shrink = false;
    bool sideways = false;
    // Scrolls there in this frame; a place beyond the end stops at the end.
    std::optional<float> jump_to{};
};

class Ui {
public:
    explicit Ui(Window& window);

    Window& window() { return window_; }
    Context& context() { return window_.context(); }
    FrameInput& input() { return window_.input(); }
    double time() { return context().time(); }
    // Changes last to the end of the innermost container.
    Style& style() { return style_; }
    Painter painter();

    // Identities. A name has to be unique within its `scope` only.
    Id id(std::string_view name) const { return scope_.with(name); }
    // An identity from the place in the layout, for widgets that remember nothing.
    Id next_id();
    // For content that repeats: keeps apart the names inside it, and keeps its widgets the same
    // when other content before it comes and goes. It is no container.
    void scope(Id key, Body body);

    // Space. `available` is what is left of the container from where the next item would start.
    Rect available() const;
    Flow flow() const { return regions_.back().flow; }
    bool flows_down() const { return flow() == Flow::down || flow() == Flow::down_centred; }
    // The width at which an item's text wraps; unlimited in a row that does not wrap.
    float wrap_width() const;
    Rect allocate(Vec2 size);
    // Along the container's direction, on top of the spacing between items.
    void space(float points);
    // Makes the container at least as large as all the room it was offered.
    void claim_available();
    void claim_width();
    void end_row();
    // The height of the row being filled, as far as it is known.
    float row_height() const { return regions_.back().row_height; }
    Rect visible_rect();
    bool is_visible(Rect rect) { return rect.overlaps(visible_rect()); }

    Response interact(Rect rect, Id id, Sense sense);
    Response allocate(Vec2 size, Sense sense) { return interact(allocate(size), next_id(), sense); }
    // Lets Tab reach the widget, and sets its `focused`.
    void enrol_for_focus(Response& response);

    // Containers. Each gives the rectangle it took.
    Rect group(Flow flow, Body body);
    Rect column(Body body) { return group(Flow::down, body); }
    // Its content is offered no more than this width.
    Rect column(float widest, Body body);
    Rect row(Body body) { return group(Flow::right, body); }
    Rect wrapping_row(Body body) { return group(Flow::right_wrapping, body); }
    // Exactly this large, whatever its content; a height of 0 follows the content.
    Rect sized(Vec2 size, Flow flow, Body body);
    Rect frame(const Frame& frame, Body body);
    // A frame over all of a given rectangle, to which its content is clipped. It takes no space.
    void panel(Rect rect, const Frame& frame, Body body);
    // Gives the size of the content.
    Vec2 scroll_area(std::string_view name, const ScrollOptions& options, Body body);
    // Floats above the window's content; `area` takes the mouse. Its body starts from the default
    // style and may overflow to `room`.
    Vec2 layer(Layer layer, Id id, Rect area, Vec2 room, Body body);

    // These two are no containers: their items go on in the enclosing one.
    void enabled(bool enabled, Body body);
    void clipped(Rect rect, Body body);

    // Back to the start, for a scroll area that has been given other content.
    void reset_scroll(std::string_view name) { window_.memory().scroll_offsets.erase(id(name)); }

    // Scroll the innermost scroll area.
    void scroll_into_view(Rect rect) { scroll_request_ = {rect, false}; }
    void scroll_to_top(Rect rect) { scroll_request_ = {rect, true}; }

private:
    struct Region {
        Id id;
        Flow flow = Flow::down;
        Rect bounds;
        Vec2 cursor;
        Vec2 extent;  // how far the content reaches from the corner where it starts
        Id ids;       // the source of `next_id`
        std::uint32_t id_count = 0;
        std::uint32_t row = 0;
        std::uint32_t cell = 0;
        float row_height = 0;  // as in the frame before, for centring
        float tallest_in_row = 0;
        std::vector<float> column_widths{};
    };
    struct ScrollRequest {
        Rect rect;
        bool to_top = false;
    };

    // Runs `body` in a new innermost region, and gives the size of its content.
    Vec2 run_region(Id id, Flow flow, Rect bounds, Body body);
    // A container that is as large as what `fill` reports, given its identity and room.
    Rect nest(FunctionRef<Vec2(Id, Rect)> fill);
    Vec2 corner_for(Vec2 size);
    void advance(Rect taken);
    void begin_row();
    void finish_row();
    void follow_scroll_request(Rect viewport, Vec2& offset);
    float scroll_bar(Id id, Rect track, bool upright, float offset, float view, float content);

    Window& window_;
    Style style_;
    Id scope_;
    std::vector<Region> regions_;
    std::optional<ScrollRequest> scroll_request_;
};

}  // namespace kestil::gui
