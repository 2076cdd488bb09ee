// Story pictures as they were downloaded, a file for each address. Any thread may use it.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/picture.h"
#include "core/news/http_get.h"
#include "platform/path.h"

namespace kestil {

// It is created when the first picture is stored.
Path picture_cache_folder();
Path picture_cache_file(const Path& folder, std::string_view address);

// Scaled to fit 220 x 165. From the cache, or else downloaded and stored there.
Result<RgbaPicture> load_story_picture(const Path& folder, std::string_view address,
                                       const Download& download);

// Deletes the files that are more than a week old.
void purge_picture_cache(const Path& folder, std::int64_t unix_millis);

}  // namespace kestil
