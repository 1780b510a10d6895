#include "exercises/answer_reader.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "exercises/power_of_ten.hpp"
#include "numbers/number_reader.hpp"
#include "numbers/number_text.hpp"

namespace quendravo {

namespace {

// UTF-8 forms the answers may hold.
constexpr std::string_view kNoBreakSpace = "\u00a0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202f";
// The SI's own space between a number and its unit is a thin one; the hair,
// figure and medium mathematical spaces come in from word processors.
constexpr std::string_view kThinSpace = "\u2009";
constexpr std::string_view kHairSpace = "\u200a";
constexpr std::string_view kFigureSpace = "\u2007";
constexpr std::string_view kMediumMathematicalSpace = "\u205f";
constexpr std::string_view kMinusSign = "\u2212";
constexpr std::string_view kSuperscriptMinus = "\u207b";
constexpr std::string_view kSuperscriptPlus = "\u207a";
// ⁰ to ⁹: three of them are Latin-1's, the rest in their own block.
constexpr std::array<std::string_view, 10> kSuperscriptDigits{
    "\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074", "\u2075", "\u2076", "\u2077", "\u2078", "\u2079",
};
constexpr std::array<std::string_view, 6> kTimesSigns{"\u00b7", "\u22c5", "\u00d7", "x", "X", "*"};
constexpr std::array<std::string_view, 8> kAnswerBlanks{
    " ", "\t", kNoBreakSpace, kNarrowNoBreakSpace, kThinSpace, kHairSpace, kFigureSpace, kMediumMathematicalSpace,
};

bool consume(std::string_view& rest, const std::string_view what) {
    if (!rest.starts_with(what)) {
        return false;
    }
    rest.remove_prefix(what.size());
    return true;
}

template <std::size_t Count>
bool consumeAny(std::string_view& rest, const std::array<std::string_view, Count>& forms) {
    return std::any_of(forms.begin(), forms.end(),
                       [&rest](const std::string_view form) { return consume(rest, form); });
}

void skipBlanks(std::string_view& rest) {
    while (consumeAny(rest, kAnswerBlanks)) {
    }
}

std::string_view trimmedAnswer(std::string_view text) {
    skipBlanks(text);
    for (bool cut = true; cut;) {
        cut = false;
        for (const std::string_view blank : kAnswerBlanks) {
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                cut = true;
            }
        }
    }
    return text;
}

bool isDigit(const char c) { return c >= '0' && c <= '9'; }

// Copies the digits at the start of `rest` into the token; how many there were.
std::size_t takeDigits(std::string_view& rest, std::string& token) {
    std::size_t count = 0;
    while (!rest.empty() && isDigit(rest.front())) {
        token += rest.front();
        rest.remove_prefix(1);
        ++count;
    }
    return count;
}

std::size_t takeSuperscriptDigits(std::string_view& rest, std::string& token) {
    std::size_t count = 0;
    for (bool found = true; found;) {
        found = false;
        for (std::size_t digit = 0; digit < kSuperscriptDigits.size(); ++digit) {
            if (consume(rest, kSuperscriptDigits.at(digit))) {
                token += static_cast<char>('0' + digit);
                ++count;
                found = true;
                break;
            }
        }
    }
    return count;
}

void takeSign(std::string_view& rest, std::string& token) {
    if (consume(rest, "-") || consume(rest, kMinusSign)) {
        token += '-';
    } else if (consume(rest, "+")) {
        token += '+';
    }
}

// The number before any exponent, in the reader's form; false if there is none.
bool takeMantissa(std::string_view& rest, std::string& token) {
    takeSign(rest, token);
    std::size_t digits = takeDigits(rest, token);
    if (consume(rest, ".") || consume(rest, ",")) {
        token += '.';
        digits += takeDigits(rest, token);
    }
    // A second separator would be a grouping of thousands, which one way or
    // the other is misread.
    return digits > 0 && !rest.starts_with('.') && !rest.starts_with(',');
}

// After "10": ^ and a power, or a power in superscript.
bool takePowerOfTen(std::string_view& rest, std::string& token) {
    token += 'e';
    if (consume(rest, "^")) {
        const bool parenthesised = consume(rest, "(");
        takeSign(rest, token);
        return takeDigits(rest, token) > 0 && (!parenthesised || consume(rest, ")"));
    }
    if (consume(rest, kSuperscriptMinus)) {
        token += '-';
    } else {
        consume(rest, kSuperscriptPlus);
    }
    return takeSuperscriptDigits(rest, token) > 0;
}

enum class ExponentRead { none, taken, broken };

ExponentRead takeExponent(std::string_view& rest, std::string& token) {
    if (consume(rest, "e") || consume(rest, "E")) {
        token += 'e';
        takeSign(rest, token);
        return takeDigits(rest, token) > 0 ? ExponentRead::taken : ExponentRead::broken;
    }
    std::string_view after = rest;
    skipBlanks(after);
    if (!consumeAny(after, kTimesSigns)) {
        return ExponentRead::none;
    }
    skipBlanks(after);
    const bool taken = consume(after, "10") && takePowerOfTen(after, token);
    rest = after;
    return taken ? ExponentRead::taken : ExponentRead::broken;
}

struct UnitForm {
    Unit unit;
    std::string_view text;
    // Ten to this is the form's value in the unit: -3 for the gram.
    int powerOfTen = 0;
};

constexpr int kGramInKilograms = -3;

constexpr std::array kUnitForms{
    UnitForm{Unit::volt, "V"},
    UnitForm{Unit::ohm, "\u03a9"},
    UnitForm{Unit::ohm, "\u2126"},
    UnitForm{Unit::ohm, "ohm"},
    UnitForm{Unit::ohm, "Ohm"},
    UnitForm{Unit::farad, "F"},
    UnitForm{Unit::metre, "m"},
    UnitForm{Unit::squareMetre, "m\u00b2"},
    UnitForm{Unit::squareMetre, "m^2"},
    UnitForm{Unit::squareMetre, "mq"},
    UnitForm{Unit::metrePerSecond, "m/s"},
    UnitForm{Unit::second, "s"},
    UnitForm{Unit::kilogram, "g", kGramInKilograms},
    UnitForm{Unit::ampere, "A"},
    UnitForm{Unit::newton, "N"},
    UnitForm{Unit::watt, "W"},
    UnitForm{Unit::coulomb, "C"},
    UnitForm{Unit::joule, "J"},
};

struct Prefix {
    std::string_view symbol;
    int powerOfTen;
    bool taken;
};

constexpr int kCenti = -2;

// The prefixes taken, and the other SI prefixes, named so as to be refused
// as prefixes rather than as unknown units.
constexpr std::array kPrefixes{
    Prefix{"f", -15, true},     Prefix{"p", -12, true},  Prefix{"n", -9, true},   Prefix{"\u00b5", -6, true},
    Prefix{"\u03bc", -6, true}, Prefix{"u", -6, true},   Prefix{"m", -3, true},   Prefix{"c", kCenti, true},
    Prefix{"k", 3, true},       Prefix{"q", -30, false}, Prefix{"r", -27, false}, Prefix{"y", -24, false},
    Prefix{"z", -21, false},    Prefix{"a", -18, false}, Prefix{"d", -1, false},  Prefix{"da", 1, false},
    Prefix{"h", 2, false},      Prefix{"M", 6, false},   Prefix{"G", 9, false},   Prefix{"T", 12, false},
    Prefix{"P", 15, false},     Prefix{"E", 18, false},  Prefix{"Z", 21, false},  Prefix{"Y", 24, false},
    Prefix{"R", 27, false},     Prefix{"Q", 30, false},
};

bool isLength(const Unit unit) { return unit == Unit::metre || unit == Unit::squareMetre; }

struct UnitRead {
    Refusal refusal;
    int powerOfTen;
};

UnitRead readUnit(const std::string_view text, const Unit expected) {
    for (const UnitForm& form : kUnitForms) {
        if (!text.ends_with(form.text)) {
            continue;
        }
        const std::string_view head = text.substr(0, text.size() - form.text.size());
        const auto* const found = std::find_if(kPrefixes.begin(), kPrefixes.end(),
                                               [head](const Prefix& each) { return each.symbol == head; });
        const Prefix* const prefix = found == kPrefixes.end() ? nullptr : found;
        if (!head.empty() && prefix == nullptr) {
            continue;
        }
        if (form.unit != expected) {
            return UnitRead{.refusal = Refusal::wrongUnit, .powerOfTen = 0};
        }
        if (prefix == nullptr) {
            return UnitRead{.refusal = Refusal::none, .powerOfTen = form.powerOfTen};
        }
        const bool taken = prefix->taken && (prefix->powerOfTen != kCenti || isLength(form.unit));
        if (!taken) {
            return UnitRead{.refusal = Refusal::prefixNotAllowed, .powerOfTen = 0};
        }
        const int power = form.unit == Unit::squareMetre ? 2 * prefix->powerOfTen : prefix->powerOfTen;
        return UnitRead{.refusal = Refusal::none, .powerOfTen = power + form.powerOfTen};
    }
    return UnitRead{.refusal = Refusal::unknownUnit, .powerOfTen = 0};
}

AnswerRead refused(const Refusal refusal) {
    return AnswerRead{
        .value = std::nullopt, .refusal = refusal, .number = 0.0F, .prefixPowerOfTen = 0, .unitGiven = false};
}

}  // namespace

Unit unitOf(const Quantity quantity) {
    switch (quantity) {
        case Quantity::baseArea:
            return Unit::squareMetre;
        case Quantity::resistance:
            return Unit::ohm;
        case Quantity::capacitance:
            return Unit::farad;
        case Quantity::distanceToDdpMax:
            return Unit::metre;
        case Quantity::timeToDdpMax:
        case Quantity::timeConstant:
            return Unit::second;
        case Quantity::mass:
            return Unit::kilogram;
        case Quantity::current:
            return Unit::ampere;
        case Quantity::brakingForce:
            return Unit::newton;
        case Quantity::power:
            return Unit::watt;
        case Quantity::mechanicalTime:
            return Unit::second;
        case Quantity::stoppingDistance:
            return Unit::metre;
        case Quantity::charge:
            return Unit::coulomb;
        case Quantity::heat:
            return Unit::joule;
        case Quantity::terminalSpeed:
            return Unit::metrePerSecond;
        case Quantity::femmax:
        case Quantity::ddp:
        case Quantity::resistorVoltage:
            break;
    }
    return Unit::volt;
}

std::string_view unitSymbol(const Unit unit) {
    switch (unit) {
        case Unit::squareMetre:
            return "m\u00b2";
        case Unit::ohm:
            return "\u03a9";
        case Unit::volt:
            return "V";
        case Unit::farad:
            return "F";
        case Unit::metre:
            return "m";
        case Unit::kilogram:
            return "kg";
        case Unit::ampere:
            return "A";
        case Unit::newton:
            return "N";
        case Unit::watt:
            return "W";
        case Unit::coulomb:
            return "C";
        case Unit::joule:
            return "J";
        case Unit::metrePerSecond:
            return "m/s";
        case Unit::second:
            break;
    }
    return "s";
}

std::string_view refusalKey(const Refusal refusal) {
    switch (refusal) {
        case Refusal::none:
            return "";
        case Refusal::empty:
            return "empty";
        case Refusal::notANumber:
            return "not-a-number";
        case Refusal::badExponent:
            return "bad-exponent";
        case Refusal::outOfRange:
            return "out-of-range";
        case Refusal::unknownUnit:
            return "unknown-unit";
        case Refusal::wrongUnit:
            return "wrong-unit";
        case Refusal::prefixNotAllowed:
            break;
    }
    return "prefix-not-allowed";
}

AnswerRead readAnswer(const std::string_view text, const Unit expected) {
    std::string_view rest = trimmedAnswer(text);
    if (rest.empty()) {
        return refused(Refusal::empty);
    }
    std::string token;
    if (!takeMantissa(rest, token)) {
        return refused(Refusal::notANumber);
    }
    if (takeExponent(rest, token) == ExponentRead::broken) {
        return refused(Refusal::badExponent);
    }
    skipBlanks(rest);
    const bool unitGiven = !rest.empty();
    const UnitRead unit = unitGiven ? readUnit(rest, expected) : UnitRead{.refusal = Refusal::none, .powerOfTen = 0};
    if (unit.refusal != Refusal::none) {
        return refused(unit.refusal);
    }
    if (token.size() > kLongestNumberToken) {
        return refused(Refusal::notANumber);
    }
    // The token has the reader's syntax, so a refusal now is one of range.
    const std::optional<float> number = readNumberText(token);
    if (!number.has_value()) {
        return refused(Refusal::outOfRange);
    }
    return AnswerRead{.value = static_cast<double>(*number) * powerOfTen(unit.powerOfTen),
                      .refusal = Refusal::none,
                      .number = *number,
                      .prefixPowerOfTen = unit.powerOfTen,
                      .unitGiven = unitGiven};
}

}  // namespace quendravo
