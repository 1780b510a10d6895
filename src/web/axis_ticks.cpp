#include "web/axis_ticks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace quendravo::web {

namespace {

// About this many intervals between the ticks of an axis.
constexpr double kTickIntervals = 4.0;

struct SiPrefix {
    int exponent;
    const char* symbol;
};

constexpr std::array kSiPrefixes{
    SiPrefix{-24, "y"}, SiPrefix{-21, "z"},     SiPrefix{-18, "a"}, SiPrefix{-15, "f"}, SiPrefix{-12, "p"},
    SiPrefix{-9, "n"},  SiPrefix{-6, "\u00b5"}, SiPrefix{-3, "m"},  SiPrefix{0, ""},    SiPrefix{3, "k"},
    SiPrefix{6, "M"},   SiPrefix{9, "G"},       SiPrefix{12, "T"},  SiPrefix{15, "P"},  SiPrefix{18, "E"},
    SiPrefix{21, "Z"},  SiPrefix{24, "Y"},
};

// The prefix that writes `value` with one to three digits before the point,
// within the prefixes there are.
SiPrefix prefixFor(const double value) {
    const int exponent = static_cast<int>(std::floor(std::log10(value) / 3.0)) * 3;
    // The last prefix not above the exponent; the smallest for anything below.
    const auto* const above = std::find_if(kSiPrefixes.begin(), kSiPrefixes.end(),
                                           [exponent](const SiPrefix& prefix) { return prefix.exponent > exponent; });
    return above == kSiPrefixes.begin() ? kSiPrefixes.front() : *std::prev(above);
}

// The round steps of an axis, 1, 2 or 5 times a power of ten, each taken
// while a rough step, in its decade, stays under `below`.
struct RoundStep {
    double below;
    // cppcheck-suppress unusedStructMember ; read through the iterator find_if returns
    double step;
};

constexpr std::array kRoundSteps{RoundStep{1.5, 1.0}, RoundStep{3.5, 2.0}, RoundStep{7.5, 5.0}};
constexpr double kTenfold = 10.0;
// So that a tick that falls on the end by rounding is kept.
constexpr double kTickSlack = 1e-6;

// A round step that cuts `end` into about kTickIntervals parts.
double roundStep(const double end) {
    const double rough = end / kTickIntervals;
    const double decade = std::pow(kTenfold, std::floor(std::log10(rough)));
    const double mantissa = rough / decade;
    const auto* const round = std::find_if(kRoundSteps.begin(), kRoundSteps.end(),
                                           [mantissa](const RoundStep& each) { return mantissa < each.below; });
    return (round == kRoundSteps.end() ? kTenfold : round->step) * decade;
}

}  // namespace

AxisTicks axisTicks(const float end) {
    const double size = std::fabs(static_cast<double>(end));
    const double step = roundStep(size);
    const int last = static_cast<int>(std::floor(size / step + kTickSlack));
    AxisTicks axis{};
    for (int i = 0; i <= last; ++i) {
        const double tick = i * step;
        // 0 - tick and not -tick, so that the first label is 0 and not -0.
        axis.ticks.push_back(static_cast<float>(end < 0.0F ? 0.0 - tick : tick));
    }
    const double farthest = std::fabs(static_cast<double>(axis.ticks.back()));
    const SiPrefix prefix = prefixFor(farthest > 0.0 ? farthest : size);
    axis.exponent = prefix.exponent;
    axis.prefix = prefix.symbol;
    return axis;
}

}  // namespace quendravo::web
