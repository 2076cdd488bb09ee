#include "gui/window_input.h"

#include <algorithm>

namespace kestil::gui {
namespace {

// Each overload adds an event to the frame, or answers false when it has to wait for the next.
struct Intake {
    FrameInput& input;
    float pixels_per_point;

    bool untouched() const { return !input.button && !input.key && input.text.empty(); }

    bool operator()(const PointerMoved& event) const {
        if (input.button) return false;
        const Vec2 position = event.position / pixels_per_point;
        if (input.pointer) input.pointer_delta = input.pointer_delta + position - *input.pointer;
        input.pointer_moved = input.pointer_moved || input.pointer != position;
        input.pointer_entered = input.pointer_entered || !input.pointer;
        input.pointer = position;
        return true;
    }
    bool operator()(const PointerLeft&) const {
        if (input.button) return false;
        input.pointer.reset();
        return true;
    }
    bool operator()(const ButtonChanged& event) const {
        if (!untouched() || input.wheel != Vec2{}) return false;
        input.button = event;
        input.modifiers = event.modifiers;
        return true;
    }
    bool operator()(const WheelTurned& event) const {
        input.wheel = input.wheel + event.notches;
        return true;
    }
    bool operator()(const KeyPressed& event) const {
        if (!untouched()) return false;
        input.key = event;
        return true;
    }
    bool operator()(const TypedText& event) const {
        // Any key but the space bar may move the focus, and the text belongs to its next holder.
        if (input.button || (input.key && input.key->key != Key::space)) return false;
        input.text += event.text;
        return true;
    }
    bool operator()(const FileDropped& event) const {
        input.dropped_files.push_back(event.path);
        return true;
    }
    bool operator()(const CloseRequested&) const {
        if (!untouched()) return false;
        input.close_requested = true;
        return true;
    }
};

}  // namespace

void FrameInput::take_from(std::deque<InputEvent>& events, float pixels_per_point) {
    *this = {.pointer = pointer, .modifiers = modifiers};
    while (!events.empty() && std::visit(Intake{*this, pixels_per_point}, events.front())) {
        events.pop_front();
    }
}

bool FrameInput::consume(Key wanted, Modifiers held) {
    if (!pressed(wanted, held)) return false;
    key.reset();
    return true;
}

void Focus::give_to(Id id) {
    holder_ = id;
    given_this_frame_ = true;
}

void Focus::end_frame(const FrameInput& input) {
    const std::size_t count = order_.size();
    const auto place =
        static_cast<std::size_t>(std::find(order_.begin(), order_.end(), holder_) - order_.begin());
    if (count > 0 && input.pressed(Key::tab)) {
        holder_ = order_[place + 1 < count ? place + 1 : 0];
    } else if (count > 0 && input.pressed(Key::tab, {.shift = true})) {
        holder_ = order_[place > 0 ? place - 1 : count - 1];
    } else if (!given_this_frame_ && (place == count || input.pressed(Key::escape))) {
        holder_ = {};
    }
    given_this_frame_ = false;
    order_.clear();
}

}  // namespace kestil::gui
