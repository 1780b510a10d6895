#pragma once

#include <functional>
#include <iosfwd>

namespace quendravo {

// Tells a failed read of an input stream from its end where the stream
// itself cannot: one read through C stdio ends on a failure as on the end,
// and so does one through a buffer that reads another.
using ReadFailureCheck = std::function<bool()>;

// The streams one dialogue talks through: the program's standard streams as
// the platform sets them up, or those that the page and the tests hand it.
struct StandardStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    ReadFailureCheck inputSourceFailed;  // unset: the stream's bad state says it all
};

// How a stretch of the dialogue ended.
enum class Flow {
    proceed,       // go on with the next step
    inputEnded,    // a value was needed and standard input had no more
    instantEnded,  // standard input ended where an instant was asked for
    inputFailed,   // standard input could not be read
    outputFailed,  // standard output could not be written
};

// Every insertion is flushed at once, so that each prompt is on screen
// before its read, and the input stream flushes the output before reading.
void adoptDialogueConventions(const StandardStreams& streams);

// Whether reading the input failed, as opposed to reaching its end.
bool inputFailed(const StandardStreams& streams);

}  // namespace quendravo
