// The threads of a feed load. They are never joined, and own all they touch.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "base/channel.h"
#include "core/news/http_get.h"
#include "core/news/news.h"
#include "platform/path.h"

namespace kestil {

// What every worker of one load has a copy of.
struct NewsJob {
    Sender<NewsMsg> tx;
    std::function<void()> wake;  // Called after each message.
    Download download;
    std::uint64_t generation = 0;
    // Once it differs from `generation`, a newer load has started.
    std::shared_ptr<const std::atomic<std::uint64_t>> load_generation;
};

// Sends exactly one `FeedLoaded`.
void start_feed_fetch(NewsJob job, std::string url);

// Sends a `PictureLoaded` for each address, four at a time, but begins none after a newer load has
// started.
void start_picture_workers(const NewsJob& job, std::vector<std::string> addresses,
                           const Path& cache_folder);

}  // namespace kestil
