#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/channel.h"
#include "gui/display.h"

namespace kestil {

// Each path is tried once for each size it is drawn at, as long as it goes on being drawn. The
// shell can take seconds over one, as on a network drive that is away, so a worker asks it and the
// pad opens at once.
class IconCache {
public:
    // Held in two halves, each room for ten full pads at two sizes and Quick Launch beside them.
    static constexpr std::size_t MOST_TEXTURES = 4000;

    // None until the answer is in; null when the path has no icon. The picture is `pixels` wide,
    // or less when the system has none that large.
    std::optional<gui::Texture> icon_texture_for_path(const std::string& path, int pixels,
                                                      const gui::Waker& wake);
    // Entries held, those still asked for and those without an icon too.
    std::size_t held() const { return textures_.size() + older_textures_.size(); }

private:
    struct Request {
        std::string path;
        int pixels;
    };
    using Answer = std::pair<std::string, gui::Texture>;

    void start_worker(const gui::Waker& wake);

    // By the size and the path; those not drawn since the newer half was begun are in the older.
    std::unordered_map<std::string, std::optional<gui::Texture>> textures_;
    std::unordered_map<std::string, std::optional<gui::Texture>> older_textures_;
    std::size_t waiting_ = 0;
    bool worker_started_ = false;
    Sender<Request> requests_;
    Receiver<Answer> answers_;
};

}  // namespace kestil
