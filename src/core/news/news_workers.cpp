/*
 * Runs the downloads of a feed load on worker threads and sends what they give through the job's
 * channel. One thread fetches and reads the feed. The picture workers share a queue of addresses,
 * and each takes the next one until the queue is empty or the load is out of date.
 */
#include "core/news/news_workers.h"

#include "core/news/picture_cache.h"
#include "core/news/stories.h"
#include "platform/thread.h"

namespace kestil {
namespace {

constexpr std::size_t FEED_BYTE_LIMIT = 5 * 1024 * 1024;
constexpr int PICTURE_WORKERS = 4;

// It is full before the first worker starts, so taking from it needs no lock.
class PictureQueue {
public:
    explicit PictureQueue(std::vector<std::string> addresses) : addresses_(std::move(addresses)) {}

    // Null when it is empty.
    const std::string* take() {
        // The atomic increment gives each caller an index of its own. It counts on past the end:
        // with two addresses, the third take gets index 2 and null.
        const std::size_t index = taken_++;
        return index < addresses_.size() ? &addresses_[index] : nullptr;
    }

private:
    const std::vector<std::string> addresses_;
    std::atomic<std::size_t> taken_ = 0;
};

void report(const NewsJob& job, NewsMsg message) {
    if (job.tx.send(std::move(message))) job.wake();
}

void feed_fetch_thread(const NewsJob& job, std::string_view url) {
    const Result<std::string> bytes = job.download(url, FEED_BYTE_LIMIT);
    report(job, FeedLoaded{bytes ? read_feed(*bytes) : Error{bytes.error()}, job.generation});
}

void picture_worker(const NewsJob& job, PictureQueue& queue, const Path& cache_folder) {
    while (const std::string* address = queue.take()) {
        // Checked only between pictures, so one that is already loading is still sent.
        if (*job.load_generation != job.generation) return;
        report(job,
               PictureLoaded{*address, load_story_picture(cache_folder, *address, job.download)});
    }
}

}  // namespace

void start_feed_fetch(NewsJob job, std::string url) {
    platform::start_worker(
        [job = std::move(job), url = std::move(url)] { feed_fetch_thread(job, url); });
}

void start_picture_workers(const NewsJob& job, std::vector<std::string> addresses,
                           const Path& cache_folder) {
    // Shared by the workers, so the addresses that `take` points to last until the last of them
    // ends.
    const auto queue = std::make_shared<PictureQueue>(std::move(addresses));
    for (int i = 0; i < PICTURE_WORKERS; ++i) {
        platform::start_worker(
            [job, queue, cache_folder] { picture_worker(job, *queue, cache_folder); });
    }
}

}  // namespace kestil
