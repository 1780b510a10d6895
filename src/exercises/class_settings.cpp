#include "exercises/class_settings.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "numbers/number_reader.hpp"
#include "numbers/number_text.hpp"

namespace quendravo {

namespace {

constexpr std::string_view kTau = "\xcf\x84";
constexpr std::array<std::string_view, 3> kUnitWords{kTau, "tau", "s"};

// An amount as the console reads a number; with `decimalComma`, one comma
// between two digits is the decimal separator, and any other comma (a
// second one, one beside a full stop, one with no digit on a side, as in
// ",1τ") leaves the amount unread rather than guessed.
std::optional<float> amountIn(const std::string_view text, const bool decimalComma) {
    const std::size_t comma = text.find(',');
    if (!decimalComma || comma == std::string_view::npos) {
        return readNumberText(text);
    }
    const auto isDigit = [](const char c) { return c >= '0' && c <= '9'; };
    const bool betweenDigits =
        comma > 0 && comma + 1 < text.size() && isDigit(text[comma - 1]) && isDigit(text[comma + 1]);
    if (!betweenDigits || text.find(',', comma + 1) != std::string_view::npos ||
        text.find('.') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string withPoint(text);
    withPoint[comma] = '.';
    return readNumberText(withPoint);
}

std::optional<AskedInstant> instantIn(std::string_view item, const bool decimalComma) {
    InstantKind kind = InstantKind::seconds;
    for (const std::string_view suffix : {kTau, std::string_view("tau")}) {
        if (item.ends_with(suffix)) {
            kind = InstantKind::timeConstants;
            item.remove_suffix(suffix.size());
            break;
        }
    }
    if (kind == InstantKind::seconds && item.ends_with("s")) {
        item.remove_suffix(1);
    }
    const std::optional<float> amount = amountIn(trimmed(item), decimalComma);
    if (!amount.has_value()) {
        return std::nullopt;
    }
    return AskedInstant{.kind = kind, .amount = *amount};
}

InstantsRead refusedList(const InstantsRefusal refusal, const std::string_view item) {
    return InstantsRead{.instants = {}, .refusal = refusal, .refused = std::string(item), .left = 0};
}

// Adds one item to the list read, or makes the list a refusal (then false).
// Items past kMostInstants are counted, not read.
bool takeItem(InstantsRead& read, const std::string_view item, const bool decimalComma) {
    if (item.empty()) {
        read = refusedList(InstantsRefusal::emptyItem, item);
        return false;
    }
    if (read.instants.size() == kMostInstants) {
        ++read.left;
        return true;
    }
    const std::optional<AskedInstant> instant = instantIn(item, decimalComma);
    if (!instant.has_value()) {
        read = refusedList(InstantsRefusal::unreadable, item);
        return false;
    }
    read.instants.push_back(*instant);
    return true;
}

std::size_t blankFrom(const std::string_view text, const std::size_t at) {
    return std::min(text.find_first_of(kBlanks, at), text.size());
}

std::size_t nonBlankFrom(const std::string_view text, const std::size_t at) {
    return std::min(text.find_first_not_of(kBlanks, at), text.size());
}

bool isUnitWord(const std::string_view token) {
    return std::find(kUnitWords.begin(), kUnitWords.end(), token) != kUnitWords.end();
}

// The items between two semicolons, separated by blanks; a unit standing
// alone belongs to the amount before it ("1,5 tau", "2e-19 s").
bool takeSegment(InstantsRead& read, const std::string_view segment) {
    std::size_t at = nonBlankFrom(segment, 0);
    if (at == segment.size()) {
        return takeItem(read, {}, true);
    }
    while (at < segment.size()) {
        std::size_t end = blankFrom(segment, at);
        std::size_t next = nonBlankFrom(segment, end);
        const std::size_t nextEnd = blankFrom(segment, next);
        if (next < segment.size() && isUnitWord(segment.substr(next, nextEnd - next))) {
            end = nextEnd;
            next = nonBlankFrom(segment, end);
        }
        if (!takeItem(read, segment.substr(at, end - at), true)) {
            return false;
        }
        at = next;
    }
    return true;
}

bool namesKey(const std::string_view names, const std::string_view key) {
    for (std::size_t at = names.find(key); at != std::string_view::npos; at = names.find(key, at + 1)) {
        const std::size_t end = at + key.size();
        if ((at == 0 || names[at - 1] == ',') && (end == names.size() || names[end] == ',')) {
            return true;
        }
    }
    return false;
}

}  // namespace

InstantsRead instantsIn(const std::string_view text) {
    InstantsRead read;
    if (trimmed(text).empty()) {
        return read;
    }
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        if (!takeSegment(read, text.substr(start, end - start)) || end == text.size()) {
            return read;
        }
        start = end + 1;
    }
}

InstantsRead instantsInLink(const std::string_view text) {
    InstantsRead read;
    if (trimmed(text).empty()) {
        return read;
    }
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find_first_of(",;", start), text.size());
        if (!takeItem(read, trimmed(text.substr(start, end - start)), false) || end == text.size()) {
            return read;
        }
        start = end + 1;
    }
}

std::string instantsText(const std::vector<AskedInstant>& instants) {
    std::string text;
    for (const AskedInstant& instant : instants) {
        text += text.empty() ? "" : ",";
        text += writtenText(instant.amount);
        text += instant.kind == InstantKind::timeConstants ? kTau : std::string_view("s");
    }
    return text;
}

std::vector<Asked> askedIn(const std::string_view names, const std::size_t instantCount) {
    std::vector<Asked> asked;
    for (const Quantity quantity : kAskable) {
        if (namesKey(names, quantityKey(quantity))) {
            asked.push_back(Asked{.quantity = quantity, .instant = 0});
        }
    }
    for (std::size_t i = 0; i < instantCount; ++i) {
        asked.push_back(Asked{.quantity = Quantity::ddp, .instant = i});
    }
    return asked;
}

}  // namespace quendravo
