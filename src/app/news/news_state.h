#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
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

// Workers reach it only through the channel and `load_generation`.
struct NewsState {
    Channel<NewsMsg> channel = make_channel<NewsMsg>();
    std::shared_ptr<std::atomic<std::uint64_t>> load_generation =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    bool purge_started = false;

    // The feed being shown or loaded, and what belongs to it.
    std::string current_url;
    bool loading = false;
    std::optional<LoadedFeed> loaded;
    std::optional<std::int64_t> loaded_at;  // Unix seconds
    std::optional<std::string> error;

    // By address, for the whole run. A picture that failed has a null texture.
    std::map<std::string, gui::Texture> pictures;
    std::set<std::string> requested;
    std::uint32_t picture_failures = 0;  // since the last load started

    std::string filter;
    std::optional<AddFeedDialog> add_feed;
};

}  // namespace kestil
