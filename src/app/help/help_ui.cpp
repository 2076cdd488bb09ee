/*
 * Draws the help as two scrolling columns, a contents list and the page, both from the blocks in
 * `app.help.help_blocks`. The blocks come from the user's help.md or, failing that, from the
 * built-in text, and stay until Reload drops them. A click on a contents link leaves a section
 * number in `help_scroll_target`, which help_section uses up while the page is drawn. The columns
 * count sections separately, so both have to count the same blocks.
 */
#include "app/help/help_ui.h"

#include <fmt/core.h>

#include "app/assets.h"
#include "app/window_routines.h"
#include "core/store/store_file.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr float CONTENTS_WIDTH = 170;
constexpr float WIDEST_PAGE = 760;
constexpr float LOGO_WIDTH = 340;
constexpr gui::TextStyle BODY_TEXT{.size = 15, .color = gui::rgb(55, 55, 60)};
constexpr gui::TextStyle NOTE_TEXT{.size = 14.5F, .color = gui::rgb(90, 70, 10)};
constexpr gui::Color CODE_BACKGROUND = gui::rgb(226, 228, 235);
constexpr gui::Color SECTION_RULE = gui::rgb(190, 205, 225);
constexpr gui::Color SUB_HEADING_COLOR = gui::rgb(30, 70, 120);
constexpr gui::Frame NOTE_FRAME{.margin = gui::Margin::all(8),
                                .rounding = 4,
                                .fill = gui::rgb(255, 246, 214),
                                .outline = gui::rgb(230, 200, 110)};

Path help_path() {
    return data_dir() / "help.md";
}

std::vector<HelpBlock> load_help(App& app) {
    const Path file = help_path();
    // A file that can't be read gives way to the built-in text with no log line from here; only
    // the use of the user's own file is logged.
    auto own = read_help_file(file);
    if (!own) return parse_help_md(assets::help_text());
    log_push(app.log, fmt::format("Help: using {}", file));
    // `*own` is not a plain local name, so without the move the blocks would be copied.
    return std::move(*own);
}

void edit_help_text(App& app) {
    const Path file = help_path();
    const Result<bool> created = create_help_file(file, assets::help_text());
    if (!created) {
        log_push(app.log, fmt::format("Help: could not create {}: {}", file, created.error()));
        return;
    }
    // False means that nothing was created; the file is opened either way.
    if (*created) log_push(app.log, fmt::format("Help: created {} from the built-in text", file));
    open_or_log(app, file.text(), fmt::format("Help: could not open {}", file));
}

gui::RichText help_inline_markup(std::string_view text, const gui::TextStyle& base) {
    gui::RichText marked;
    for (const HelpSpan& span : help_spans(text)) {
        gui::TextStyle style = base;
        if (span.bold) style.color = gui::BLACK;
        // Code decides the font and size even in a bold span, which then adds only the black: from
        // 15 points, code gets 14 and bold 15.5.
        if (span.code) {
            style.family = gui::Family::monospace;
            style.size -= 1;
            style.background = CODE_BACKGROUND;
        } else if (span.bold) {
            style.size += 0.5F;
        }
        marked.append(span.text, style);
    }
    return marked;
}

// True when Reload was pressed.
bool help_contents_column(App& app, Ui& ui) {
    ui.space(8);
    label(ui, "Contents", gui::strong(15));
    std::size_t section = 0;
    for (const HelpBlock& block : *app.help.help_blocks) {
        if (block.kind != HelpBlockKind::Section) continue;
        // The contents are drawn before the page, so the page can scroll in this same frame.
        if (link(ui, block.text).clicked) app.help.help_scroll_target = section;
        ++section;
    }
    ui.space(12);
    constexpr std::string_view HOVER =
        "Opens help.md in Documents\\Kestil. Press Reload afterwards.";
    if (button(ui, "Edit Help Text", {.tooltip = HOVER}).clicked) edit_help_text(app);
    // Handed up instead of acted on, as the page still has to be drawn from the blocks.
    return button(ui, "Reload").clicked;
}

void help_title(App& app, Ui& ui, std::string_view text) {
    ui.space(4);
    if (const gui::Texture& logo = brand_logo(app.brand)) {
        // Keeps the logo's proportions: 800 by 200 pixels gives 0.25, so at 340 points wide it is
        // 85 high.
        const float shape = static_cast<float>(logo->height) / static_cast<float>(logo->width);
        image(ui, logo, Vec2{1, shape} * std::min(LOGO_WIDTH, ui.wrap_width()));
    }
    label(ui, text, gui::strong(30, gui::ACCENT));
}

void help_section(App& app, Ui& ui, std::string_view text, std::size_t section) {
    ui.space(14);
    const Rect heading = label(ui, text, gui::strong(22, gui::ACCENT)).rect;
    // An empty target equals no section. Clearing it after the one scroll leaves the user free to
    // scroll away.
    if (app.help.help_scroll_target == section) {
        ui.scroll_to_top(heading);
        app.help.help_scroll_target.reset();
    }
    const float y = heading.max.y + 2;
    ui.painter().line({heading.min.x, y}, {heading.max.x, y}, {SECTION_RULE});
    ui.space(4);
}

void help_bullet_row(Ui& ui, std::string_view text) {
    ui.group(gui::Flow::right_top, [&] {
        ui.space(14);
        label(ui, "\u2022", {.size = BODY_TEXT.size, .color = gui::ACCENT});
        ui.column([&] { label(ui, help_inline_markup(text, BODY_TEXT)); });
    });
}

void help_note_text(Ui& ui, std::string_view text) {
    ui.frame(NOTE_FRAME, [&] {
        ui.claim_width();
        label(ui, help_inline_markup(text, NOTE_TEXT));
    });
}

void render_help_blocks(App& app, Ui& ui) {
    ui.style().spacing.y = 6;
    std::size_t section = 0;
    // The binding needs HelpBlock to have just these two members, in this order.
    for (const auto& [kind, text] : *app.help.help_blocks) {
        switch (kind) {
            case HelpBlockKind::Title: help_title(app, ui, text); break;
            // `section` grows only here, in step with the count in help_contents_column.
            case HelpBlockKind::Section: help_section(app, ui, text, section++); break;
            case HelpBlockKind::SubHeading:
                ui.space(6);
                label(ui, text, gui::strong(17, SUB_HEADING_COLOR));
                break;
            case HelpBlockKind::Bullet: help_bullet_row(ui, text); break;
            case HelpBlockKind::Note: help_note_text(ui, text); break;
            case HelpBlockKind::Paragraph: label(ui, help_inline_markup(text, BODY_TEXT)); break;
        }
    }
    ui.space(30);
}

void help_body_column(App& app, Ui& ui) {
    ui.column(std::min(ui.available().width(), WIDEST_PAGE), [&] { render_help_blocks(app, ui); });
}

}  // namespace

void help_tab_ui(App& app, Ui& ui) {
    if (!app.help.help_blocks) app.help.help_blocks = load_help(app);
    bool reload = false;
    ui.group(gui::Flow::right_top, [&] {
        // It scrolls too, or a page of many sections would push its buttons out of reach.
        ui.scroll_area("help contents", {.width = CONTENTS_WIDTH},
                       [&] { reload = help_contents_column(app, ui); });
        separator(ui);
        ui.scroll_area("help page", {}, [&] { help_body_column(app, ui); });
    });
    // Comes last, since both columns read the blocks through the optional; the next call finds it
    // empty and loads the text anew.
    if (reload) app.help.help_blocks.reset();
}

}  // namespace kestil
