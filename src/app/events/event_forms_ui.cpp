#include "app/events/event_forms_ui.h"

#include <fmt/core.h>

#include "app/events/alerts.h"
#include "app/events/browse.h"
#include "app/events/choice_list.h"
#include "app/events/event_list.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

using gui::Flow;

constexpr Vec2 FORM_SIZE{586, 235};
constexpr Vec2 FORM_SPACING{10, 10};
constexpr Vec2 FIELD_LABEL_SIZE{86, 20};
constexpr float SCHEDULE_GAP = 40;
constexpr Vec2 PROFILES_SIZE{280, 120};
constexpr gui::Frame PROFILES_FRAME{.rounding = 6, .outline = gui::rgb(150, 150, 150)};

void field_label(Ui& ui, std::string_view text) {
    const Rect box = ui.allocate(FIELD_LABEL_SIZE);
    ui.painter().text({box.min.x, box.center().y}, text, {}, gui::MIDDLE_LEFT);
}

void frequency_choice(Ui& ui, std::optional<std::size_t>& freq, std::size_t offered) {
    ui.column([&] {
        for (std::size_t i = 0; i < offered; ++i) {
            if (radio(ui, freq == i, FREQUENCIES[i]).clicked) freq = i;
        }
    });
}

void event_time_picker(Ui& ui, FormTime& time) {
    const auto two_digits = [](double minute) { return fmt::format("{:02.0f}", minute); };
    ui.row([&] {
        label(ui, "What Time:");
        number_field(ui, "hour", time.hour, {.min = 1, .max = 12, .speed = 0.1});
        label(ui, ":");
        number_field(ui, "minute", time.minute, {.max = 59, .speed = 0.2, .format = two_digits});
        drop_down(ui, "half of the day", time.pm ? "PM" : "AM", 52, [&] {
            if (selectable(ui, !time.pm, "AM").clicked) time.pm = false;
            if (selectable(ui, time.pm, "PM").clicked) time.pm = true;
        });
    });
}

void repeat_period_combo(Ui& ui, std::size_t& period) {
    label(ui, "Repeat Every");
    drop_down(ui, "period", repeat_period(period).label, 110, [&] {
        for (std::size_t i = 0; i < REPEAT_PERIODS.size(); ++i) {
            if (selectable(ui, period == i, REPEAT_PERIODS[i].label).clicked) period = i;
        }
    });
}

void repeater_hours_row(EventsState& form, Ui& ui) {
    const gui::NumberOptions hours{.max = LAST_HOUR, .speed = 0.1};
    label(ui, "Between");
    number_field(ui, "start hour", form.reminder_start_hour, hours);
    label(ui, "and");
    number_field(ui, "end hour", form.reminder_end_hour, hours);
}

void alert_duration_field(EventsState& form, Ui& ui) {
    label(ui, "Alert Duration:");
    const gui::NumberOptions seconds{.max = LONGEST_ALERT_SECONDS, .speed = 0.2};
    if (number_field(ui, "duration", form.reminder_duration, seconds).changed)
        form.reminder_duration_kept.reset();
}

void reminder_timing(EventsState& form, Ui& ui) {
    if (form.reminder_freq == REPEATER_CHOICE) {
        ui.row([&] { repeat_period_combo(ui, form.reminder_period); });
        ui.row([&] { repeater_hours_row(form, ui); });
    } else {
        event_time_picker(ui, form.reminder_time);
    }
    ui.row([&] { alert_duration_field(form, ui); });
}

void save_button(App& app, Ui& ui, std::string_view caption) {
    if (!button(ui, caption).clicked) return;
    if (const Result<void> saved = save_event_form(app, local_now(app)); !saved) {
        push_error_alert(app, saved.error());
    }
}

void reminder_form(App& app, Ui& ui) {
    EventsState& form = app.events;
    ui.row([&] {
        field_label(ui, "Message:");
        text_field(ui, "message", form.reminder_message, {.width = 460});
    });
    ui.row([&] {
        field_label(ui, "Play Sound File:");
        text_field(ui, "sound file", form.reminder_sound, {.width = 370});
        browse_button(app, ui, BrowseTarget::ReminderSound);
    });
    ui.group(Flow::right_top, [&] {
        frequency_choice(ui, form.reminder_freq, FREQUENCIES.size());
        ui.space(SCHEDULE_GAP);
        ui.column([&] { reminder_timing(form, ui); });
    });
    save_button(app, ui, "Save Reminder");
}

void program_form(App& app, Ui& ui) {
    EventsState& form = app.events;
    ui.row([&] {
        text_field(ui, "command line", form.program_command, {.width = 470});
        browse_button(app, ui, BrowseTarget::ProgramCommand);
    });
    ui.group(Flow::right_top, [&] {
        frequency_choice(ui, form.program_freq, REPEATER_CHOICE);
        ui.space(SCHEDULE_GAP);
        event_time_picker(ui, form.program_time);
    });
    save_button(app, ui, "Save Program");
}

void backups_form(App& app, Ui& ui) {
    EventsState& form = app.events;
    label(ui, "Backup Profiles");
    ui.group(Flow::right_top, [&] {
        const ChoiceList profiles{"profiles", PROFILES_SIZE, PROFILES_FRAME,
                                  form.profile_names.size(), form.backup_profile_choice};
        const auto name = [&](std::size_t i) { return form.profile_names[i]; };
        if (const auto clicked = choice_list(ui, profiles, name))
            form.backup_profile_choice = clicked;
        ui.column([&] {
            frequency_choice(ui, form.backup_freq, REPEATER_CHOICE);
            event_time_picker(ui, form.backup_time);
        });
    });
    save_button(app, ui, "Save Backup");
}

void shown_form(App& app, Ui& ui) {
    ui.style().spacing = FORM_SPACING;
    switch (app.events.kind_tab) {
        case EventKindTab::Reminder: reminder_form(app, ui); break;
        case EventKindTab::Program: program_form(app, ui); break;
        case EventKindTab::Backups: backups_form(app, ui); break;
    }
}

}  // namespace

void event_form_ui(App& app, Ui& ui) {
    ui.scope(gui::Id("form").with(static_cast<std::uint64_t>(app.events.kind_tab)),
             [&] { ui.sized(FORM_SIZE, Flow::down, [&] { shown_form(app, ui); }); });
}

}  // namespace kestil
