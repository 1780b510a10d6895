#pragma once

#include <string_view>

#include "dialogue/console_streams.hpp"

namespace quendravo {

struct NumberRead {
    Flow flow;
    float value;  // meaningful only when flow is proceed
};

// Writes "\n" and the prompt, then reads one whitespace-delimited token. A
// token that is not wholly a number is named on standard error, costs the
// rest of its line, and the prompt is written again.
NumberRead promptForNumber(const Console& console, std::string_view prompt);

// Reads one answer character, blanks skipped; true only for "S" or "s".
// The end of input is not a yes.
bool readYes(const Console& console);

// How the dialogue goes on after an answer that was not a yes: as after a
// no, unless standard input could not be read.
Flow flowAfterNo(const Console& console);

// Tells standard error why the dialogue stopped early; returns the exit status.
int reportEarlyStop(const Console& console, Flow flow);

}  // namespace quendravo
