#include "app/pads/icon_cache.h"

#include "core/launcher/icons.h"
#include "platform/thread.h"

namespace kestil {
namespace {

// A package's logo can be many times the size drawn, which linear filtering would make ragged.
constexpr int LARGEST_ICON = 64;

gui::Texture load_icon(const std::string& path) {
    Result<RgbaPicture> picture = icon_for_path(Path(path));
    if (!picture) return nullptr;
    if (std::max(picture->width, picture->height) > LARGEST_ICON) {
        return gui::make_texture(resize_picture(*picture, LARGEST_ICON, LARGEST_ICON));
    }
    return gui::make_texture(std::move(*picture));
}

}  // namespace

// It ends when the cache does.
void IconCache::start_worker(const gui::Waker& wake) {
    Channel<std::string> requests = make_channel<std::string>();
    Channel<Answer> answers = make_channel<Answer>();
    requests_ = std::move(requests.sender);
    answers_ = std::move(answers.receiver);
    platform::start_worker([paths = std::move(requests.receiver),
                            results = std::move(answers.sender), wake]() mutable {
        while (const std::optional<std::string> path = paths.receive()) {
            if (!results.send({*path, load_icon(*path)})) return;
            wake();
        }
    });
}

std::optional<gui::Texture> IconCache::icon_texture_for_path(const std::string& path,
                                                             const gui::Waker& wake) {
    for (std::optional<Answer> answer; waiting_ > 0 && (answer = answers_.try_receive());
         --waiting_) {
        textures_[answer->first] = std::move(answer->second);
    }
    if (textures_.empty()) start_worker(wake);
    const auto [entry, is_new] = textures_.try_emplace(path);
    if (is_new && requests_.send(path)) ++waiting_;
    return entry->second;
}

}  // namespace kestil
