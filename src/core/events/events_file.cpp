#include "core/events/events_file.h"

#include <algorithm>
#include <array>

#include "base/ini.h"
#include "core/backup/profiles.h"
#include "platform/files.h"

namespace kestil {
namespace {

constexpr std::array<std::string_view, 11> KEYS{"msg", "time",   "freq",  "type",   "prog",  "snd",
                                                "dur", "rptper", "perst", "perend", "active"};
constexpr std::string_view WRITTEN_TIME = "%-m/%-d/%Y %-I:%M:%S %p";
constexpr std::string_view READ_TIMES[] = {"%m/%d/%Y %I:%M:%S %p", "%m/%d/%Y %H:%M:%S",
                                           "%Y-%m-%d %H:%M:%S", "%m/%d/%Y %I:%M %p"};

std::string flatten_line_breaks(std::string text) {
    std::ranges::replace_if(
        text, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::string event_field_text(const IniSection& section, std::string_view key, std::size_t index) {
    const auto found = section.find(fmt::format("{}{}", key, index));
    return found == section.end() ? std::string() : found->second;
}

int event_field_int(const IniSection& section, std::string_view key, std::size_t index) {
    return ini_number<int>(event_field_text(section, key, index)).value_or(0);
}

std::optional<DateTime> read_event_time(std::string_view text) {
    for (const std::string_view pattern : READ_TIMES) {
        if (const auto time = parse_time(trim(text), pattern)) return time;
    }
    return std::nullopt;
}

std::optional<ScheduledEvent> read_event(const IniSection& section, std::size_t index) {
    const auto text = [&](std::string_view key) { return event_field_text(section, key, index); };
    const auto number = [&](std::string_view key) { return event_field_int(section, key, index); };
    const std::optional<DateTime> time = read_event_time(text("time"));
    if (!time) return std::nullopt;
    constexpr int LAST_PERIOD = REPEAT_PERIODS.size() - 1;
    return ScheduledEvent{
        .msg = text("msg"),
        .time = *time,
        .freq = text("freq"),
        .type = text("type"),
        .prog = text("prog"),
        .snd = text("snd"),
        .dur = std::max(number("dur"), 0),
        .rptper = static_cast<std::size_t>(std::clamp(number("rptper"), 0, LAST_PERIOD)),
        .perst = std::clamp(number("perst"), 0, LAST_HOUR),
        .perend = std::clamp(number("perend"), 0, LAST_HOUR),
        .active = number("active") != 0};
}

bool has_events_from(const IniSection& section, std::size_t first) {
    return std::ranges::any_of(section, [&](const auto& entry) {
        const std::string_view key = entry.first;
        const std::size_t digits = key.find_last_not_of("0123456789") + 1;
        return digits < key.size() && std::ranges::count(KEYS, key.substr(0, digits)) > 0 &&
               ini_number<std::size_t>(key.substr(digits)).value_or(first) >= first;
    });
}

}  // namespace

LoadedEvents read_events_text(std::string_view bytes) {
    const IniSection section = read_ini_section(bytes, "events");
    LoadedEvents loaded;
    while (auto event = read_event(section, loaded.events.size())) {
        loaded.events.push_back(std::move(*event));
    }
    if (has_events_from(section, loaded.events.size())) {
        loaded.problem = fmt::format(
            "time{} is missing or is not a date and time, so the rest of events.dat was not read",
            loaded.events.size());
    } else if (section.empty() && bytes.find('=') != bytes.npos) {
        // As after an editor has saved the file as UTF-16.
        loaded.problem = "the entries of events.dat are not under a readable [Events] header";
    }
    return loaded;
}

std::string write_events_text(const std::vector<ScheduledEvent>& events) {
    std::string text = "[Events]\r\n";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ScheduledEvent& event = events[i];
        const std::array<std::string, KEYS.size()> values{flatten_line_breaks(event.msg),
                                                          format_time(event.time, WRITTEN_TIME),
                                                          event.freq,
                                                          event.type,
                                                          flatten_line_breaks(event.prog),
                                                          flatten_line_breaks(event.snd),
                                                          std::to_string(event.dur),
                                                          std::to_string(event.rptper),
                                                          std::to_string(event.perst),
                                                          std::to_string(event.perend),
                                                          event.active ? "1" : "0"};
        for (std::size_t key = 0; key < KEYS.size(); ++key) {
            text += fmt::format("{}{}={}\r\n", KEYS[key], i, values[key]);
        }
    }
    return text;
}

Path events_file_path(const Path& folder) {
    return folder / EVENTS_FILE_NAME;
}

LoadedEvents read_events_file(const Path& folder) {
    const Path path = events_file_path(folder);
    const Result<std::string> bytes = platform::read_file(path);
    if (bytes) return read_events_text(*bytes);
    if (platform::is_missing(path)) return {};
    return {.problem = bytes.error()};
}

Result<void> write_events_file(const std::vector<ScheduledEvent>& events, const Path& folder) {
    return write_in_profiles_folder(folder, EVENTS_FILE_NAME, write_events_text(events));
}

Result<void> back_up_events_file(const Path& folder) {
    const Path path = events_file_path(folder);
    if (platform::is_missing(path)) return {};
    return platform::copy_file(path, folder.parent() / "events.dat.bak");
}

}  // namespace kestil
