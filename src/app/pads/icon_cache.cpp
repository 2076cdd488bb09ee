#include "app/pads/icon_cache.h"

#include <utility>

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
    // At the bound the older half goes, and what is still drawn is moved over from it, so that an
    // icon in sight is never asked for again.
    if (textures_.size() >= MOST_TEXTURES / 2) older_textures_ = std::exchange(textures_, {});
    if (!std::exchange(worker_started_, true)) start_worker(wake);
    std::string key = cache_key(path, pixels);
    if (const auto found = textures_.find(key); found != textures_.end()) return found->second;
    if (const auto older = older_textures_.find(key); older != older_textures_.end()) {
        return textures_.insert(older_textures_.extract(older)).position->second;
    }
    if (requests_.send({path, pixels})) ++waiting_;
    return textures_.emplace(std::move(key), std::nullopt).first->second;
}

}  // namespace kestil
