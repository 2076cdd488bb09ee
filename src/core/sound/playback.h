// Sounds on the default audio output. Each opens an output of its own, so they can overlap.
#pragma once

#include <memory>
#include <optional>

#include "base/result.h"
#include "platform/path.h"

namespace kestil {

// These two return at once, and nothing stops the sound. Without an audio output the beeps become
// the system's own beep; a file fails only if it cannot be opened, and is otherwise silent.
void play_beeps();
Result<void> play_sound_file(const Path& path);

// Plays until it is destroyed.
class BackgroundMusic {
public:
    virtual ~BackgroundMusic() = default;
};

Result<std::unique_ptr<BackgroundMusic>> play_background_music(const Path& path);

// The user's own music, or else the noise that comes with the program.
std::optional<Path> find_music_file(const Path& data_folder);

}  // namespace kestil
