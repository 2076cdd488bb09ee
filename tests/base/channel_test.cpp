/*
 * Runs a channel between threads and within one, to pin down order, closing and the lifetime of
 * values. Receiving ends once no sender is left and the queue is empty.
 */
#include "base/channel.h"

#include <gtest/gtest.h>

#include "platform/thread.h"

namespace kestil {
namespace {

TEST(Channel, KeepsEachSendersOrderAndFinishesWithTheLastSender) {
    constexpr int COUNT = 500;
    auto channel = make_channel<std::pair<std::size_t, int>>();
    std::vector<int> received(4);
    for (std::size_t worker = 0; worker < received.size(); ++worker) {
        // The unique_ptr makes this lambda move-only, so start_worker has to take work that cannot
        // be copied.
        platform::start_worker(
            [sender = channel.sender, worker = std::make_unique<std::size_t>(worker)] {
                for (int i = 0; i < COUNT; ++i) sender.send({*worker, i});
            });
    }
    // The test's own sender would keep the channel open, and the loop below would never end.
    channel.sender = {};

    while (const auto value = channel.receiver.receive())
        ASSERT_EQ(value->second, received[value->first]++);
    EXPECT_EQ(received, std::vector<int>(4, COUNT));
    EXPECT_TRUE(channel.receiver.is_finished());
}

TEST(Channel, TellsAnEmptyValueFromNoValue) {
    auto [sender, receiver] = make_channel<std::optional<int>>();
    EXPECT_FALSE(receiver.try_receive().has_value());
    sender.send(std::nullopt);
    sender = {};
    // The queued nullopt still waits, so a channel without senders is not yet finished.
    EXPECT_FALSE(receiver.is_finished());
    EXPECT_TRUE(receiver.try_receive().has_value());
}

TEST(Channel, DropsWhatIsSentOnceTheReceiverIsGone) {
    auto [sender, receiver] = make_channel<std::shared_ptr<int>>();
    const auto value = std::make_shared<int>();
    EXPECT_TRUE(sender.send(value));
    receiver = {};
    EXPECT_FALSE(sender.send(value));
    // Neither the queued copy nor the refused one may outlive the receiver.
    EXPECT_EQ(value.use_count(), 1);
}

}  // namespace
}  // namespace kestil
