// The feeds to choose from: the built-in ones, then the user's.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "core/store/store.h"

namespace kestil {

struct FeedEntry {
    std::string_view group;
    std::string name;
    std::string url;  // What a feed is known by.
    bool user_added = false;
};

std::vector<FeedEntry> feed_list(const Store& store);

// The first with this address, or null.
const FeedEntry* find_feed(std::span<const FeedEntry> feeds, std::string_view url);

// The feed as it is to be stored, or what the Add Feed dialog has against it.
Result<FeedDef> check_new_feed(const Store& store, std::string_view name, std::string_view url);

}  // namespace kestil
