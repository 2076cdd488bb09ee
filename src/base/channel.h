// An unbounded queue from any number of threads to one. Either end may be destroyed first.
#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace kestil {

namespace detail {

// Values are boxed so that the queue and its locking, with their heavy headers, are compiled once.
struct Message {
    virtual ~Message() = default;
};

template <typename T>
struct MessageOf final : Message {
    explicit MessageOf(T&& sent) : value(std::move(sent)) {}
    T value;
};

struct SendingEnd;
struct ReceivingEnd;

std::pair<std::shared_ptr<SendingEnd>, std::shared_ptr<ReceivingEnd>> open_channel();
bool push(SendingEnd& end, std::unique_ptr<Message> message);
std::unique_ptr<Message> try_pop(ReceivingEnd& end);
std::unique_ptr<Message> pop(ReceivingEnd& end);
bool is_finished(ReceivingEnd& end);

}  // namespace detail

// Copy it for each sending thread. A default one behaves as if its receiver were gone.
template <typename T>
class Sender {
public:
    Sender() = default;
    explicit Sender(std::shared_ptr<detail::SendingEnd> end) : end_(std::move(end)) {}

    // Never waits. False, and the value is dropped, when the receiver is gone.
    bool send(T value) const {
        return end_ &&
               detail::push(*end_, std::make_unique<detail::MessageOf<T>>(std::move(value)));
    }

private:
    std::shared_ptr<detail::SendingEnd> end_;
};

// A default one behaves as if all its senders were gone.
template <typename T>
class Receiver {
public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<detail::ReceivingEnd> end) : end_(std::move(end)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) noexcept = default;

    std::optional<T> try_receive() { return unbox(end_ ? detail::try_pop(*end_) : nullptr); }

    // Waits for a value; none once the channel is finished.
    std::optional<T> receive() { return unbox(end_ ? detail::pop(*end_) : nullptr); }

    // Every sender is gone and everything sent has been received.
    bool is_finished() const { return !end_ || detail::is_finished(*end_); }

private:
    static std::optional<T> unbox(std::unique_ptr<detail::Message> message) {
        if (!message) return std::nullopt;
        auto& value = static_cast<detail::MessageOf<T>&>(*message).value;
        return std::optional<T>(std::in_place, std::move(value));
    }

    std::shared_ptr<detail::ReceivingEnd> end_;
};

template <typename T>
struct Channel {
    Sender<T> sender;
    Receiver<T> receiver;
};

template <typename T>
Channel<T> make_channel() {
    auto [sending, receiving] = detail::open_channel();
    return {Sender<T>(std::move(sending)), Receiver<T>(std::move(receiving))};
}

}  // namespace kestil
