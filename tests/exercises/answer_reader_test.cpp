#include "exercises/answer_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quendravo {
namespace {

struct ReadCase {
    const char* text;
    Unit unit;
    double value;
};

// Every form a student may write, each read as the value beside it.
const ReadCase kReadCases[] = {
    {"1.39e-15", Unit::farad, 1.39e-15},
    {"1,39e-15", Unit::farad, 1.39e-15},
    {"1.39E-15", Unit::farad, 1.39e-15},
    {"1.39e+3", Unit::farad, 1.39e3},
    {"1.39e3", Unit::farad, 1.39e3},
    {"1.39\u00b710^-15", Unit::farad, 1.39e-15},
    {"1.39\u22c510^-15", Unit::farad, 1.39e-15},
    {"1.39x10^-15", Unit::farad, 1.39e-15},
    {"1.39X10^-15", Unit::farad, 1.39e-15},
    {"1.39*10^-15", Unit::farad, 1.39e-15},
    {"1,39 \u00d7 10^(-15)", Unit::farad, 1.39e-15},
    {"1.39\u00d710\u207b\u00b9\u2075", Unit::farad, 1.39e-15},
    {"1.39 \u00d7 10\u00b2\u2070 F", Unit::farad, 1.39e20},
    {"2\u00d710\u207a\u00b3", Unit::farad, 2e3},
    {"1.39 fF", Unit::farad, 1.39e-15},
    {"1.39fF", Unit::farad, 1.39e-15},
    {" \t1.39e-15 F  ", Unit::farad, 1.39e-15},
    {"1.39\u00a0pF", Unit::farad, 1.39e-12},
    {"1,39\u202fnF", Unit::farad, 1.39e-9},
    // Thin, hair, figure and medium mathematical spaces are blanks too,
    // before a unit, around a times sign and around the answer.
    {"7.4613\u2009V", Unit::volt, 7.4613},
    {"7.4613\u200aV", Unit::volt, 7.4613},
    {"7.4613\u2007V", Unit::volt, 7.4613},
    {"7.4613\u205fV", Unit::volt, 7.4613},
    {"1.39\u2009\u00d7\u200910^-15\u2009F", Unit::farad, 1.39e-15},
    {"\u20097.4613 V\u205f", Unit::volt, 7.4613},
    {"5", Unit::volt, 5.0},
    {".5", Unit::volt, 0.5},
    {"5.", Unit::volt, 5.0},
    {"+5 V", Unit::volt, 5.0},
    {"-2.5 V", Unit::volt, -2.5},
    {"\u22122,5 V", Unit::volt, -2.5},
    {"2.5 mV", Unit::volt, 2.5e-3},
    {"2.5 kV", Unit::volt, 2.5e3},
    {"3 \u03a9", Unit::ohm, 3.0},
    {"3 \u2126", Unit::ohm, 3.0},
    {"3 ohm", Unit::ohm, 3.0},
    {"3 Ohm", Unit::ohm, 3.0},
    {"3 k\u03a9", Unit::ohm, 3e3},
    {"3 kohm", Unit::ohm, 3e3},
    {"3 m\u03a9", Unit::ohm, 3e-3},
    {"0.36 mOhm", Unit::ohm, 0.36e-3},
    {"2 m", Unit::metre, 2.0},
    {"2 mm", Unit::metre, 2e-3},
    {"2 cm", Unit::metre, 2e-2},
    {"2 \u00b5m", Unit::metre, 2e-6},
    {"2 \u03bcm", Unit::metre, 2e-6},
    {"2 um", Unit::metre, 2e-6},
    {"2 km", Unit::metre, 2e3},
    {"2 m\u00b2", Unit::squareMetre, 2.0},
    {"2 m^2", Unit::squareMetre, 2.0},
    {"2 mq", Unit::squareMetre, 2.0},
    {"2 cm\u00b2", Unit::squareMetre, 2e-4},
    {"2 cmq", Unit::squareMetre, 2e-4},
    {"2 mm^2", Unit::squareMetre, 2e-6},
    {"3.14e-4 m\u00b2", Unit::squareMetre, 3.14e-4},
    {"6.9e-19 s", Unit::second, 6.9e-19},
    {"6.9 ns", Unit::second, 6.9e-9},
    {"6.9 ps", Unit::second, 6.9e-12},
    {"6.9 ms", Unit::second, 6.9e-3},
    {"6,9\u00b710^-4 fs", Unit::second, 6.9e-19},
    // The bar on rails' units; the gram with its prefixes, the kilogram among them.
    {"5.63 kg", Unit::kilogram, 5.63},
    {"563 g", Unit::kilogram, 0.563},
    {"563 mg", Unit::kilogram, 5.63e-4},
    {"9.99 A", Unit::ampere, 9.99},
    {"12 mA", Unit::ampere, 1.2e-2},
    {"-10 N", Unit::newton, -10.0},
    {"2 kN", Unit::newton, 2e3},
    {"99.9 W", Unit::watt, 99.9},
    {"3 mW", Unit::watt, 3e-3},
    {"56.3 C", Unit::coulomb, 56.3},
    {"281 J", Unit::joule, 281.0},
    {"2 kJ", Unit::joule, 2e3},
    {"1.5 m/s", Unit::metrePerSecond, 1.5},
    {"2 km/s", Unit::metrePerSecond, 2e3},
};

TEST(AnswerReader, EveryFormReadsAsItsValue) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.text);
        const AnswerRead read = readAnswer(c.text, c.unit);
        ASSERT_TRUE(read.value.has_value()) << refusalKey(read.refusal);
        EXPECT_EQ(read.refusal, Refusal::none);
        // The number is read as a float, then scaled: a float's precision.
        EXPECT_NEAR(*read.value / c.value, 1.0, 1e-7);
    }
}

TEST(AnswerReader, TellsWhatWasRead) {
    const AnswerRead femto = readAnswer("1,39 fF", Unit::farad);
    EXPECT_EQ(femto.number, 1.39F);
    EXPECT_EQ(femto.prefixPowerOfTen, -15);
    EXPECT_TRUE(femto.unitGiven);
    const AnswerRead area = readAnswer("2 cm\u00b2", Unit::squareMetre);
    EXPECT_EQ(area.number, 2.0F);
    EXPECT_EQ(area.prefixPowerOfTen, -4);
    const AnswerRead bare = readAnswer("1.39e-15", Unit::farad);
    EXPECT_EQ(bare.number, 1.39e-15F);
    EXPECT_EQ(bare.prefixPowerOfTen, 0);
    EXPECT_FALSE(bare.unitGiven);
    // Exactly the program's own reading when there is no prefix.
    EXPECT_EQ(*bare.value, static_cast<double>(1.39e-15F));
}

struct RefusalCase {
    const char* text;
    Unit unit;
    Refusal refusal;
};

const RefusalCase kRefusalCases[] = {
    {"", Unit::volt, Refusal::empty},
    {" \t\u00a0", Unit::volt, Refusal::empty},
    {"abc", Unit::volt, Refusal::notANumber},
    {"V", Unit::volt, Refusal::notANumber},
    {"-", Unit::volt, Refusal::notANumber},
    {".", Unit::volt, Refusal::notANumber},
    {"1.2.3", Unit::volt, Refusal::notANumber},
    {"1.000,5", Unit::volt, Refusal::notANumber},
    {"1,000,000", Unit::volt, Refusal::notANumber},
    {"e5", Unit::volt, Refusal::notANumber},
    {"1e", Unit::volt, Refusal::badExponent},
    {"1e-", Unit::volt, Refusal::badExponent},
    {"1E V", Unit::volt, Refusal::badExponent},
    {"2\u00b710^", Unit::volt, Refusal::badExponent},
    {"2\u00b710^-", Unit::volt, Refusal::badExponent},
    {"3\u00d710", Unit::volt, Refusal::badExponent},
    {"3 x 11^2", Unit::volt, Refusal::badExponent},
    {"2x10^(3", Unit::volt, Refusal::badExponent},
    {"2\u00d710\u207b", Unit::volt, Refusal::badExponent},
    {"1e40", Unit::volt, Refusal::outOfRange},
    {"-4e38 V", Unit::volt, Refusal::outOfRange},
    {"5 V", Unit::ohm, Refusal::wrongUnit},
    {"5 mV", Unit::ohm, Refusal::wrongUnit},
    {"5 m", Unit::squareMetre, Refusal::wrongUnit},
    {"5 m\u00b2", Unit::metre, Refusal::wrongUnit},
    {"5 mm", Unit::second, Refusal::wrongUnit},
    // A unit of the bar on rails where another is asked.
    {"5 kg", Unit::volt, Refusal::wrongUnit},
    {"5 lb", Unit::volt, Refusal::unknownUnit},
    {"5 cm/s", Unit::metrePerSecond, Refusal::prefixNotAllowed},
    {"5 v", Unit::volt, Refusal::unknownUnit},
    {"5 V V", Unit::volt, Refusal::unknownUnit},
    {"5 VV", Unit::volt, Refusal::unknownUnit},
    {"1 2", Unit::volt, Refusal::unknownUnit},
    {"1.5 10^3", Unit::volt, Refusal::unknownUnit},
    {"5 volt", Unit::volt, Refusal::unknownUnit},
    {"5 MV", Unit::volt, Refusal::prefixNotAllowed},
    {"5 G\u03a9", Unit::ohm, Refusal::prefixNotAllowed},
    {"5 aF", Unit::farad, Refusal::prefixNotAllowed},
    {"5 cV", Unit::volt, Refusal::prefixNotAllowed},
    {"5 cs", Unit::second, Refusal::prefixNotAllowed},
    {"5 dam", Unit::metre, Refusal::prefixNotAllowed},
};

TEST(AnswerReader, RefusesAnythingElseWithItsReason) {
    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.text);
        const AnswerRead read = readAnswer(c.text, c.unit);
        EXPECT_FALSE(read.value.has_value());
        EXPECT_EQ(refusalKey(read.refusal), refusalKey(c.refusal));
    }
}

TEST(AnswerReader, AnOverLongNumberIsRefusedWhole) {
    const std::string digits(5000, '7');
    EXPECT_EQ(readAnswer(digits, Unit::volt).refusal, Refusal::notANumber);
    EXPECT_EQ(readAnswer("0." + digits + " V", Unit::volt).refusal, Refusal::notANumber);
}

TEST(AnswerReader, EachQuantityIsInItsSiUnit) {
    EXPECT_EQ(unitSymbol(unitOf(Quantity::baseArea)), "m\u00b2");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::resistance)), "\u03a9");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::femmax)), "V");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::capacitance)), "F");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::distanceToDdpMax)), "m");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::timeToDdpMax)), "s");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::timeConstant)), "s");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::ddp)), "V");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::mass)), "kg");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::current)), "A");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::brakingForce)), "N");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::power)), "W");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::resistorVoltage)), "V");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::mechanicalTime)), "s");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::stoppingDistance)), "m");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::charge)), "C");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::heat)), "J");
    EXPECT_EQ(unitSymbol(unitOf(Quantity::terminalSpeed)), "m/s");
}

}  // namespace
}  // namespace quendravo
