#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/channel.h"
#include "gui/display.h"

namespace kestil {

// Each path is tried once in a run for each size it is drawn at. The shell can take seconds over
// one, as on a network drive that is away, so a worker asks it and the pad opens at once.
class IconCache {
public:
    // Pictures for as many icons as ten full pads at two sizes, with room to spare. Beyond it the
    // cache starts afresh, and what is still drawn is asked for again.
    static constexpr std::size_t MOST_TEXTURES = 2000;

    // None until the answer is in; null when the path has no icon. The picture is `pixels` wide,
    // or less when the system has none that large.
    std::optional<gui::Texture> icon_texture_for_path(const std::string& path, int pixels,
                                                      const gui::Waker& wake);

private:
    struct Request {
        std::string path;
        int pixels;
    };
    using Answer = std::pair<std::string, gui::Texture>;

    void start_worker(const gui::Waker& wake);

    // By the size and the path.
    std::unordered_map<std::string, std::optional<gui::Texture>> textures_;
    std::size_t waiting_ = 0;
    Sender<Request> requests_;
    Receiver<Answer> answers_;
};

}  // namespace kestil
