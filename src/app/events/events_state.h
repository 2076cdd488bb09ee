#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestil {

struct AlertPopup {
    std::uint64_t id = 0;
    std::string title;
    std::string text;
    std::optional<double> close_at;  // on the UI clock
    bool shown = false;
};

struct EventsState {
    std::vector<AlertPopup> alerts;
    std::uint64_t last_alert_id = 0;
};

}  // namespace kestil
