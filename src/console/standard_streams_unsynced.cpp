#include <iostream>

#include "console/standard_streams.hpp"

namespace quendravo {

// Nothing of the program uses C stdio, and unsynced streams read and write
// whole buffers at a time.
StandardStreams adoptStandardStreams() {
    std::ios_base::sync_with_stdio(false);
    return StandardStreams{.in = std::cin, .out = std::cout, .err = std::cerr};
}

}  // namespace quendravo
