#include "app/events/browse.h"

#include "core/events/schedule.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr gui::FileFilter SOUND_FILES{"Sound Files", "mp3;wav;ogg"};
constexpr gui::FileFilter EXECUTABLE_FILES{"Executable Files", "exe"};

}  // namespace

void browse_button(App& app, Ui& ui, BrowseTarget target) {
    EventsState& state = app.events;
    if (!button(ui, "Browse").clicked || !state.browse_rx.is_finished()) return;
    state.browse_target = target;
    state.browse_rx = ui.context().display().choose_file(
        target == BrowseTarget::ProgramCommand ? EXECUTABLE_FILES : SOUND_FILES);
}

void collect_browsed_file(App& app) {
    EventsState& state = app.events;
    const std::optional<Result<std::string>> answer = state.browse_rx.try_receive();
    if (!answer) return;
    if (!*answer) {
        log_push(app.log, fmt::format("Could not open the file dialog: {}", answer->error()));
        return;
    }
    const std::string& path = **answer;
    app.unlogged_change = true;
    switch (state.browse_target) {
        case BrowseTarget::ReminderSound: state.reminder_sound = path; break;
        case BrowseTarget::ProgramCommand: state.program_command = command_line_for(path); break;
        case BrowseTarget::TimerSound: state.timer.sound = path; break;
    }
}

}  // namespace kestil
