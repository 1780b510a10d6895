// Runs the whole dialogue, report and queries, on arbitrary bytes as its
// standard input and checks what it writes, on both output streams, against
// what any run must show.
//
// An input that starts with the byte 0x01 takes its second byte as a limit:
// standard output then fails after 8 times that many bytes, as a full disk
// would. Every other input is standard input as it stands.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogue/dialogue.hpp"
#include "dialogue/texts.hpp"

namespace {

namespace texts = quendravo::texts;

constexpr char kLimitMarker = '\x01';
constexpr std::size_t kLimitUnit = 8;

// Standard output that takes at most `limit` bytes and then fails.
class LimitedSink : public std::streambuf {
public:
    explicit LimitedSink(const std::size_t limit) : limit_(limit) {}
    const std::string& text() const { return text_; }

protected:
    int_type overflow(const int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        if (text_.size() >= limit_) {
            return traits_type::eof();
        }
        text_.push_back(traits_type::to_char_type(c));
        return c;
    }

    std::streamsize xsputn(const char* s, const std::streamsize n) override {
        const std::size_t room = limit_ - text_.size();
        const std::size_t taken = static_cast<std::size_t>(n) < room ? static_cast<std::size_t>(n) : room;
        text_.append(s, taken);
        return static_cast<std::streamsize>(taken);
    }

private:
    std::size_t limit_;
    std::string text_;
};

int keyWaits = 0;
void countKeyWait() { ++keyWaits; }

void require(const bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

std::size_t count(const std::string& text, const std::string_view piece) {
    std::size_t found = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++found;
    }
    return found;
}

// Whether the text from `at` on goes on with `expected`, or with as much of
// it as was written before the output failed.
bool continuesWith(const std::string& text, const std::size_t at, const std::string& expected) {
    const std::size_t length = std::min(expected.size(), text.size() - at);
    return text.compare(at, length, expected, 0, length) == 0;
}

// Whether `piece` stands in the text right before `at`.
bool precededBy(const std::string& text, const std::size_t at, const std::string& piece) {
    return at >= piece.size() && text.compare(at - piece.size(), piece.size(), piece) == 0;
}

std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

// The prompts for the five inputs appear in order, each at least once (again
// after text that was not a number), and the report only after all five.
void checkInputPrompts(const std::string& out, const bool reportShown) {
    const std::string_view prompts[] = {texts::kFieldPrompt, texts::kSpeedPrompt, texts::kLengthPrompt,
                                        texts::kResistivityPrompt, texts::kRadiusPrompt};
    std::vector<std::pair<std::size_t, std::size_t>> shown;  // where, which
    for (std::size_t which = 0; which < std::size(prompts); ++which) {
        const std::string prompt = joined({texts::kNewline, prompts[which]});
        for (std::size_t at = out.find(prompt); at != std::string::npos; at = out.find(prompt, at + 1)) {
            shown.emplace_back(at, which);
        }
    }
    std::sort(shown.begin(), shown.end());
    std::size_t reached = 0;
    for (const auto& [where, which] : shown) {
        require(which == reached || which == reached + 1, "an input prompt out of order");
        reached = which;
    }
    require(shown.empty() || shown.front().second == 0, "the first prompt is not the field's");
    if (reportShown) {
        require(!shown.empty() && reached == 4, "a report without all five inputs");
        require(out.find(joined({texts::kRadiusPrompt, texts::kNewline, texts::kAreaLabel})) != std::string::npos,
                "the report does not follow the last input");
    }
}

// Every reading stands right after an instant prompt, and after every
// reading comes the question in its second wording.
void checkReadings(const std::string& out) {
    const std::string plain = joined({texts::kInstantPrompt, texts::kBlankLine});
    const std::string clamped = joined({texts::kInstantPrompt, texts::kNewline});
    const std::string nextQuestion = joined({texts::kBlankLine, texts::kLaterQuestion});
    for (std::size_t at = out.find(texts::kReadingLead); at != std::string::npos;
         at = out.find(texts::kReadingLead, at + 1)) {
        require(precededBy(out, at, plain) || precededBy(out, at, clamped),
                "a reading without an instant prompt before it");
        const std::size_t lineEnd = out.find('\n', at);
        require(lineEnd == std::string::npos || continuesWith(out, lineEnd, nextQuestion),
                "a reading not followed by the next question");
    }
}

bool isClassicBlank(const char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Every number read is a whole blank-delimited token with a digit in it (an
// answer may take the token's first byte), so no run can show more values
// than the input has such tokens.
std::size_t tokensWithDigits(const std::string& input) {
    std::size_t tokens = 0;
    bool counted = false;  // the token under way has a digit, already counted
    for (const char c : input) {
        if (isClassicBlank(c)) {
            counted = false;
        } else if (!counted && c >= '0' && c <= '9') {
            ++tokens;
            counted = true;
        }
    }
    return tokens;
}

bool isPrintableAscii(const char c) { return c >= ' ' && c <= '~'; }

std::string asQuoted(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](const char c) { return !isPrintableAscii(c); }, '?');
    return text;
}

// A line naming a rejected token: the token's first 40 bytes in plain
// ASCII, marked when cut, found in the input, and a suggestion only when
// the token had a comma, the same token with full stops.
void checkRejection(const std::string& line, const std::string& quotedInput) {
    const std::size_t tailAt = line.find(texts::kRejectedTail);
    require(line.starts_with(texts::kRejectedLead) && tailAt != std::string::npos, "a malformed rejection");
    std::string quote = line.substr(texts::kRejectedLead.size(), tailAt - texts::kRejectedLead.size());
    const bool cut = quote.size() > 40;
    if (cut) {
        require(quote.size() == 40 + texts::kRejectedCut.size() && quote.ends_with(texts::kRejectedCut),
                "a rejected token quoted at more than 40 bytes");
        quote.resize(40);
    }
    require(!quote.empty() && std::all_of(quote.begin(), quote.end(), isPrintableAscii),
            "a rejected token quoted empty or not in plain ASCII");
    require(quotedInput.find(quote) != std::string::npos, "a rejected token that is not in the input");
    const std::string rest = line.substr(tailAt + texts::kRejectedTail.size());
    if (!rest.empty()) {
        std::string withFullStops = quote;
        std::replace(withFullStops.begin(), withFullStops.end(), ',', '.');
        require(!cut && quote.find(',') != std::string::npos &&
                    rest == joined({texts::kSuggestionLead, withFullStops, texts::kSuggestionTail}),
                "a suggestion that is not the token with full stops");
    }
}

// A line telling that an answer counts as no: one character, plain ASCII.
bool isTakenAsNo(const std::string& line) {
    return line.size() == texts::kTakenAsNoLead.size() + 1 + texts::kTakenAsNoTail.size() &&
           line.starts_with(texts::kTakenAsNoLead) && line.ends_with(texts::kTakenAsNoTail) &&
           isPrintableAscii(line[texts::kTakenAsNoLead.size()]);
}

bool isEndOfInput(const std::string& line) {
    return line == texts::kInputEndedMessage || line == texts::kInstantEndedMessage;
}

struct ErrorLines {
    std::size_t rejections = 0;
    std::string stop;  // the message of an early stop, if any
};

// Standard error holds lines that each start on a line of their own: the
// rejected tokens and answers taken as no, then at most one early stop, last.
ErrorLines checkErrorLines(const std::string& err, const std::string& input) {
    const std::string quotedInput = asQuoted(input);
    ErrorLines lines;
    for (std::size_t at = 0; at < err.size();) {
        require(lines.stop.empty(), "standard error goes on after an early stop");
        const std::size_t end = err.find('\n', at + 1);
        require(err[at] == '\n' && end != std::string::npos, "a message not on a line of its own");
        const std::string line = err.substr(at + 1, end - at - 1);
        if (isEndOfInput(line) || line == texts::kOutputFailedMessage) {
            lines.stop = line;
        } else if (!isTakenAsNo(line)) {
            require(line != texts::kInputFailedMessage, "a read error reading from a string");
            checkRejection(line, quotedInput);
            ++lines.rejections;
        }
        at = end + 1;
    }
    return lines;
}

// Every prompt for a number is answered by a number, a rejected token or
// the end of input. With the output cut short, readings and the later
// prompts may be missing.
void checkPromptsAnswered(const std::string& out, const ErrorLines& lines, const bool limited) {
    const std::string_view prompts[] = {texts::kFieldPrompt, texts::kSpeedPrompt, texts::kLengthPrompt,
                                        texts::kResistivityPrompt, texts::kRadiusPrompt};
    std::size_t shown = 0;
    std::size_t inputsTaken = 0;
    for (std::size_t which = 0; which < std::size(prompts); ++which) {
        const std::size_t times = count(out, joined({texts::kNewline, prompts[which]}));
        shown += times;
        inputsTaken = times > 0 ? which : inputsTaken;
    }
    inputsTaken += out.find(texts::kAreaLabel) != std::string::npos ? 1 : 0;
    const std::size_t instantsShown = count(out, joined({texts::kNewline, texts::kInstantPrompt}));
    const std::size_t ended = isEndOfInput(lines.stop) ? 1 : 0;
    const std::size_t answered = inputsTaken + count(out, texts::kReadingLead) + lines.rejections + ended;
    if (limited) {
        require(lines.rejections + ended <= shown + instantsShown, "a rejected token without its prompt");
    } else {
        require(answered == shown + instantsShown, "a prompt for a number not answered exactly once");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    const bool limited = size >= 2 && input[0] == kLimitMarker;
    const std::size_t limit = limited ? kLimitUnit * static_cast<unsigned char>(input[1]) : std::string::npos;
    if (limited) {
        input.erase(0, 2);
    }

    std::istringstream in(input);
    LimitedSink sink(limit);
    std::ostream out(&sink);
    std::ostringstream err;
    keyWaits = 0;
    const int status = quendravo::runDialogueOn(in, out, err, countKeyWait);
    const std::string& written = sink.text();

    const std::string banner =
        joined({texts::kTitle, texts::kBlankLine, texts::kNewline, texts::kNote, texts::kBlankLine});
    require(continuesWith(written, 0, banner), "the output does not begin with the banner");
    require(written.size() >= banner.size() || limited, "the banner is cut short");

    const std::string farewell = joined({texts::kBlankLine, texts::kFarewell});
    const ErrorLines lines = checkErrorLines(err.str(), input);
    if (status == 0) {
        require(keyWaits == 1, "a completed run without exactly one key wait");
        require(lines.stop.empty(), "a completed run with an early stop on standard error");
        require(precededBy(written, written.size(), farewell), "a completed run does not end with the farewell");
    } else {
        require(status == 1, "an exit status other than 0 and 1");
        require(keyWaits == 0, "a key wait after an early stop");
        require(!lines.stop.empty(), "an early stop without its message");
        require(written.find(texts::kFarewell) == std::string::npos || lines.stop == texts::kOutputFailedMessage,
                "the farewell before an early stop");
    }
    if (lines.stop == texts::kOutputFailedMessage) {
        require(limited && written.size() == limit, "an output failure while the output held");
    }

    const bool reportShown = written.find(texts::kAreaLabel) != std::string::npos;
    require(count(written, texts::kAreaLabel) <= 1, "more than one report");
    checkInputPrompts(written, reportShown);
    checkReadings(written);
    checkPromptsAnswered(written, lines, limited);
    const std::size_t valuesShown = (reportShown ? 5 : 0) + count(written, texts::kReadingLead);
    require(valuesShown <= tokensWithDigits(input), "a value shown that was never read");
    if (status == 0) {
        require(reportShown, "a completed run without a report");
        require(count(written, texts::kFirstQuestion) == 1, "the first question not asked once");
    }
    return 0;
}
