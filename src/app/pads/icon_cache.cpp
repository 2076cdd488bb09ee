#include "app/pads/icon_cache.h"

#include "core/launcher/icons.h"
#include "platform/thread.h"

namespace kestil {
namespace {

std::string cache_key(const std::string& path, int pixels) {
    return std::to_string(pixels) + ' ' + path;
}

// Only ever made smaller, by the program's own filter, which keeps edges sharp where the system's
// would blur them.
gui::Texture load_icon(const std::string& path, int pixels) {
    Result<RgbaPicture> picture = icon_for_path(Path(path), pixels);
    if (!picture) return nullptr;
    if (std::max(picture->width, picture->height) > pixels) {
        return gui::make_texture(resize_picture(*picture, pixels, pixels));
    }
    return gui::make_texture(std::move(*picture));
}

}  // namespace

// It ends when the cache does.
void IconCache::start_worker(const gui::Waker& wake) {
    Channel<Request> requests = make_channel<Request>();
    Channel<Answer> answers = make_channel<Answer>();
    requests_ = std::move(requests.sender);
    answers_ = std::move(answers.receiver);
    platform::start_worker([asked = std::move(requests.receiver),
                            results = std::move(answers.sender), wake]() mutable {
        while (const std::optional<Request> request = asked.receive()) {
            const std::string key = cache_key(request->path, request->pixels);
            if (!results.send({key, load_icon(request->path, request->pixels)})) return;
            wake();
        }
    });
}

std::optional<gui::Texture> IconCache::icon_texture_for_path(const std::string& path, int pixels,
                                                             const gui::Waker& wake) {
    for (std::optional<Answer> answer; waiting_ > 0 && (answer = answers_.try_receive());
         --waiting_) {
        textures_[answer->first] = std::move(answer->second);
    }
    // A new worker, since the answers of the old one would be for what has gone.
    if (textures_.size() >= MOST_TEXTURES) {
        textures_.clear();
        waiting_ = 0;
    }
    if (textures_.empty()) start_worker(wake);
    const auto [entry, is_new] = textures_.try_emplace(cache_key(path, pixels));
    if (is_new && requests_.send({path, pixels})) ++waiting_;
    return entry->second;
}

}  // namespace kestil
