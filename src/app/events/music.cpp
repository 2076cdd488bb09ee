/*
 * Toggles the music held in `app.background_music`: resetting it turns the music off, and turning
 * it on fills it only once a file is found and starts to play.
 */
#include "app/events/music.h"

#include "core/store/store_file.h"

namespace kestil {

void toggle_background_music(App& app) {
    if (app.background_music) {
        app.background_music.reset();
    } else if (const std::optional<Path> file = find_music_file(data_dir()); !file) {
        log_push(app.log, "No background music file found.");
    } else if (auto music = app.host.play_background_music(*file); !music) {
        log_push(app.log, fmt::format("Background music: {}", music.error()));
    } else {
        app.background_music = std::move(*music);
    }
}

}  // namespace kestil
