#include "dialogue/prompts.hpp"

#include <algorithm>
#include <array>
#include <istream>
#include <limits>

#include "dialogue/number_reader.hpp"
#include "dialogue/pieces.hpp"
#include "dialogue/texts.hpp"

namespace quendravo {

namespace {

constexpr int kEarlyStopStatus = 1;

// As much of a rejected token as its message quotes.
constexpr std::size_t kQuotedBytes = 40;

void discardRestOfLine(std::istream& in) { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

bool isPrintableAscii(const char c) { return c >= ' ' && c <= '~'; }

// The token's first bytes as the message quotes them: plain ASCII, so that
// no byte typed can garble the line or the terminal.
struct QuotedToken {
    std::array<char, kQuotedBytes> bytes;
    std::size_t length;
    bool cut;

    [[nodiscard]] std::string_view text() const { return {bytes.data(), length}; }
};

QuotedToken quoted(const TokenText& token) {
    QuotedToken quote{};
    quote.length = std::min(token.length, kQuotedBytes);
    quote.cut = token.overLong || token.length > kQuotedBytes;
    std::transform(token.bytes.begin(), token.bytes.begin() + static_cast<std::ptrdiff_t>(quote.length),
                   quote.bytes.begin(), [](const char c) { return isPrintableAscii(c) ? c : '?'; });
    return quote;
}

// Whether the whole token, its decimal commas made full stops, is a
// number; `suggestion` then holds it.
bool suggestsFullStops(const QuotedToken& quote, TokenText& suggestion) {
    if (quote.cut || quote.text().find(',') == std::string_view::npos) {
        return false;
    }
    std::replace_copy(quote.bytes.begin(), quote.bytes.begin() + static_cast<std::ptrdiff_t>(quote.length),
                      suggestion.bytes.begin(), ',', '.');
    suggestion.length = quote.length;
    suggestion.bytes[suggestion.length] = '\0';
    return numberIn(suggestion).has_value();
}

void reportRejectedToken(std::ostream& err, const TokenText& token) {
    const QuotedToken quote = quoted(token);
    const std::string_view cut = quote.cut ? texts::kRejectedCut : std::string_view();
    writePieces(err, texts::kNewline, texts::kRejectedLead, quote.text(), cut, texts::kRejectedTail);
    TokenText suggestion;
    if (suggestsFullStops(quote, suggestion)) {
        writePieces(err, texts::kSuggestionLead, suggestion.kept(), texts::kSuggestionTail);
    }
    writePieces(err, texts::kNewline);
}

std::string_view earlyStopMessage(const Flow flow) {
    if (flow == Flow::outputFailed) {
        return texts::kOutputFailedMessage;
    }
    return flow == Flow::inputFailed ? texts::kInputFailedMessage : texts::kInputEndedMessage;
}

}  // namespace

NumberRead promptForNumber(const Console& console, const std::string_view prompt) {
    for (;;) {
        if (!writePieces(console.out, texts::kNewline, prompt)) {
            return NumberRead{.flow = Flow::outputFailed, .value = 0.0F};
        }
        TokenText token;
        const TokenRead read = readToken(console.in, token);
        if (read == TokenRead::readFailed || inputFailed(console)) {
            return NumberRead{.flow = Flow::inputFailed, .value = 0.0F};
        }
        if (read == TokenRead::inputEnded) {
            return NumberRead{.flow = Flow::inputEnded, .value = 0.0F};
        }
        if (const std::optional<float> number = numberIn(token)) {
            return NumberRead{.flow = Flow::proceed, .value = *number};
        }
        reportRejectedToken(console.err, token);
        discardRestOfLine(console.in);
    }
}

bool readYes(const Console& console) {
    char answer = '\0';
    return static_cast<bool>(console.in >> answer) && (answer == 'S' || answer == 's');
}

Flow flowAfterNo(const Console& console) { return inputFailed(console) ? Flow::inputFailed : Flow::proceed; }

int reportEarlyStop(const Console& console, const Flow flow) {
    const std::string_view message = earlyStopMessage(flow);
    // The message starts on a line of its own even right after a prompt.
    writePieces(console.err, texts::kNewline, message, texts::kNewline);
    return kEarlyStopStatus;
}

}  // namespace quendravo
