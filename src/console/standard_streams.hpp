#pragma once

#include <functional>
#include <iosfwd>

namespace quendravo {

// The standard streams as the program talks through them on this platform.
struct StandardStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // Tells a failed read of standard input from its end, whatever stream
    // buffer is put between the input stream's buffer and its reader.
    std::function<bool()> inputSourceFailed;
};

// Sets the standard streams up for the whole program and runs it on them;
// returns what it returns. Called once, before anything is read or written.
int runOnStandardStreams(const std::function<int(const StandardStreams&)>& program);

}  // namespace quendravo
