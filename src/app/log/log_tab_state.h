#pragma once

#include <cstdint>
#include <vector>

namespace kestil {

struct LogTabState {
    double last_shown = -100;
    bool jump_to_end = false;

    // Lines are measured once, so that a frame lays out only those in view.
    std::vector<float> line_heights;
    std::uint64_t first_line = 0;  // the log's `dropped` count when they were measured
    float measured_width = 0;
    float measured_scale = 0;
};

}  // namespace kestil
