// One window's input, frame by frame, and the keyboard focus among its widgets.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "gui/id.h"
#include "gui/input.h"

namespace kestil::gui {

// A frame takes at most one button change, or one key and the text typed after it; the rest waits
// for the frames that follow at once. So nothing quicker than a frame is lost or seen out of order.
struct FrameInput {
    std::optional<Vec2> pointer;  // in window points; none while it is elsewhere
    bool pointer_moved = false;
    bool pointer_entered = false;  // from elsewhere, in this frame
    Vec2 pointer_delta;
    Modifiers modifiers;  // as they were at the latest button change
    std::optional<ButtonChanged> button;
    Vec2 wheel;
    std::optional<KeyPressed> key;
    std::string text;
    std::vector<std::string> dropped_files;
    bool close_requested = false;

    void take_from(std::deque<InputEvent>& events, float pixels_per_point);

    bool pressed(Key wanted, Modifiers held = {}) const {
        return key && key->key == wanted && key->modifiers == held;
    }
    // As `pressed`, and no later widget sees the key.
    bool consume(Key wanted, Modifiers held = {});
};

class Focus {
public:
    bool is_on(Id id) const { return holder_ == id; }
    void give_to(Id id);
    void clear() { give_to({}); }

    // Called by each widget that Tab can reach, in order.
    void enrol(Id id) { order_.push_back(id); }
    // Moves on at a Tab that no widget took, and drops a holder that is no longer drawn.
    void end_frame(const FrameInput& input);

private:
    Id holder_;
    bool given_this_frame_ = false;
    std::vector<Id> order_;
};

}  // namespace kestil::gui
