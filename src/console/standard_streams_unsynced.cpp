#include <cstdio>
#include <iostream>

#include "console/standard_streams.hpp"

namespace quendravo {

namespace {

// The C++ library of the web build reads standard input through C stdio even
// unsynced, and a failed read ends the C++ stream as its end would; the C
// stream's error flag is then the only sign of the difference.
bool standardInputFailed() { return std::ferror(stdin) != 0; }

}  // namespace

// Nothing of the program uses C stdio, and unsynced streams read and write
// whole buffers at a time.
int runOnStandardStreams(const std::function<int(const StandardStreams&)>& program) {
    std::ios_base::sync_with_stdio(false);
    return program(
        StandardStreams{.in = std::cin, .out = std::cout, .err = std::cerr, .inputSourceFailed = standardInputFailed});
}

}  // namespace quendravo
