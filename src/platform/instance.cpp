#include "platform/instance.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"
#include "platform/files.h"

namespace kestil::platform {

std::string instance_name(const Path& data_folder) {
    // FNV-1a: the system's names cannot hold every character of a path, nor its length.
    constexpr std::uint64_t OFFSET = 14695981039346656037ULL;
    constexpr std::uint64_t PRIME = 1099511628211ULL;
    std::string folder = to_lower(absolute_path(data_folder).text());
    std::replace(folder.begin(), folder.end(), '/', '\\');
    while (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
    std::uint64_t hash = OFFSET;
    for (const char byte : folder) hash = (hash ^ static_cast<unsigned char>(byte)) * PRIME;
    return fmt::format("Kestil-{:016x}", hash);
}

}  // namespace kestil::platform
