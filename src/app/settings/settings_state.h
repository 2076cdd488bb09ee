/*
 * Keeps the Settings tab's unfinished input and last battery reading between frames.
 */
#pragma once

#include <string>

namespace kestil {

struct SettingsState {
    std::string new_pad_name;
    std::size_t hotkey_list_sel = 0;
    std::string add_path_text;
    std::size_t add_path_pad = 0;
    // Far enough back for the first frame to poll: 0 - (-60) is over 30.
    double battery_polled_at = -60;
    std::string battery_text;
};

}  // namespace kestil
