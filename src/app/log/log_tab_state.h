#pragma once

#include <cstdint>
#include <vector>

namespace kestil {

struct LogTabState {
    double last_shown = -100;
    bool jump_to_end = false;

    // Lines are measured once, so that a frame lays out only those in view. A line that fits in
    // one row keeps its height at any wider width, so a new width lays out only longer ones.
    struct MeasuredLine {
        float one_row_width = 0;  // unwrapped
        float one_row_height = 0;
        float height = 0;  // at `measured_width`
    };
    std::vector<MeasuredLine> lines;
    std::uint64_t first_line = 0;  // the log's `dropped` count when they were measured
    float measured_width = 0;
    float measured_scale = 0;
};

}  // namespace kestil
