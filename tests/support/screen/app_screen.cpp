/*
 * Runs the real program against a host whose functions record what they were asked or fail on
 * demand. The constructor points the user's folders into the temporary home and fills in the host;
 * `start` then makes the app, and each later input runs frames that update it. Those frames use
 * the app without a check, so nothing may run them before `start` or after `exit`. Saved files are
 * read back from the same home once the app's writer has finished.
 */
#include "support/screen/app_screen.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "app/control_panel.h"
#include "core/store/store_json.h"
#include "platform/files.h"

namespace kestil {
namespace {

std::string in_data_folder(std::string_view name) {
    // Relative to the home, and under the same Documents that XDG_DOCUMENTS_DIR names.
    return "Documents/Kestil/" + std::string(name);
}

}  // namespace

AppScreen::AppScreen()
    : Screen(control_panel_options(), [this](gui::Context& frame) { update(*app, frame); }) {
    setenv("XDG_DOCUMENTS_DIR", (home / "Documents").text().c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (home / "Desktop").text().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "Roaming").text().c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "Local").text().c_str(), 1);

    host.poll_mouse = [this] { return std::optional(mouse); };
    // Follows the simulated time, not the real clock: at `now` 1.5 it gives 1'772'884'801'500.
    host.unix_millis = [this] { return unix_millis_at_start + std::llround(now * 1000); };
    host.open = [this](std::string_view target) -> Result<void> {
        // Recorded even when the open then fails, whereas music and programs are recorded only
        // when they succeed.
        opened.emplace_back(target);
        if (open_error) return Error{*open_error};
        return {};
    };
    host.download = [](std::string_view, std::size_t) -> Result<std::string> {
        return Error{"Could not connect: there is no network"};
    };
    host.play_beeps = [this] { played.emplace_back("beeps"); };
    host.play_sound_file = [this](const Path& path) -> Result<void> {
        // The real function is called for a missing file, so that a test sees its real error.
        if (platform::is_missing(path)) return play_sound_file(path);
        played.push_back(path.text());
        return {};
    };
    host.play_background_music =
        [this](const Path& path) -> Result<std::unique_ptr<BackgroundMusic>> {
        if (music_error) return Error{*music_error};
        played.push_back(path.text());
        return std::make_unique<BackgroundMusic>();
    };
    host.start_program = [this](const platform::Command& command) -> Result<void> {
        if (start_error) return Error{*start_error};
        started.push_back(command);
        return {};
    };
    // Whatever was started counts as running until the test takes it out of `started`.
    host.running_programs = [this] {
        std::vector<Path> programs;
        for (const platform::Command& command : started) programs.emplace_back(command.program);
        return programs;
    };
    // The mouse buttons are virtual keys too: 1 is the left one, 2 the right one.
    host.key_is_down = [this](std::uint32_t key) {
        return keys_down.contains(key) || (key == 1 && mouse.primary_down) ||
               (key == 2 && mouse.secondary_down);
    };
    // Nothing is installed in the system: the filter and the note are kept, and `change_key` and
    // the mouse functions of Screen call them.
    host.start_keyboard_hook = [this](platform::KeyFilter filter, platform::MouseNote on_mouse) {
        keyboard_hook = std::move(filter);
        mouse_hook = std::move(on_mouse);
        return true;
    };
    host.battery_percent = [] { return std::optional<int>(); };
}

std::vector<std::uint32_t> AppScreen::tap_keys(std::initializer_list<std::uint32_t> virtual_keys) {
    std::vector<std::uint32_t> passed;
    for (const std::uint32_t key : virtual_keys) {
        // The press alone decides whether a key passed; what the filter says of the release is
        // ignored.
        if (change_key(key, true)) passed.push_back(key);
        change_key(key, false);
    }
    return passed;
}

bool AppScreen::change_key(std::uint32_t virtual_key, bool down) {
    // The filter returns true to swallow a key. Without a filter each key passes.
    const bool passed = !keyboard_hook || !keyboard_hook(virtual_key, down);
    if (!down) {
        // A release is always taken out, even when swallowed, so no key stays down. A swallowed
        // press is not added, so polling does not see it.
        keys_down.erase(virtual_key);
    } else if (passed) {
        keys_down.insert(virtual_key);
    }
    settle();
    return passed;
}

void AppScreen::hotkey(std::uint32_t virtual_key) {
    // Sets these taps at least a second apart from any made before.
    advance(1);
    tap_keys({vk::LEFT_CTRL, vk::LEFT_CTRL, virtual_key});
}

// A delayed save still being written would make the data folder again once the home has gone.
AppScreen::~AppScreen() {
    if (app) app->store_writer.wait_until_written();
}

App& AppScreen::start() {
    // On a second start without `exit`, the new app is made before the old one is destroyed.
    app = new_app(host, context.waker());
    closed = false;
    settle();
    return *app;
}

App& AppScreen::start(const Store& store) {
    // Replaces any settings of an earlier run, and must come before the app is made.
    write_data("kestil.json", write_store_json(store));
    return start();
}

App& AppScreen::start_on(std::string_view tab_caption, const Store& store) {
    start(store);
    click(tab_caption);
    return *app;
}

void AppScreen::exit() {
    // The app must still exist while it handles its exit, so it is destroyed after that.
    on_exit(*app);
    app.reset();
}

Store AppScreen::quiet_store() {
    Store store;
    store.show_clock = false;
    store.auto_backup = false;
    return store;
}

Path AppScreen::write_data(std::string_view name, std::string_view bytes) const {
    return home.write(in_data_folder(name), bytes);
}

std::string AppScreen::read_data(std::string_view name) const {
    return home.read(in_data_folder(name));
}

bool AppScreen::has_data(std::string_view name) const {
    return home.has(in_data_folder(name));
}

Store AppScreen::saved_store() const {
    // Without this wait the file could still hold the settings from before a delayed save. After
    // `exit` there is no app to wait for.
    if (app) app->store_writer.wait_until_written();
    Result<Store> store = read_store_json(read_data("kestil.json"));
    if (!store) throw std::runtime_error(store.error());
    return std::move(*store);
}

bool AppScreen::logged(std::string_view message) const {
    // The stamp's length is measured on a fresh one, plus two characters between stamp and
    // message: a stamp of 8 characters puts the message at index 10. Shorter lines are passed
    // over, as substr would throw on them.
    const std::size_t stamp = log_timestamp().size() + 2;
    return std::any_of(app->log.lines.begin(), app->log.lines.end(), [&](std::string_view line) {
        return line.size() >= stamp && line.substr(stamp) == message;
    });
}

bool AppScreen::logged_part(std::string_view part) const {
    // Looks through the whole line, its time stamp included.
    return std::any_of(app->log.lines.begin(), app->log.lines.end(),
                       [&](std::string_view line) { return line.find(part) != line.npos; });
}

}  // namespace kestil
