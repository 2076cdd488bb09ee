#pragma once

#include <benchmark/benchmark.h>

#include "support/screen/screen.h"

namespace kestil {

// Times the building of one frame of whatever the screen shows, without drawing it.
inline void measure_frames(benchmark::State& state, Screen& screen) {
    screen.settle();
    screen.display.keeps_captions = false;
    for ([[maybe_unused]] auto iteration : state) screen.frame();
}

}  // namespace kestil
