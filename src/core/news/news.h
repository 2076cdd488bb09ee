// What the news workers send to the News tab.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/picture.h"
#include "base/result.h"

namespace kestil {

// All of its texts are plain.
struct Story {
    std::optional<std::int64_t> published{};  // Unix seconds.
    std::string id{};
    std::string title{};
    std::string link{};  // A web address, or empty.
    std::string description{};
    std::optional<std::string> image{};  // A web address.
};

struct LoadedFeed {
    std::vector<Story> stories;
    std::optional<std::string> home;
};

struct FeedLoaded {
    Result<LoadedFeed> result;
    std::uint64_t generation = 0;
};

struct PictureLoaded {
    std::string address;
    Result<RgbaPicture> result;
};

using NewsMsg = std::variant<FeedLoaded, PictureLoaded>;

}  // namespace kestil
