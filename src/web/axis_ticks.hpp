#pragma once

#include <vector>

namespace quendravo::web {

// The ticks of one axis of a curve: where they stand, in the axis's own
// unit, and the SI prefix their labels are written with.
struct AxisTicks {
    std::vector<float> ticks;
    // The labels are the ticks divided by ten to this power.
    int exponent;
    const char* prefix;
};

// The ticks from 0 to `end` (finite and not zero; below 0 they run down to
// it) at round steps, 1, 2 or 5 times a power of ten, about four intervals
// apart, with the SI prefix the largest of them reads best in.
AxisTicks axisTicks(float end);

}  // namespace quendravo::web
