#pragma once

#include <cstdint>
#include <vector>

namespace kestil {

struct LogTabState {
    double last_shown = -100;
    bool jump_to_end = false;
    bool jumped = false;  // in the frame before

    // Lines are measured once, so that a frame lays out only those in view. A plugin's flood can
    // leave megabytes of long lines, more than one frame can lay out, so a line starts with a
    // guess; those in view, and as many others as a frame has time for, newest first, are then
    // measured. A line that fits in one row keeps its height at any wider width, so a new width
    // measures only longer ones.
    struct MeasuredLine {
        float one_row_width = 0;  // unwrapped
        float height = 0;         // at `measured_width`
        bool width_known = false;
        bool height_known = false;
    };
    std::vector<MeasuredLine> lines;
    std::uint64_t first_line = 0;  // the log's `dropped` count when they were measured
    float measured_width = 0;
    float measured_scale = 0;
};

}  // namespace kestil
