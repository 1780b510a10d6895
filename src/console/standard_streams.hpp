#pragma once

#include <functional>
#include <iosfwd>

namespace quendravo {

// The standard streams as the program talks through them on this platform.
struct StandardStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // Where the input stream cannot tell a failed read from its end by its
    // own state, tells the two apart; otherwise unset.
    bool (*inputSourceFailed)();
};

// Sets the standard streams up for the whole program and runs it on them;
// returns what it returns. Called once, before anything is read or written.
int runOnStandardStreams(const std::function<int(const StandardStreams&)>& program);

}  // namespace quendravo
