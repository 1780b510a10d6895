#include <cstdio>
#include <iostream>

#include "console/standard_streams.hpp"

namespace quendravo {

namespace {

// A failed read through C stdio ends the C++ stream as its end would; the C
// stream's error flag is then the only sign of the difference.
bool standardInputFailed() { return std::ferror(stdin) != 0; }

}  // namespace

// The MinGW runtime reads the console unreliably through a buffer of the
// streams' own, so every character passes through C stdio.
int runOnStandardStreams(const std::function<int(const StandardStreams&)>& program) {
    std::ios_base::sync_with_stdio(true);
    return program(
        StandardStreams{.in = std::cin, .out = std::cout, .err = std::cerr, .inputSourceFailed = standardInputFailed});
}

}  // namespace quendravo
