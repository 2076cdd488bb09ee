#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/channel.h"
#include "gui/display.h"

namespace kestil {

// Each path is tried once in a run. The shell can take seconds over one, as on a network drive that
// is away, so a worker asks it and the pad opens at once.
class IconCache {
public:
    // None until the answer is in; null when the path has no icon.
    std::optional<gui::Texture> icon_texture_for_path(const std::string& path,
                                                      const gui::Waker& wake);

private:
    using Answer = std::pair<std::string, gui::Texture>;

    void start_worker(const gui::Waker& wake);

    std::unordered_map<std::string, std::optional<gui::Texture>> textures_;
    std::size_t waiting_ = 0;
    Sender<std::string> requests_;
    Receiver<Answer> answers_;
};

}  // namespace kestil
