// Sounds as streams of samples. Nothing here needs an audio device.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "base/result.h"
#include "platform/files.h"

namespace kestil {

class Sound {
public:
    virtual ~Sound() = default;

    virtual unsigned channels() const = 0;
    virtual unsigned sample_rate() const = 0;

    // Takes room for whole frames and fills it with samples from -1 to 1, the channels taking
    // turns. Gives how many it wrote, which is less than the room only at the sound's end.
    virtual std::size_t read(std::span<float> samples) = 0;
};

std::unique_ptr<Sound> three_beeps();

struct DecodeOptions {
    float volume = 1;
    bool looping = false;
};

inline constexpr DecodeOptions AS_BACKGROUND_MUSIC{.volume = 0.2F, .looping = true};

// MP3, Ogg Vorbis or WAV, told apart by content. The file is read as the sound goes on.
Result<std::unique_ptr<Sound>> decode_sound(platform::File file, DecodeOptions options = {});

}  // namespace kestil
