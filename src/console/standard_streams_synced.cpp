#include <iostream>

#include "console/standard_streams.hpp"

namespace quendravo {

// The MinGW runtime reads the console unreliably through a buffer of the
// streams' own, so every character passes through C stdio.
StandardStreams adoptStandardStreams() {
    std::ios_base::sync_with_stdio(true);
    return StandardStreams{.in = std::cin, .out = std::cout, .err = std::cerr};
}

}  // namespace quendravo
