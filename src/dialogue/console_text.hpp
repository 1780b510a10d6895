#pragma once

#include <ostream>
#include <string_view>
#include <type_traits>

namespace quendravo {

// The streams one dialogue talks through.
struct Console {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// How a stretch of the dialogue ended.
enum class Flow {
    proceed,       // go on with the next step
    inputEnded,    // a value was needed and standard input had no more
    outputFailed,  // standard output could not be written
};

struct NumberRead {
    Flow flow;
    float value;  // meaningful only when flow is proceed
};

// Every insertion is flushed at once, so that each prompt is on screen
// before its read, and the input stream flushes the output before reading.
void adoptConsoleConventions(const Console& console);

// A number as the dialogue writes it: the stream's default format, except
// that a NaN is "nan" or "-nan" by its sign on every platform, as some C
// runtimes write every NaN as "nan".
struct WrittenNumber {
    float value;
};

std::ostream& operator<<(std::ostream& out, WrittenNumber number);

template <typename Piece>
auto asWritten(const Piece& piece) {
    if constexpr (std::is_same_v<Piece, float>) {
        return WrittenNumber{piece};
    } else {
        return std::string_view(piece);
    }
}

// Writes each piece with its own insertion; true while the output holds.
template <typename... Pieces>
bool writePieces(std::ostream& out, const Pieces&... pieces) {
    (out << ... << asWritten(pieces));
    return static_cast<bool>(out);
}

// Writes "\n" and the prompt, then reads one number. Text that is not a
// number costs the rest of its line and the prompt is written again.
NumberRead promptForNumber(const Console& console, std::string_view prompt);

// Reads one answer character, blanks skipped; true only for "S" or "s".
// The end of input is not a yes.
bool readYes(const Console& console);

// Tells standard error why the dialogue stopped early; returns the exit status.
int reportEarlyStop(const Console& console, Flow flow);

}  // namespace quendravo
