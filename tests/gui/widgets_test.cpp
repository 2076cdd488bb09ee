/*
 * Drives widgets on a test screen: each test gives Page a function that draws the content, sends
 * it pointer and key input, and then looks at captured variables, rectangles, pixels or window
 * state. The function runs again whenever the window is drawn, so values that must last from frame
 * to frame live in the test and are captured by reference. Where the order of events or the number
 * of drawings matters, a test queues events or steps frames itself.
 */
#include "gui/widgets.h"

#include <gtest/gtest.h>

#include "support/screen/screen.h"

namespace kestil::gui {
namespace {

constexpr Modifiers CTRL{.ctrl = true};
constexpr Modifiers SHIFT{.shift = true};

// One window of 400 by 300 that shows `content`.
class Page : public Screen {
public:
    // The closure keeps its own copy of the content, since it is drawn long after the constructor
    // returns. Settling here lets a test look for widgets at once.
    explicit Page(const std::function<void(Ui&)>& content)
        : Screen(
              {.traits = {.title = "Page", .focus_when_shown = true}, .inner_size = Vec2{400, 300}},
              [content](Context& frame) { frame.draw_main_window(content); }) {
        settle();
    }
};

TEST(Input, ClicksAndKeysWithinOneFrameAreAllSeenInOrder) {
    int clicks = 0;
    std::string text;
    Page page([&](Ui& ui) {
        clicks += button(ui, "Add ##%s").clicked ? 1 : 0;
        text_field(ui, "field", text);
    });
    auto& events = page.main_window().events;
    for (const std::string_view target : {"Add ##%s", "Add ##%s", "field"}) {
        // The position found is on the screen, while the window's events count from its inner
        // corner.
        events.emplace_back(
            PointerMoved{page.find(target).center() - page.main_window().inner.min});
        events.emplace_back(ButtonChanged{Button::primary, true});
        events.emplace_back(ButtonChanged{Button::primary, false});
    }
    // Typing ab, stepping left and typing c gives "acb"; typing that was gathered apart from the
    // keys would give "abc" or "cab".
    events.insert(events.end(), {TypedText{"ab"}, KeyPressed{Key::left}, TypedText{"c"}});
    page.settle();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(text, "acb");
}

TEST(Input, TabReachesEnabledWidgetsAndSpacePressesThem) {
    bool first = false;
    bool second = false;
    Page page([&](Ui& ui) {
        checkbox(ui, first, "First", {.enabled = false});
        checkbox(ui, second, "Second");
    });
    // The click must not tick the disabled box, and Tab must pass over it, so that Space lands on
    // the second.
    page.click("First");
    page.key(Key::tab);
    page.key(Key::space);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

TEST(Windows, AnUnchangedFrameIsPresentedOnlyAfterAnExpose) {
    Page page([](Ui& ui) { ui.frame(GROUP_FRAME, [&] { ui.row([&] { label(ui, "Still"); }); }); });
    // Time passes but the picture stays the same, so the count remains at the one present from the
    // start.
    page.advance(1);
    EXPECT_EQ(page.main_window().presents, 1);
    page.main_window().exposed = true;
    page.frame();
    EXPECT_EQ(page.main_window().presents, 2);
}

TEST(Windows, ASecondWindowLivesWhileItIsShownAndFollowsTheZoom) {
    bool shown = true;
    Page page([&](Ui& ui) {
        const WindowOptions options{{.title = "Other"}, Vec2{600, 50}, Vec2{200, 100}};
        if (shown)
            ui.context().show_window("other", options, [](Ui& other) { label(other, "Hi"); });
    });
    EXPECT_EQ(page.window("Other")->outer().min, (Vec2{600, 50}));
    // At a zoom of 1.5 the inner size of 200 by 100 becomes 300 by 150.
    page.context.set_zoom(1.5F);
    EXPECT_EQ(page.window("Other")->inner.size(), (Vec2{300, 150}));
    // The window lasts only while frames go on showing it, so one frame without the call closes
    // it.
    shown = false;
    page.frame();
    EXPECT_EQ(page.window("Other"), nullptr);
}

// A window with a key keeps its picture until its key, input, the pointer, a stir or the clock says
// otherwise.
TEST(Windows, AKeyedWindowIsDrawnAgainOnlyWhenSomethingMayHaveChanged) {
    int drawn = 0;
    std::uint64_t key = 1;
    // Long enough that the window's own request does not come due while the other causes are
    // tried.
    double again_within = 10;
    Page page([&](Ui& ui) {
        button(ui, "Main");
        const WindowOptions options{{.title = "Other"}, Vec2{600, 50}, Vec2{200, 100}};
        ui.context().show_window(
            "other", options,
            [&](Ui& other) {
                ++drawn;
                label(other, "Kept");
                other.context().request_frame_within(again_within);
            },
            key);
    });
    MemoryWindow& other = *page.window("Other");
    // Counts the drawings during `act` and two frames after it.
    const auto drawn_by = [&](auto&& act) {
        page.advance(0.05);
        // Counted only after the step above, so that a drawing still due from the check before is
        // not put down to this one.
        const int before = drawn;
        act();
        page.frame();
        page.frame();
        return drawn - before;
    };

    EXPECT_EQ(drawn_by([] {}), 0);
    EXPECT_EQ(drawn_by([&] { key = 2; }), 1);
    // A stir draws the window in both frames that follow, a new key only in the first.
    EXPECT_EQ(drawn_by([&] { page.context.stir(); }), 2);
    // Input to the main window counts as well. The click may take frames of its own, so only a
    // lower bound is certain.
    EXPECT_GE(drawn_by([&] { page.click("Main"); }), 2);
    // A whole second brings one drawing, although the window asked for a frame only within 10.
    EXPECT_EQ(drawn_by([&] { page.advance(1); }), 1);
    // What it asks for while drawn comes due in it.
    again_within = 0.1;
    EXPECT_EQ(drawn_by([&] { key = 3; }), 1);
    // The drawing just before asked for a frame within 0.1. Of that, 0.05 passes ahead of the
    // count and the rest during it, so one drawing falls here.
    EXPECT_EQ(drawn_by([&] { page.advance(0.1); }), 1);
    again_within = 10;

    page.move_to(other.inner.center());
    // With the pointer over the window each frame draws it: one in the call and two after it.
    EXPECT_EQ(drawn_by([&] { page.frame(); }), 3);
    page.move_to({1500, 900});
    page.settle();

    // An expose puts up the kept picture again, so presents rises by one while the content is not
    // run at all.
    const int presents = other.presents;
    EXPECT_EQ(drawn_by([&] { other.exposed = true; }), 0);
    EXPECT_EQ(other.presents, presents + 1);
    EXPECT_TRUE(page.shows("Kept"));
}

TEST(Layout, RowsCentreWrapAndLineUpInGrids) {
    Rect tall, low, wrapped, first_cell, second_cell;
    Page page([&](Ui& ui) {
        ui.wrapping_row([&] {
            low = ui.allocate({100, 10});
            tall = ui.column([&] { ui.allocate({200, 50}); });
            // The 100 and 200 before it leave less than 150 of the page's 400, so this starts a
            // new row. It lies at 54: the 50 of the tall column and a gap of 4.
            wrapped = ui.allocate({150, 10});
        });
        ui.group(Flow::grid, [&] {
            ui.style().spacing = {20, 5};
            ui.allocate({30, 10});
            first_cell = ui.allocate({10, 10});
            ui.end_row();
            ui.allocate({70, 10});
            second_cell = ui.allocate({10, 10});
        });
    });
    EXPECT_EQ(low.center().y, tall.center().y);
    EXPECT_EQ(wrapped.min, (Vec2{0, 54}));
    // A grid column is as wide as its widest cell, here 70, so the next begins at 70 + 20 = 90.
    // The rows lie 10 + 5 = 15 apart.
    EXPECT_EQ(first_cell.min.x, 90);
    EXPECT_EQ(second_cell.min, (first_cell.min + Vec2{0, 15}));
}

TEST(ScrollArea, DrawsOnlyRowsInViewAndFollowsWheelAndBar) {
    Page page([](Ui& ui) {
        ui.scroll_area("list", {.height = 100}, [&] {
            visible_rows(ui, 10000, 22,
                         [&](std::size_t i) { selectable(ui, false, std::to_string(i)); });
        });
    });
    page.scroll_to("list", "20");
    // Row 0 was in view at the start; once the list has moved to row 20 it is no longer drawn.
    EXPECT_FALSE(page.shows("0"));
    const Rect area = page.find("list");
    // At row 20 of 10000 the thumb is still near the top, so a drag from 5 below the edge takes it
    // along, and ending past the bottom leads to the last row.
    page.drag({area.max.x - 5, area.min.y + 5}, {area.max.x - 5, area.max.y + 50});
    EXPECT_TRUE(page.shows("9999"));
}

// Four rows fit the area's height, but not once the sideways bar has taken its share: then the
// upright bar must show that there is more.
TEST(ScrollArea, ABarThatTakesRoomBringsTheOther) {
    Page page([](Ui& ui) {
        ui.style().spacing.y = 0;
        ui.scroll_area("list", {.height = 100, .sideways = true}, [&] {
            // Four rows of 24 make 96, which fits in 100 until the lower bar takes its share.
            // Their width of 600 is more than the page's 400, which brings that bar.
            for (int i = 0; i < 4; ++i)
                selectable(ui, false, std::to_string(i), {.min_size = {600, 24}});
        });
    });
    const Rect area = page.find("list");
    const float thumb_x = area.max.x - 6;
    // A thumb shows as a colour unlike that of the list beside it: 40 to the left of the upright
    // bar, 24 above the sideways one.
    EXPECT_NE(page.pixel({thumb_x, area.min.y + 20}), page.pixel({thumb_x - 40, area.min.y + 20}));
    EXPECT_NE(page.pixel({area.min.x + 20, area.max.y - 6}),
              page.pixel({area.min.x + 20, area.max.y - 30}));
}

TEST(ScrollArea, StaysWhereItIsWhileAFieldAboveItIsTypedInto) {
    std::string text;
    Page page([&](Ui& ui) {
        text_field(ui, "field", text);
        ui.scroll_area("list", {.height = 100}, [&] {
            for (int i = 0; i < 50; ++i) label(ui, std::to_string(i));
        });
    });
    page.scroll_to("list", "49");
    page.fill("field", "a");
    // Row 49 is the last, so a jump back to the top would take it out of view.
    EXPECT_TRUE(page.shows("49"));
}

TEST(Popups, MenusAndListsChooseOnceAndCloseWithoutClickingThrough) {
    std::vector<std::string> chosen;
    Page page([&](Ui& ui) {
        drop_down(ui, "list", "Now", 100, [&] {
            if (selectable(ui, false, "Row").clicked) chosen.emplace_back("row");
        });
        ui.space(150);
        const Response target = button(ui, "Target", {.tooltip = "Hover text"});
        if (target.clicked) chosen.emplace_back("target");
        context_menu(ui, target, [&] {
            submenu(ui, "More", [&] {
                if (menu_entry(ui, "Deep")) chosen.emplace_back("deep");
            });
        });
    });
    page.click("list");
    // The list is still open, so this click only closes it and must not press the button beneath.
    page.click("Target");
    EXPECT_FALSE(page.shows("Row"));
    page.click("list");
    page.click("Row");
    page.hover("Target");
    EXPECT_TRUE(page.shows("Hover text"));
    page.right_click("Target");
    page.hover("More");
    page.click("Deep");
    // There is no "target", so neither the click that closed the list nor those within the list
    // and menu reached the button.
    EXPECT_EQ(chosen, (std::vector<std::string>{"row", "deep"}));
    EXPECT_FALSE(page.shows("More") || page.shows("Row"));
}

TEST(TextField, SelectsCopiesPastesAndUndoesByCharacters) {
    std::string text;
    Page page([&](Ui& ui) { text_field(ui, "field", text, {.rows = 4}); });
    page.click("field");
    page.type("zoë 😀 ");
    // The e and the nd join into one undo step, so undoing later goes from "zoë 😀 end" straight to
    // "zoë 😀 ".
    page.type("e");
    page.type("nd");
    page.key(Key::left, {.ctrl = true, .shift = true});
    page.key(Key::x, CTRL);
    EXPECT_EQ(page.display.clipboard, "end");
    page.key(Key::backspace);
    // The first backspace took the blank; this one takes the whole emoji, which is four bytes of
    // UTF-8.
    page.key(Key::backspace);
    // The paste drops the carriage return and gives "zoë a\nb".
    page.display.clipboard = "a\r\nb";
    page.key(Key::v, CTRL);
    // The caret stands behind the b, one letter into its row. Going up selects back to one letter
    // into the first row, so deleting leaves just the z.
    page.key(Key::up, SHIFT);
    page.key(Key::del);
    EXPECT_EQ(text, "z");

    for (const std::string_view before :
         {"zoë a\nb", "zoë ", "zoë 😀", "zoë 😀 ", "zoë 😀 end", "zoë 😀 "}) {
        page.key(Key::z, CTRL);
        EXPECT_EQ(text, before);
    }
    page.key(Key::y, CTRL);
    EXPECT_EQ(text, "zoë 😀 end");

    text = "x";
    page.key(Key::z, CTRL);
    EXPECT_EQ(text, "x") << "history of another text must not be applied";
}

TEST(Numbers, StayOnTheirStepsAndInsideAnyRange) {
    int hour = 5;
    double huge = 0;
    Page page([&](Ui& ui) {
        number_field(ui, "hour", hour, {.min = 1, .max = 12, .speed = 0.1});
        // The distance between these ends, 2e308, is more than a double can hold, so a plain max -
        // min would be infinite.
        slider(ui, "huge", huge, {.min = -1e308, .max = 1e308});
    });
    const Vec2 field = page.find("hour").center();
    page.drag(field, field + Vec2{30, 0});
    // 30 across at a speed of 0.1 adds 3 to the 5.
    EXPECT_EQ(hour, 8);
    page.click("hour");
    page.type("99");
    // 99 is beyond the range and is held to its upper end.
    EXPECT_EQ(hour, 12);
    const Vec2 track = page.find("huge").center();
    page.drag(track, track + Vec2{200, 0});
    EXPECT_EQ(huge, 1e308);
}

}  // namespace
}  // namespace kestil::gui
