#include "app/events/events_ui.h"

#include "app/events/alerts.h"
#include "app/events/choice_list.h"
#include "app/events/event_forms_ui.h"
#include "app/events/event_list.h"
#include "app/events/scheduler.h"
#include "app/events/timer_ui.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

using gui::Flow;

constexpr float LEFT_COLUMN_WIDTH = 610;
constexpr Vec2 LIST_SIZE{488, 123};
constexpr gui::Frame LIST_FRAME{
    .rounding = 6, .fill = gui::WHITE, .outline = gui::rgb(120, 120, 120)};
constexpr gui::ButtonOptions LIST_BUTTON{.min_size = {84, 26}};

void event_kind_tabs(EventsState& state, Ui& ui) {
    const auto tab = [&](EventKindTab kind, std::string_view caption) {
        if (selectable(ui, state.kind_tab == kind, caption).clicked) state.kind_tab = kind;
    };
    tab(EventKindTab::Reminder, "Reminder");
    tab(EventKindTab::Program, "Program Execution");
    tab(EventKindTab::Backups, "Backups");
}

void event_list_buttons(App& app, Ui& ui) {
    EventsState& state = app.events;
    ScheduledEvent* selected = selected_event(state);
    if (checkbox(ui, state.active_box, "Active").changed && selected != nullptr) {
        selected->active = state.active_box;
        save_events(app);
    }
    if (button(ui, "Run", LIST_BUTTON).clicked) {
        if (selected != nullptr) {
            run_event_now(app, *state.selected_event);
        } else {
            push_error_alert(app, "Nothing is selected to Run");
        }
    }
    if (button(ui, "New", LIST_BUTTON).clicked) clear_event_form(state, local_now(app));
    if (button(ui, "Delete", LIST_BUTTON).clicked) {
        if (selected != nullptr) {
            state.confirm_delete = true;
        } else {
            push_error_alert(app, "Please select an event to delete.");
        }
    }
}

void event_list_ui(App& app, Ui& ui) {
    EventsState& state = app.events;
    const std::optional<std::size_t> clicked_row = choice_list(
        ui, {"event list", LIST_SIZE, LIST_FRAME, state.events.size(), state.selected_event},
        [&](std::size_t i) { return event_summary_text(state.events[i]); });
    ui.column([&] { event_list_buttons(app, ui); });
    if (clicked_row) load_event_into_form(state, *clicked_row);
}

// Gives the top of the form's box.
float events_left_column(App& app, Ui& ui) {
    ui.row([&] { event_kind_tabs(app.events, ui); });
    const Rect form = ui.frame(EVENTS_BOX_FRAME, [&] { event_form_ui(app, ui); });
    ui.space(8);
    ui.group(Flow::right_top, [&] { event_list_ui(app, ui); });
    return form.min.y;
}

void events_tab_columns(App& app, Ui& ui) {
    float form_top = 0;
    ui.sized({LEFT_COLUMN_WIDTH, 0}, Flow::down, [&] { form_top = events_left_column(app, ui); });
    ui.space(6);
    ui.column([&] {
        ui.space(form_top - ui.available().min.y);
        timer_frame_ui(app, ui);
    });
}

void delete_event_dialog(App& app, Ui& ui) {
    label(ui, "Are you sure you want to delete the selected event?");
    ui.row([&] {
        const bool yes = button(ui, "Yes").clicked;
        const bool no = button(ui, "No").clicked;
        if (yes) delete_selected_event(app);
        if (yes || no) app.events.confirm_delete = false;
    });
}

}  // namespace

void events_tab_ui(App& app, Ui& ui) {
    // The columns have fixed sizes, which a floating Control Panel need not have room for.
    ui.scroll_area("events", {.sideways = true},
                   [&] { ui.group(Flow::right_top, [&] { events_tab_columns(app, ui); }); });
    if (app.events.confirm_delete) {
        dialog(ui, "Kestil - Delete Event", [&] { delete_event_dialog(app, ui); });
    }
}

}  // namespace kestil
