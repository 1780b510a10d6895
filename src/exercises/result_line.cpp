#include "exercises/result_line.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <system_error>
#include <utility>

#include "exercises/materials.hpp"

namespace quendravo {

// The line's reading and writing, in a namespace of their own that the
// page's build names as never awaiting the user (src/web/CMakeLists.txt).
namespace result_lines {
namespace {

// The line's own words: the keys of its format, as a link's keys are, which
// the reader looks for; the page's words (the questions' names and the
// verdicts') are handed in and only read past.
constexpr std::string_view kStart = "Risultato di ";
constexpr std::string_view kClass = "; classe ";
constexpr std::string_view kVariant = "; variante ";
constexpr std::string_view kSeparator = "; ";
constexpr std::string_view kNoAnswer = "nessuna risposta";
constexpr std::string_view kAnswerSeparator = ": ";
constexpr std::string_view kVerdictSeparator = " – ";
constexpr std::string_view kScore = "punteggio ";
constexpr std::string_view kSolution = "; soluzione ";
constexpr std::array kSeen{std::pair{SolutionSeen::afterGivingUp, std::string_view("vista dopo «Mi arrendo»")},
                           std::pair{SolutionSeen::no, std::string_view("non vista")},
                           std::pair{SolutionSeen::afterCheck, std::string_view("vista")}};
constexpr std::string_view kSettings = "; impostazioni ";
constexpr std::string_view kCheck = "; controllo ";
constexpr std::string_view kOpen = "«";
constexpr std::string_view kClose = "»";
constexpr std::string_view kAnyMaterial = "tutti";
// The signs that may be reversed, indexed by the field's flag and the motion's.
constexpr std::size_t kFieldReversal = 1;
constexpr std::size_t kMotionReversal = 2;
constexpr std::array<std::string_view, 4> kReversals{"-", "B", "v", "B,v"};
constexpr std::array kTolerances{std::pair{Tolerance::tenthOfPerCent, std::string_view("0.1")},
                                 std::pair{Tolerance::onePerCent, std::string_view("1")},
                                 std::pair{Tolerance::fivePerCent, std::string_view("5")}};
// The bar on rails' regimes by the link's names for them.
constexpr std::array kRegimes{std::pair{RailsRegime::pushed, std::string_view("spinta")},
                              std::pair{RailsRegime::letGo, std::string_view("lasciata")},
                              std::pair{RailsRegime::pulled, std::string_view("tirata")}};

// The short codes' alphabet, with no 0/O or 1/I to confuse.
constexpr std::string_view kSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kCheckSymbols = 6;
constexpr unsigned kBitsPerSymbol = 5;

// The blanks a line may come with: ASCII's, and the no-break spaces (U+00A0,
// U+202F) some messaging apps put in; the length of the one at `at`, or 0.
std::size_t blankAt(const std::string_view text, const std::size_t at) {
    const char each = text[at];
    if (each == ' ' || each == '\t' || each == '\n' || each == '\r' || each == '\f' || each == '\v') {
        return 1;
    }
    if (text.substr(at, 2) == "\xc2\xa0") {
        return 2;
    }
    return text.substr(at, 3) == "\xe2\x80\xaf" ? 3 : 0;
}

// A check code's character as its symbol: a lower-case letter read as the
// upper-case one.
char symbolOf(const char each) { return each >= 'a' && each <= 'z' ? static_cast<char>(each - 'a' + 'A') : each; }

// FNV-1a over the text's bytes, folded to the code's 30 bits.
std::string checkCodeOf(const std::string_view text) {
    constexpr std::uint64_t kOffset = 14695981039346656037ULL;
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    std::uint64_t hash = std::accumulate(
        text.begin(), text.end(), kOffset,
        [](const std::uint64_t sum, const char each) { return (sum ^ static_cast<unsigned char>(each)) * kPrime; });
    constexpr unsigned kBits = kCheckSymbols * kBitsPerSymbol;
    hash ^= hash >> kBits ^ hash >> (2 * kBits);
    std::string code(kCheckSymbols, '0');
    for (std::size_t i = kCheckSymbols; i-- > 0;) {
        code[i] = kSymbols[hash % kSymbols.size()];
        hash /= kSymbols.size();
    }
    return code;
}

// Appends a word of the page's, kept clear of the line's separators and quotes.
void appendPlain(std::string& text, const std::string_view words) {
    const std::string line = oneLine(words);
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line.compare(at, kOpen.size(), kOpen) == 0 || line.compare(at, kClose.size(), kClose) == 0) {
            text += '"';
            at += kOpen.size() - 1;
        } else {
            text += line[at] == ';' ? ',' : line[at];
        }
    }
}

void appendQuoted(std::string& text, const std::string_view typed) {
    text += kOpen;
    const std::string line = oneLine(typed);
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line.compare(at, kClose.size(), kClose) == 0) {
            text += kClose;
        }
        text += line[at];
    }
    text += kClose;
}

void appendSettings(std::string& text, const HandedSettings& settings) {
    text += settings.material.has_value() && *settings.material < kMaterials.size()
                ? kMaterials.at(*settings.material).name
                : kAnyMaterial;
    text += '/';
    text += kReversals.at((settings.fieldMayReverse ? kFieldReversal : 0) |
                          (settings.motionMayReverse ? kMotionReversal : 0));
    text += '/';
    for (const auto& [tolerance, written] : kTolerances) {
        text += tolerance == settings.tolerance ? written : "";
    }
    text += '/';
    appendPlain(text, settings.asked);
    text += '/';
    appendPlain(text, settings.instants);
    for (const auto& [regime, written] : kRegimes) {
        if (settings.rails == regime) {
            text += '/';
            text += written;
        }
    }
}

// A reader of the line from one place in the pasted text, which stops at the
// first thing that is not the line's.
struct Reader {
    std::string_view text;
    std::size_t at;

    // Kept out of line: a line has some twenty places that take a word.
    [[gnu::noinline]] bool take(const std::string_view expected) {
        if (text.compare(at, expected.size(), expected) != 0) {
            return false;
        }
        at += expected.size();
        return true;
    }

    [[nodiscard, gnu::noinline]] bool ahead(const std::string_view expected) const {
        return text.compare(at, expected.size(), expected) == 0;
    }

    // The text between the quotes, appended to `typed`; false if there is none.
    bool quotedText(std::string& typed) {
        if (!take(kOpen)) {
            return false;
        }
        while (at < text.size()) {
            if (take(kClose)) {
                if (!take(kClose)) {
                    return true;
                }
                typed += kClose;
            } else {
                typed += text[at++];
            }
        }
        return false;
    }

    std::optional<int> whole() {
        int value = 0;
        const char* const first = text.data() + at;
        const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
        if (error != std::errc{} || end == first) {
            return std::nullopt;
        }
        at += static_cast<std::size_t>(end - first);
        return value;
    }

    // The text up to `stop`, which is passed over; none if it does not come.
    std::optional<std::string_view> upTo(const std::string_view stop) {
        const std::size_t found = text.find(stop, at);
        if (found == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view taken = text.substr(at, found - at);
        at = found + stop.size();
        return taken;
    }
};

std::optional<HandedAnswer> answerAt(Reader& reader) {
    HandedAnswer answer;
    const std::size_t quote = reader.text.find(kOpen, reader.at);
    const std::size_t separator = reader.text.find(kSeparator, reader.at);
    if (separator == std::string_view::npos) {
        return std::nullopt;
    }
    if (quote < separator) {
        const std::optional<std::string_view> question = reader.upTo(kAnswerSeparator);
        if (!question.has_value() || !reader.quotedText(answer.typed) || answer.typed.empty()) {
            return std::nullopt;
        }
        answer.question = std::string(*question);
        if (!reader.take(kVerdictSeparator)) {
            return reader.ahead(kSeparator) ? std::optional(std::move(answer)) : std::nullopt;
        }
        const std::size_t end = reader.text.find(kSeparator, reader.at);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        answer.verdictWords = std::string(reader.text.substr(reader.at, end - reader.at));
        reader.at = end;
        return answer;
    }
    const std::string_view field = reader.text.substr(reader.at, separator - reader.at);
    if (!field.ends_with(kNoAnswer)) {
        return std::nullopt;
    }
    const std::string_view question = field.substr(0, field.size() - kNoAnswer.size());
    if (!question.ends_with(kAnswerSeparator)) {
        return std::nullopt;
    }
    answer.question = std::string(question.substr(0, question.size() - kAnswerSeparator.size()));
    answer.verdictWords = std::string(kNoAnswer);
    reader.at = separator;
    return answer;
}

std::optional<HandedSettings> settingsOf(const std::string_view text) {
    // The material, the reversals, the tolerance, the asked quantities, the
    // instants and, on rails, the regime.
    constexpr std::size_t kSettingsParts = 6;
    std::array<std::string_view, kSettingsParts> parts{};
    std::size_t start = 0;
    std::size_t count = 0;
    while (count < parts.size() && start <= text.size()) {
        const std::size_t slash = std::min(text.find('/', start), text.size());
        parts.at(count++) = text.substr(start, slash - start);
        start = slash + 1;
    }
    if (count < kSettingsParts - 1 || start <= text.size()) {
        return std::nullopt;
    }
    const auto& [material, reversals, tolerance, asked, instants, regime] = parts;
    HandedSettings settings;
    if (count == kSettingsParts) {
        for (const auto& [each, written] : kRegimes) {
            settings.rails = written == regime ? std::optional(each) : settings.rails;
        }
        if (!settings.rails.has_value()) {
            return std::nullopt;
        }
    }
    settings.material = materialNamed(material);
    if (!settings.material.has_value() && material != kAnyMaterial) {
        return std::nullopt;
    }
    const auto* const reversed = std::find(kReversals.begin(), kReversals.end(), reversals);
    if (reversed == kReversals.end()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(reversed - kReversals.begin());
    settings.fieldMayReverse = (index & kFieldReversal) != 0;
    settings.motionMayReverse = (index & kMotionReversal) != 0;
    bool known = false;
    for (const auto& [each, written] : kTolerances) {
        if (written == tolerance) {
            settings.tolerance = each;
            known = true;
        }
    }
    if (!known) {
        return std::nullopt;
    }
    settings.asked = std::string(asked);
    settings.instants = std::string(instants);
    return settings;
}

// The line that begins at `start` of a text already as oneLine gives it,
// with where it ends.
std::optional<std::pair<FoundLine, std::size_t>> lineAt(const std::string_view text, const std::size_t start) {
    Reader reader{.text = text, .at = start};
    FoundLine found{.line = {}, .whole = false};
    ResultLine& line = found.line;
    std::optional<int> variant;
    if (!reader.take(kStart) || !reader.quotedText(line.name) || !reader.take(kClass) ||
        !reader.quotedText(line.classCode) || !reader.take(kVariant) || !(variant = reader.whole())) {
        return std::nullopt;
    }
    line.variant = *variant;
    while (reader.take(kSeparator) && !reader.ahead(kScore)) {
        std::optional<HandedAnswer> answer = answerAt(reader);
        if (!answer.has_value()) {
            return std::nullopt;
        }
        line.answers.push_back(std::move(*answer));
    }
    std::optional<int> right;
    std::optional<int> total;
    if (!reader.take(kScore) || !(right = reader.whole()) || !reader.take("/") || !(total = reader.whole()) ||
        *total != static_cast<int>(line.answers.size()) || !reader.take(kSolution)) {
        return std::nullopt;
    }
    line.right = *right;
    bool seen = false;
    for (const auto& [each, written] : kSeen) {
        if (!seen && reader.take(written)) {
            line.seen = each;
            seen = true;
        }
    }
    std::optional<std::string_view> settings;
    std::optional<HandedSettings> read;
    if (!seen || !reader.take(kSettings) || !(settings = reader.upTo(kCheck)) || !(read = settingsOf(*settings))) {
        return std::nullopt;
    }
    line.settings = std::move(*read);
    const std::size_t checked = reader.at - kCheck.size();
    const std::string_view given = text.substr(reader.at, kCheckSymbols);
    if (given.size() != kCheckSymbols || !std::all_of(given.begin(), given.end(), [](const char each) {
            return kSymbols.find(symbolOf(each)) != std::string_view::npos;
        })) {
        return std::nullopt;
    }
    const std::string code = checkCodeOf(text.substr(start, checked - start));
    found.whole = std::equal(given.begin(), given.end(), code.begin(),
                             [](const char each, const char expected) { return symbolOf(each) == expected; });
    return std::pair{std::move(found), reader.at + kCheckSymbols};
}

std::string collapsed(const std::string_view typed) {
    std::string line;
    bool blank = false;
    for (std::size_t at = 0; at < typed.size();) {
        const std::size_t length = blankAt(typed, at);
        if (length > 0) {
            blank = true;
            at += length;
            continue;
        }
        if (blank && !line.empty()) {
            line += ' ';
        }
        blank = false;
        line += typed[at++];
    }
    return line;
}

std::string lineText(const ResultLine& line) {
    std::string text(kStart);
    appendQuoted(text, line.name);
    text += kClass;
    appendQuoted(text, line.classCode);
    text += kVariant;
    text += std::to_string(line.variant);
    for (const HandedAnswer& answer : line.answers) {
        text += kSeparator;
        appendPlain(text, answer.question);
        text += kAnswerSeparator;
        if (oneLine(answer.typed).empty()) {
            text += kNoAnswer;
        } else {
            appendQuoted(text, answer.typed);
            if (!oneLine(answer.verdictWords).empty()) {
                text += kVerdictSeparator;
                appendPlain(text, answer.verdictWords);
            }
        }
    }
    text += kSeparator;
    text += kScore;
    text += std::to_string(line.right);
    text += '/';
    text += std::to_string(line.answers.size());
    text += kSolution;
    for (const auto& [each, written] : kSeen) {
        text += each == line.seen ? written : "";
    }
    text += kSettings;
    appendSettings(text, line.settings);
    const std::string code = checkCodeOf(text);
    text += kCheck;
    text += code;
    return text;
}

FoundLines linesIn(const std::string_view pasted) {
    const std::string text = oneLine(pasted);
    FoundLines found;
    std::vector<std::string_view> seen;
    std::size_t at = text.find(kStart);
    while (at != std::string::npos) {
        std::optional<std::pair<FoundLine, std::size_t>> line = lineAt(text, at);
        if (!line.has_value()) {
            ++found.unread;
            at = text.find(kStart, at + 1);
            continue;
        }
        const std::string_view whole = std::string_view(text).substr(at, line->second - at);
        if (std::find(seen.begin(), seen.end(), whole) == seen.end()) {
            seen.push_back(whole);
            found.lines.push_back(std::move(line->first));
        }
        at = text.find(kStart, line->second);
    }
    return found;
}

}  // namespace
}  // namespace result_lines

std::string oneLine(const std::string_view typed) { return result_lines::collapsed(typed); }

std::string resultLineText(const ResultLine& line) { return result_lines::lineText(line); }

FoundLines resultLinesIn(const std::string_view pasted) { return result_lines::linesIn(pasted); }

}  // namespace quendravo
