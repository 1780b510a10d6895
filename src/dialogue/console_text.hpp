#pragma once

#include <array>
#include <cstddef>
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
    instantEnded,  // standard input ended where an instant was asked for
    inputFailed,   // standard input could not be read
    outputFailed,  // standard output could not be written
};

struct NumberRead {
    Flow flow;
    float value;  // meaningful only when flow is proceed
};

// Whether the standard streams pass every character through C stdio. Only
// the MinGW runtime needs it: it reads the console unreliably through a
// buffer of the streams' own. Everywhere else nothing of the program uses
// stdio, and unsynced streams read and write whole buffers at a time.
#if defined(__MINGW32__)
inline constexpr bool kStandardStreamsSyncedWithStdio = true;
#else
inline constexpr bool kStandardStreamsSyncedWithStdio = false;
#endif

// Applies kStandardStreamsSyncedWithStdio; to be called once, before the
// standard streams are first used.
void adoptStandardStreamSync();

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

// As much of a text as a message on standard error quotes.
inline constexpr std::size_t kQuotedBytes = 40;

// A text's first bytes as a message quotes them: plain ASCII, so that no
// byte typed can garble the line or the terminal.
struct QuotedText {
    std::array<char, kQuotedBytes> bytes;
    std::size_t length;
    bool cut;  // the text ran on past what is quoted

    [[nodiscard]] std::string_view text() const { return {bytes.data(), length}; }
};

// `runsOn` tells that the text went on beyond what was kept of it.
QuotedText quotedForMessage(std::string_view text, bool runsOn);

// One line on standard error, starting on a line of its own: the lead, the
// text quoted, and the tail; true while the stream holds.
bool writeQuoted(std::ostream& err, std::string_view lead, std::string_view text, std::string_view tail);

// Writes "\n" and the prompt, then reads one whitespace-delimited token. A
// token that is not wholly a number is named on standard error, costs the
// rest of its line, and the prompt is written again.
NumberRead promptForNumber(const Console& console, std::string_view prompt);

// Reads one answer character, blanks skipped; true only for "S" or "s".
// The end of input is not a yes. Any answer but s, S, n or N is told on
// standard error to count as no.
bool readYes(const Console& console);

// How the dialogue goes on after an answer that was not a yes: as after a
// no, unless standard input could not be read.
Flow flowAfterNo(const Console& console);

// Tells standard error why the dialogue stopped early; returns the exit status.
int reportEarlyStop(const Console& console, Flow flow);

}  // namespace quendravo
