#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/channel.h"
#include "core/news/news.h"
#include "gui/mesh.h"

namespace kestil {

struct AddFeedDialog {
    std::string name;
    std::string url;
    std::string message;  // why the last OK was refused
};

struct StoryPicture {
    gui::Texture texture;  // null when it failed
    std::uint64_t used = 0;
};

// Workers reach it only through the channel and `load_generation`.
struct NewsState {
    Channel<NewsMsg> channel = make_channel<NewsMsg>();
    std::shared_ptr<std::atomic<std::uint64_t>> load_generation =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    // The picture cache loses its files of more than a week at the first load and, since a
    // launcher runs for weeks, at the first load a day after that. UI-clock seconds.
    std::optional<double> purged_at;
    static constexpr double PURGE_EVERY_SECONDS = 24 * 60 * 60;

    // The feed being shown or loaded, and what belongs to it.
    std::string current_url;
    bool loading = false;
    std::optional<LoadedFeed> loaded;
    std::optional<std::int64_t> loaded_at;    // Unix seconds
    std::optional<std::int64_t> answered_at;  // when the last load ended, well or not
    // Of the last load that failed. It stays while the feed is tried again.
    std::optional<std::string> error;

    // By address. Those of the current stories stay; of the others, the most recently used are
    // kept up to a bound, and one dropped is read from the picture cache when it is needed again.
    std::map<std::string, StoryPicture> pictures;
    // The stories of one feed and as many again. A texture is at most 220 x 165, 145 KB, and is
    // held once here and once by the renderer.
    static constexpr std::size_t MOST_KEPT_PICTURES = 120;
    std::uint64_t picture_uses = 0;  // counts, to tell which pictures were used last
    // Addresses handed to picture workers and not yet answered, with the load that asked for them.
    // The workers of an older load stop, so theirs are asked for again with the next stories.
    std::map<std::string, std::uint64_t> requested;
    std::uint32_t picture_failures = 0;  // since the last load started

    std::string filter;
    std::optional<AddFeedDialog> add_feed;
};

}  // namespace kestil
