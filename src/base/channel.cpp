/*
 * Passes boxed messages through one queue that both ends own jointly, so it outlives whichever end
 * goes first. A single mutex guards the messages and the two flags. Each end clears its own flag
 * when destroyed: after that `push` refuses messages, or `pop` hands out what is left and then
 * returns null instead of waiting.
 */
#include "base/channel.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace kestil::detail {

struct Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Message>> messages;
    bool has_senders = true;
    bool has_receiver = true;

    // The caller holds the mutex.
    std::unique_ptr<Message> take_oldest() {
        if (messages.empty()) return nullptr;
        auto message = std::move(messages.front());
        messages.pop_front();
        return message;
    }
};

// Shared by all senders, so that it goes with the last of them.
struct SendingEnd {
    std::shared_ptr<Queue> queue;

    ~SendingEnd() {
        const std::lock_guard lock(queue->mutex);
        queue->has_senders = false;
        // Without this a receiver already waiting in `pop` would sleep on, as no further message
        // can come to wake it.
        queue->changed.notify_all();
    }
};

struct ReceivingEnd {
    std::shared_ptr<Queue> queue;

    ~ReceivingEnd() {
        // Destroyed after the lock is released: a message may hold a sender of this channel.
        std::deque<std::unique_ptr<Message>> unread;
        const std::lock_guard lock(queue->mutex);
        queue->has_receiver = false;
        unread.swap(queue->messages);
    }
};

std::pair<std::shared_ptr<SendingEnd>, std::shared_ptr<ReceivingEnd>> open_channel() {
    auto sending = std::make_shared<SendingEnd>();
    auto receiving = std::make_shared<ReceivingEnd>();
    sending->queue = receiving->queue = std::make_shared<Queue>();
    return {std::move(sending), std::move(receiving)};
}

bool push(SendingEnd& end, std::unique_ptr<Message> message) {
    Queue& queue = *end.queue;
    const std::lock_guard lock(queue.mutex);
    // Checked under the same lock as the insertion, so no message can slip in after the receiver
    // has emptied the queue.
    if (!queue.has_receiver) return false;
    queue.messages.push_back(std::move(message));
    queue.changed.notify_one();
    return true;
}

std::unique_ptr<Message> try_pop(ReceivingEnd& end) {
    const std::lock_guard lock(end.queue->mutex);
    return end.queue->take_oldest();
}

std::unique_ptr<Message> pop(ReceivingEnd& end) {
    Queue& queue = *end.queue;
    std::unique_lock lock(queue.mutex);
    // The wait releases the mutex while it sleeps and tests the condition again on waking.
    // Messages sent before the last sender went are still delivered.
    queue.changed.wait(lock, [&] { return !queue.messages.empty() || !queue.has_senders; });
    return queue.take_oldest();
}

bool is_finished(ReceivingEnd& end) {
    const std::lock_guard lock(end.queue->mutex);
    return end.queue->messages.empty() && !end.queue->has_senders;
}

}  // namespace kestil::detail
