// Runs the whole dialogue, report and queries, on arbitrary bytes as its
// standard input and checks what it writes against what any run must show.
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

// Every number read takes at least one whole run of digits (a read never
// stops inside one), so no run can show more values than the input has runs.
std::size_t digitRuns(const std::string& input) {
    std::size_t runs = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const bool digit = input[i] >= '0' && input[i] <= '9';
        if (digit && (i == 0 || input[i - 1] < '0' || input[i - 1] > '9')) {
            ++runs;
        }
    }
    return runs;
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
    const std::string inputEnded = joined({texts::kNewline, texts::kInputEndedMessage, texts::kNewline});
    const std::string outputFailed = joined({texts::kNewline, texts::kOutputFailedMessage, texts::kNewline});
    if (status == 0) {
        require(keyWaits == 1, "a completed run without exactly one key wait");
        require(err.str().empty(), "a completed run wrote to standard error");
        require(precededBy(written, written.size(), farewell), "a completed run does not end with the farewell");
    } else {
        require(status == 1, "an exit status other than 0 and 1");
        require(keyWaits == 0, "a key wait after an early stop");
        require(err.str() == inputEnded || err.str() == outputFailed, "an early stop without its one message");
        require(written.find(texts::kFarewell) == std::string::npos || err.str() == outputFailed,
                "the farewell before an early stop");
    }
    if (err.str() == outputFailed) {
        require(limited && written.size() == limit, "an output failure while the output held");
    }

    const bool reportShown = written.find(texts::kAreaLabel) != std::string::npos;
    require(count(written, texts::kAreaLabel) <= 1, "more than one report");
    checkInputPrompts(written, reportShown);
    checkReadings(written);
    const std::size_t valuesShown = (reportShown ? 5 : 0) + count(written, texts::kReadingLead);
    require(valuesShown <= digitRuns(input), "a value shown that was never read");
    if (status == 0) {
        require(reportShown, "a completed run without a report");
        require(count(written, texts::kFirstQuestion) == 1, "the first question not asked once");
    }
    return 0;
}
