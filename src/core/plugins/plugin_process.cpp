#include "core/plugins/plugin_process.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include <fmt/core.h>

#include "base/text.h"
#include "platform/clock.h"
#include "platform/thread.h"

namespace kestil {
namespace {

constexpr std::size_t LONGEST_LINE = 0x100000;
constexpr std::size_t READ_BUFFER_SIZE = 8192;
constexpr std::size_t EVENTS_PER_FRAME = 100;
constexpr std::size_t BYTES_PER_FRAME = 256 * std::size_t{1024};
// What a plugin's lines may add to the log in a second, and at once. Each line goes to the log's
// file as it comes, so a plugin that writes faster is held up by its own full pipe, and does not
// keep the disk busy with tens of megabytes a second.
constexpr double LOG_BYTES_PER_SECOND = 256 * 1024.;
constexpr double SHUTDOWN_GRACE_SECONDS = 0.06;
// While neither its tab nor the Log tab is shown, a read that starts a line waits this long, so
// that one read takes what the plugin sent meanwhile. Each read costs a tenth of a millisecond
// under Wine: a quarter of a point of a core for a plugin that sends 20 screens a second. Nothing
// waits for a hidden tab's screens, which call for a frame only while shown; the alerts and log
// lines on standard output, and its end, come up to this much later.
constexpr auto UNWATCHED_READ_GAP = std::chrono::milliseconds(200);

}  // namespace

// From the two readers to the UI thread. It is bounded by what its events hold, parsed: a plugin
// that writes faster than frames take its events is held up by its own full pipe, and nothing is
// dropped.
class PluginInbox {
public:
    // Waits for room; false once the plugin has been stopped.
    bool put(PluginEvent event) {
        const std::size_t bytes = held_bytes(event) + sizeof(Queued) - sizeof(PluginEvent);
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return closed_ || queued_bytes_ < PLUGIN_QUEUE_BYTES; });
        if (closed_) return false;
        queue_.push_back({std::move(event), bytes});
        queued_bytes_ += bytes;
        return true;
    }

    std::size_t queued_bytes() {
        const std::lock_guard lock(mutex_);
        return queued_bytes_;
    }

    std::vector<PluginEvent> take(double now) {
        log_allowance_ = std::min(LOG_BYTES_PER_SECOND,
                                  log_allowance_ + (now - last_take_) * LOG_BYTES_PER_SECOND);
        last_take_ = now;
        std::vector<PluginEvent> events;
        const std::lock_guard lock(mutex_);
        for (std::size_t bytes = 0;
             !queue_.empty() && events.size() < EVENTS_PER_FRAME && bytes < BYTES_PER_FRAME;) {
            if (const auto* line = std::get_if<plugin::Log>(&queue_.front().event)) {
                if (log_allowance_ <= 0) break;
                log_allowance_ -= static_cast<double>(line->text.size());
            }
            bytes += queue_.front().bytes;
            queued_bytes_ -= queue_.front().bytes;
            events.push_back(std::move(queue_.front().event));
            queue_.pop_front();
            // Opening something holds up the UI thread, so a frame does it once.
            if (std::holds_alternative<plugin::Open>(events.back())) break;
        }
        if (!events.empty()) room_.notify_all();
        return events;
    }

    // Set by the UI thread.
    void set_in_sight(bool tab, bool log) {
        const std::lock_guard lock(mutex_);
        if (tab_shown_ == tab && log_shown_ == log) return;
        tab_shown_ = tab;
        log_shown_ = log;
        watched_or_closed_.notify_all();
    }

    bool tab_shown() {
        const std::lock_guard lock(mutex_);
        return tab_shown_;
    }

    // For the standard-output reader, between two messages.
    void pause_while_unwatched() {
        std::unique_lock lock(mutex_);
        watched_or_closed_.wait_for(lock, UNWATCHED_READ_GAP,
                                    [&] { return closed_ || tab_shown_ || log_shown_; });
    }

    void close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        queue_.clear();
        room_.notify_all();
        watched_or_closed_.notify_all();
    }

private:
    struct Queued {
        PluginEvent event;
        std::size_t bytes;
    };

    std::mutex mutex_;
    std::condition_variable room_;
    std::condition_variable watched_or_closed_;
    std::deque<Queued> queue_;
    std::size_t queued_bytes_ = 0;
    bool closed_ = false;
    bool tab_shown_ = false;
    bool log_shown_ = false;
    // The UI thread's alone.
    double log_allowance_ = LOG_BYTES_PER_SECOND;
    double last_take_ = 0;
};

namespace {

class LineReader {
public:
    // `between_lines` runs before a read that starts a new line.
    explicit LineReader(platform::File pipe, std::function<void()> between_lines = {})
        : pipe_(std::move(pipe)), between_lines_(std::move(between_lines)) {}

    // Up to and including the next line feed, but at most `limit` bytes; empty at the end.
    std::string next(std::size_t limit) {
        std::string line;
        while (line.size() < limit && !line.ends_with('\n') &&
               (!unread_.empty() || refill(line.empty()))) {
            const std::string_view room = unread_.substr(0, limit - line.size());
            const std::size_t line_feed = room.find('\n');
            const std::size_t size = line_feed == room.npos ? room.size() : line_feed + 1;
            line += room.substr(0, size);
            unread_.remove_prefix(size);
        }
        return line;
    }

private:
    bool refill(bool new_line) {
        if (new_line && between_lines_) between_lines_();
        const Result<std::size_t> size = pipe_.read(buffer_.data(), buffer_.size());
        unread_ = {buffer_.data(), size ? *size : 0};
        return !unread_.empty();
    }

    platform::File pipe_;
    std::function<void()> between_lines_;
    std::array<char, READ_BUFFER_SIZE> buffer_{};
    std::string_view unread_;
};

void plugin_stdout_reader(platform::File pipe, PluginInbox& inbox,
                          const std::function<void()>& wake) {
    LineReader lines(std::move(pipe), [&inbox] { inbox.pause_while_unwatched(); });
    for (;;) {
        const std::string line = lines.next(LONGEST_LINE + 1);
        if (line.empty()) {
            inbox.put(plugin::End{});
            return;
        }
        // The plugin goes on running, and would be held up for good by its full pipe.
        const char* const refusal = line.size() > LONGEST_LINE ? "sent a message that is too long"
                                    : !is_utf8(line)           ? "sent a line that is not UTF-8"
                                                               : nullptr;
        if (refusal != nullptr) {
            inbox.put(plugin::Log{fmt::format("{}; it was stopped.", refusal)});
            inbox.put(plugin::End{.kill = true});
            return;
        }
        std::optional<PluginEvent> event = read_plugin_line(line);
        if (!event) continue;
        const bool is_screen = std::holds_alternative<UiTree>(*event);
        if (!inbox.put(std::move(*event))) return;
        if (is_screen && inbox.tab_shown()) wake();
    }
}

void plugin_stderr_reader(platform::File pipe, PluginInbox& inbox) {
    LineReader lines(std::move(pipe));
    bool in_cut_line = false;
    for (std::string line; !(line = lines.next(LONGEST_LINE)).empty();) {
        if (std::exchange(in_cut_line, !line.ends_with('\n'))) continue;
        if (!inbox.put(plugin::Log{utf8_lossy(split_lines(line).front())})) return;
    }
}

void plugin_stdin_writer(platform::File pipe, Receiver<std::string> messages) {
    while (const std::optional<std::string> message = messages.receive()) {
        if (!pipe.write(*message + '\n')) return;
    }
}

}  // namespace

Result<std::unique_ptr<PluginProcess>> PluginProcess::start(const platform::Command& command,
                                                            const std::function<void()>& wake) {
    Result<platform::ChildProcess> started = platform::ChildProcess::start(command);
    if (!started) {
        return Error{fmt::format("Could not start \"{}\": {}", command.program, started.error())};
    }
    return std::unique_ptr<PluginProcess>(new PluginProcess(std::move(*started), wake));
}

PluginProcess::PluginProcess(platform::ChildProcess started, const std::function<void()>& wake)
    : child(std::move(started)), from_plugin_(std::make_shared<PluginInbox>()) {
    Channel<std::string> messages = make_channel<std::string>();
    to_plugin_ = std::move(messages.sender);
    platform::start_worker([pipe = child.take_stdout(), inbox = from_plugin_, wake]() mutable {
        plugin_stdout_reader(std::move(pipe), *inbox, wake);
    });
    platform::start_worker([pipe = child.take_stderr(), inbox = from_plugin_]() mutable {
        plugin_stderr_reader(std::move(pipe), *inbox);
    });
    platform::start_worker(
        [pipe = child.take_stdin(), receiver = std::move(messages.receiver)]() mutable {
            plugin_stdin_writer(std::move(pipe), std::move(receiver));
        });
    send_plugin_message(hello_message());
}

PluginProcess::~PluginProcess() {
    from_plugin_->close();
}

void PluginProcess::set_in_sight(bool tab, bool log) {
    from_plugin_->set_in_sight(tab, log);
}

std::vector<PluginEvent> PluginProcess::take_events(double now) {
    return from_plugin_->take(now);
}

std::size_t PluginProcess::queued_bytes() const {
    return from_plugin_->queued_bytes();
}

void shutdown_plugin_process(std::unique_ptr<PluginProcess> process) {
    process->send_plugin_message(shutdown_message());
    const double deadline = platform::steady_seconds() + SHUTDOWN_GRACE_SECONDS;
    while (!process->child.poll_exit() && platform::steady_seconds() < deadline) {
        platform::sleep_millis(2);
    }
}

}  // namespace kestil
