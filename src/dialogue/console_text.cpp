#include "dialogue/console_text.hpp"

#include <cmath>
#include <istream>
#include <limits>

#include "dialogue/texts.hpp"

namespace quendravo {

namespace {

constexpr int kEarlyStopStatus = 1;

void discardRestOfLine(std::istream& in) {
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const WrittenNumber number) {
    if (std::isnan(number.value)) {
        return out << (std::signbit(number.value) ? "-nan" : "nan");
    }
    return out << number.value;
}

void adoptConsoleConventions(const Console& console) {
    console.out << std::unitbuf;
    console.in.tie(&console.out);
}

NumberRead promptForNumber(const Console& console, const std::string_view prompt) {
    for (;;) {
        if (!writePieces(console.out, texts::kNewline, prompt)) {
            return NumberRead{.flow = Flow::outputFailed, .value = 0.0F};
        }
        float value = 0.0F;
        if (console.in >> value) {
            return NumberRead{.flow = Flow::proceed, .value = value};
        }
        // A read error counts as the end: asking again could never succeed.
        if (console.in.eof() || console.in.bad()) {
            return NumberRead{.flow = Flow::inputEnded, .value = 0.0F};
        }
        discardRestOfLine(console.in);
    }
}

bool readYes(const Console& console) {
    char answer = '\0';
    return static_cast<bool>(console.in >> answer) && (answer == 'S' || answer == 's');
}

int reportEarlyStop(const Console& console, const Flow flow) {
    const std::string_view message =
        flow == Flow::outputFailed ? texts::kOutputFailedMessage : texts::kInputEndedMessage;
    // The message starts on a line of its own even right after a prompt.
    writePieces(console.err, texts::kNewline, message, texts::kNewline);
    return kEarlyStopStatus;
}

}  // namespace quendravo
