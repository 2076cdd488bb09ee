/*
 * Plays each sound through a miniaudio device of its own, whose thread pulls samples from the
 * sound by way of a callback. Beeps and sound files run on a worker thread that blocks until the
 * end and then closes the device. Background music has no such thread: the caller owns the player,
 * and destroying it ends the music.
 */
#include "core/sound/playback.h"

#include <array>
#include <atomic>

#include <miniaudio.h>

#include "core/sound/sound.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "platform/thread.h"

namespace kestil {
namespace {

// Without miniaudio's null backend, which would swallow a sound and report success.
constexpr std::array BACKENDS{ma_backend_wasapi, ma_backend_winmm, ma_backend_pulseaudio,
                              ma_backend_alsa};
// Long, since files are read on the output's thread, and nothing here needs a low latency.
constexpr int PERIOD_MILLIS = 60;
// Together 3 * 60 = 180 ms of sound are buffered.
constexpr int PERIODS = 3;

// One sound on an output of its own. Once started, the sound belongs to the output's thread.
class Player final : public BackgroundMusic {
public:
    // The sound must not be null. Copying is ruled out because the device keeps a pointer to this
    // object.
    explicit Player(std::unique_ptr<Sound> sound) : sound_(std::move(sound)) {}
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() override {
        // Stops the output's thread before the members go, so the callback cannot reach a
        // destroyed sound.
        if (is_open_) ma_device_uninit(&device_);
    }

    Result<void> start() {
        ma_device_config config = ma_device_config_init(ma_device_type_playback);
        config.playback.format = ma_format_f32;
        config.playback.channels = sound_->channels();
        config.sampleRate = sound_->sample_rate();
        config.periodSizeInMilliseconds = PERIOD_MILLIS;
        config.periods = PERIODS;
        config.dataCallback = fill;
        config.pUserData = this;
        ma_result result =
            ma_device_init_ex(BACKENDS.data(), BACKENDS.size(), nullptr, &config, &device_);
        // Set before the device is started, so that the destructor also closes one that opened but
        // failed to start.
        is_open_ = result == MA_SUCCESS;
        if (is_open_) result = ma_device_start(&device_);
        if (result == MA_SUCCESS) return {};
        return Error{fmt::format("no audio output ({})", ma_result_description(result))};
    }

    // A device that is unplugged stops, and would never reach the end.
    void wait_until_played() const {
        while (!ended_ && ma_device_is_started(&device_)) platform::sleep_millis(PERIOD_MILLIS);
        // The end is noted when the last samples are handed over, not when they are heard. This
        // waits 4 * 60 = 240 ms, one period more than the buffer holds.
        platform::sleep_millis((PERIODS + 1) * PERIOD_MILLIS);  // What the output still holds.
    }

private:
    // `output` comes filled with silence.
    static void fill(ma_device* device, void* output, const void* /*input*/, ma_uint32 frames) {
        auto& self = *static_cast<Player*>(device->pUserData);
        // Counts samples, not frames: 480 stereo frames are 960 floats.
        const std::span samples(static_cast<float*>(output),
                                std::size_t{frames} * self.sound_->channels());
        // A short read marks the end, and the rest of the buffer stays silent. A sound that
        // exactly fills the buffer ends at the next call, which reads 0.
        if (!self.ended_) self.ended_ = self.sound_->read(samples) < samples.size();
    }

    std::unique_ptr<Sound> sound_;
    ma_device device_{};
    bool is_open_ = false;
    // Set on the output's thread and read by the waiting one, hence atomic.
    std::atomic<bool> ended_ = false;
};

// False when there is no output.
bool play_to_the_end(std::unique_ptr<Sound> sound) {
    // Blocks for the whole length of the sound, so it is called on worker threads.
    Player player(std::move(sound));
    if (!player.start()) return false;
    player.wait_until_played();
    return true;
}

void beeps_thread_main() {
    if (!play_to_the_end(three_beeps())) platform::warning_beep();
}

void sound_file_thread_main(platform::File file) {
    if (auto sound = decode_sound(std::move(file))) play_to_the_end(std::move(*sound));
}

}  // namespace

void play_beeps() {
    platform::start_worker([] { beeps_thread_main(); });
}

Result<void> play_sound_file(const Path& path) {
    // Opened before the worker starts, since a failure there could no longer be returned to the
    // caller. Decoding is left to the worker.
    Result<platform::File> file = platform::File::open(path, platform::OpenMode::Read);
    if (!file) return Error{fmt::format("Sound {}: {}", path, file.error())};
    platform::start_worker(
        [opened = std::move(*file)]() mutable { sound_file_thread_main(std::move(opened)); });
    return {};
}

// Decodes and starts on the calling thread, so that a bad file or a missing output is reported
// too.
Result<std::unique_ptr<BackgroundMusic>> play_background_music(const Path& path) {
    Result<platform::File> file = platform::File::open(path, platform::OpenMode::Read);
    if (!file) return Error{file.error()};
    Result<std::unique_ptr<Sound>> sound = decode_sound(std::move(*file), AS_BACKGROUND_MUSIC);
    if (!sound) return Error{sound.error()};
    auto player = std::make_unique<Player>(std::move(*sound));
    if (const Result<void> started = player->start(); !started) return Error{started.error()};
    return player;
}

// The first candidate that exists wins, whether or not it can be decoded. If the executable's
// folder is unknown, the build folder takes its place and is simply tried twice.
std::optional<Path> find_music_file(const Path& data_folder) {
    constexpr std::string_view NOISE = "white-noise.mp3";
    const Path build_assets_folder(KESTIL_BUILD_ASSETS_FOLDER);
    for (const Path& candidate :
         {data_folder / "background.mp3",
          platform::executable_folder().value_or(build_assets_folder) / NOISE,
          build_assets_folder / NOISE}) {
        if (platform::is_file(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace kestil
