#pragma once

#include <functional>

#include "core/news/http_get.h"
#include "core/sound/playback.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/power.h"
#include "platform/process.h"
#include "platform/shell.h"

namespace kestil {

// What the frames ask of the desktop around the program. The screen tests put their own in place,
// to turn the clock by hand and to start nothing.
struct Host {
    std::function<std::optional<MousePoll>()> poll_mouse = platform::poll_mouse;
    std::function<std::int64_t()> unix_millis = platform::unix_millis;
    std::function<Result<void>(std::string_view)> open = platform::open_with_default_handler;
    Download download = http_get;  // called by workers
    std::function<void()> play_beeps = kestil::play_beeps;
    std::function<Result<void>(const Path&)> play_sound_file = kestil::play_sound_file;
    std::function<Result<std::unique_ptr<BackgroundMusic>>(const Path&)> play_background_music =
        kestil::play_background_music;
    std::function<Result<void>(const platform::Command&)> start_program = platform::start_detached;
    std::function<std::vector<Path>()> running_programs = platform::running_programs;
    std::function<bool(std::uint32_t)> key_is_down = platform::key_is_down;
    std::function<bool(platform::KeyFilter, platform::MouseNote)> start_keyboard_hook =
        platform::start_keyboard_hook;
    std::function<std::optional<int>()> battery_percent = platform::battery_percent;

    std::int64_t unix_seconds() const { return unix_millis() / 1000; }
};

}  // namespace kestil
