#pragma once

#include <chrono>
#include <cstddef>

namespace quendravo {

// One key press reaches the program as a burst: its first input and whatever
// follows with no pause between. An escape sequence, a character of several
// bytes, a mouse report and a paste all come that way, known or not, and the
// key wait reads and discards the whole burst, so that nothing of it is left
// for the next program. The same rule holds on every platform; only the input
// differs: bytes on a terminal, input records on a Windows console.
using BurstClock = std::chrono::steady_clock;

// A terminal sends a sequence in one go; a slow remote link spreads it a little.
inline constexpr std::chrono::milliseconds kBurstPause{100};
// Bounds that a terminal which never stops sending cannot pass.
inline constexpr std::chrono::milliseconds kLongestBurst{2000};
inline constexpr std::size_t kMostBurstInputs = 65536;

// How long to wait for the next input of a burst that began at start and has
// brought inputs so far; zero once the burst counts as over.
inline std::chrono::milliseconds burstTail(const BurstClock::time_point start, const std::size_t inputs) {
    const auto left = kLongestBurst - std::chrono::duration_cast<std::chrono::milliseconds>(BurstClock::now() - start);
    if (inputs >= kMostBurstInputs || left <= std::chrono::milliseconds::zero()) {
        return std::chrono::milliseconds::zero();
    }
    return left < kBurstPause ? left : kBurstPause;
}

}  // namespace quendravo
