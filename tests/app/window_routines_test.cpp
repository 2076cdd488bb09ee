#include "app/window_routines.h"

#include <gtest/gtest.h>

#include "gui/ui.h"
#include "support/screen/screen.h"

namespace kestil {
namespace {

// A window of 400 by 300 that is wholly or partly off its monitor, or the one beside it, is
// brought back by as little as it takes; one larger than the monitor keeps its top-left corner on.
TEST(WindowRoutines, AWindowIsKeptOnTheMonitorItIsOnOrTheNearest) {
    const struct {
        Vec2 corner;
        Vec2 size;
        Vec2 kept;
    } cases[] = {
        {{300, 200}, {400, 300}, {300, 200}},    {{1700, 100}, {400, 300}, {1520, 100}},
        {{-50, -20}, {400, 300}, {0, 0}},        {{100, 900}, {400, 300}, {100, 780}},
        {{2500, 1500}, {400, 300}, {1520, 780}}, {{-10, 50}, {2000, 1200}, {0, 0}},
        {{-100, 900}, {400, 300}, {-400, 780}},  {{-2200, -5}, {400, 300}, {-1920, 0}},
    };
    std::vector<Vec2> kept;
    Screen screen({.traits = {.title = "Routines"}, .inner_size = Vec2{400, 300}},
                  [&](gui::Context& frame) {
                      frame.draw_main_window([&](gui::Ui& ui) {
                          kept.clear();
                          for (const auto& c : cases)
                              kept.push_back(on_its_monitor(ui.window(), c.corner, c.size));
                      });
                  });
    screen.settle();
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(kept.at(i), cases[i].kept) << i;

    screen.display.left_monitor_scale = 1;
    screen.main_window().inner = Rect::at({-600, 500}, {400, 300});
    screen.settle();
    for (std::size_t i = 6; i < std::size(cases); ++i) EXPECT_EQ(kept.at(i), cases[i].kept) << i;
}

}  // namespace
}  // namespace kestil
