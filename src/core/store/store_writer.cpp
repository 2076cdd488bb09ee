/*
 * Writes texts one at a time on a worker, with room for a single one that waits. write_later
 * starts a worker only when none is writing; otherwise it leaves the text for the running one,
 * which goes on until nothing waits. All that both sides touch lies in Shared, under its mutex.
 */
#include "core/store/store_writer.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "core/store/store_file.h"
#include "platform/thread.h"

namespace kestil {

struct StoreWriter::Shared {
    std::mutex mutex;
    std::condition_variable written;
    // True from the start of a worker until it finds nothing waiting, so there is at most one
    // worker.
    bool writing = false;
    std::optional<std::pair<std::string, Path>> waiting;
    std::optional<Result<void>> outcome;
};

void StoreWriter::write_in_turn(const std::shared_ptr<Shared>& shared, std::string text,
                                Path folder) {
    for (;;) {
        Result<void> written = write_store_text(text, folder);
        // Taken only after the write, so that callers never wait for the disk to get the lock.
        const std::lock_guard lock(shared->mutex);
        shared->outcome = std::move(written);
        if (!shared->waiting) {
            // Cleared under the same lock that found nothing waiting. A text handed over in
            // between would otherwise be left with no worker to write it.
            shared->writing = false;
            shared->written.notify_all();
            return;
        }
        std::tie(text, folder) = std::move(*shared->waiting);
        shared->waiting.reset();
    }
}

StoreWriter::StoreWriter() : shared_(std::make_shared<Shared>()) {}

void StoreWriter::write_later(std::string text, Path folder) {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->writing) {
        // Replaces a text that already waits, together with its folder.
        shared_->waiting.emplace(std::move(text), std::move(folder));
        return;
    }
    shared_->writing = true;
    platform::start_worker(
        [shared = shared_, text = std::move(text), folder = std::move(folder)]() mutable {
            write_in_turn(shared, std::move(text), std::move(folder));
        });
}

void StoreWriter::wait_until_written() {
    std::unique_lock lock(shared_->mutex);
    shared_->written.wait(lock, [&] { return !shared_->writing; });
}

std::optional<Result<void>> StoreWriter::take_outcome() {
    const std::lock_guard lock(shared_->mutex);
    // Emptying the outcome means each one is reported once.
    return std::exchange(shared_->outcome, std::nullopt);
}

}  // namespace kestil
