#pragma once

#include <iosfwd>

namespace quendravo {

// The standard streams as the program talks through them on this platform.
struct StandardStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Sets the standard streams up for the dialogue; to be called once, before
// anything is read or written.
StandardStreams adoptStandardStreams();

}  // namespace quendravo
