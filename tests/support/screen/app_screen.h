// The whole program on a `Screen`, in a throwaway home folder, with a desktop that only records.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "support/screen/screen.h"
#include "support/temp_folder.h"

namespace kestil {

class AppScreen : public Screen {
public:
    AppScreen();
    ~AppScreen();

    // Starts with what is in the data folder, or with these settings written there first.
    App& start();
    App& start(const Store& store);
    App& start_on(std::string_view tab_caption, const Store& store = quiet_store());
    void exit();

    // Presses and releases virtual keys in turn, for the hook and for polling; gives those that
    // reached the program in front.
    std::vector<std::uint32_t> tap_keys(std::initializer_list<std::uint32_t> virtual_keys);
    // One half of a tap; true when the key reached the program in front.
    bool change_key(std::uint32_t virtual_key, bool down);
    // Left Ctrl twice, then the key.
    void hotkey(std::uint32_t virtual_key);

    // The defaults, but without the clock and the automatic backups.
    static Store quiet_store();

    // Files of the data folder.
    Path write_data(std::string_view name, std::string_view bytes) const;
    std::string read_data(std::string_view name) const;
    bool has_data(std::string_view name) const;
    Store saved_store() const;

    // Whether a log line is this message, after its time stamp.
    bool logged(std::string_view message) const;
    bool logged_part(std::string_view part) const;

    // Holds Documents, Desktop, Roaming and Local.
    TempFolder home;
    // May be changed before `start`.
    Host host;
    // The system clock at UI time 0; the two run together.
    std::int64_t unix_millis_at_start = 1'772'884'800'000;  // 2026-03-07 12:00:00 UTC
    std::vector<std::string> opened;
    std::optional<std::string> open_error;
    // "beeps", or the path of music or of a sound. A sound that is missing fails as it really does.
    std::vector<std::string> played;
    std::optional<std::string> music_error;
    std::vector<platform::Command> started;
    std::optional<std::string> start_error;
    std::set<std::uint32_t> keys_down;
    platform::KeyFilter keyboard_hook;
    std::unique_ptr<App> app;
};

}  // namespace kestil
