/*
 * Checks the texts and numbers a page derives from a bar's inputs: a semicolon-separated table
 * with decimal commas, the whole-number positions of a slider, and the ticks of an axis. The table
 * tests share one bar and one list of Italian words, and cut the table into lines so that a
 * mismatch shows the line concerned. Expected figures are literals, save for the curve, whose ddp
 * is computed again from the instant each line prints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/number_text.hpp"
#include "page/axis_ticks.hpp"
#include "page/bar_records.hpp"
#include "page/data_table.hpp"
#include "page/slider_scale.hpp"

namespace quendravo::page {
namespace {

constexpr BarInputs kCopperBar{
    .magneticField = 0.5F, .speed = 10, .length = 2, .resistivity = 1.7e-8F, .radius = 0.01F};

// Built once, at the first call, and shared as const; a test that needs another word changes a
// copy.
const DataTableWords& words() {
    // One phrase to a line. Nothing but its place in the list tells what a phrase is for, so a
    // line added or moved here shifts the meaning of those after it.
    static const DataTableWords kWords = dataTableWordsFrom(
        "Campo magnetico B\nVelocit\u00e0 v\nLunghezza L\nResistivit\u00e0 \u03c1\nRaggio r\nGrandezza\nValore\n"
        "Unit\u00e0\nLetture\nIstante t (s)\nddp (V)\n% di femmax\npari a femmax nel calcolo\ns\u00ec\nno\nCurva di "
        "carica\n"
        "Grandezze della sbarra\nArea di base A\nResistenza R\nfemmax\nCapacit\u00e0 del modello C\n"
        "Costante di tempo \u03c4\nTempo per la ddpmax 4.6 \u03c4\nDistanza fino alla ddpmax");
    return kWords;
}

// Cuts at each CR LF and keeps empty lines, which separate the table's sections and count in the
// indices used below.
std::vector<std::string> linesOf(const std::string& table) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = table.find("\r\n"); end != std::string::npos; end = table.find("\r\n", start)) {
        lines.push_back(table.substr(start, end - start));
        start = end + 2;
    }
    // Text after the last CR LF would leave `start` short of the end; it is reported here and is
    // not among the lines returned.
    EXPECT_EQ(start, table.size()) << "every line ends with CR LF";
    return lines;
}

TEST(DecimalComma, TakesThePlaceOfTheFullStopAndNothingElse) {
    const std::array<std::array<std::string_view, 2>, 6> cases{{
        {"1.7e-08", "1,7e-08"},
        {"4.85404", "4,85404"},
        {"10", "10"},
        {"-0", "-0"},
        {"-nan", "-nan"},
        {"inf", "inf"},
    }};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(withDecimalComma(text), expected) << text;
    }
}

TEST(DataTable, TheCopperBarAsAnItalianSpreadsheetOpensIt) {
    const std::array instants{1e-19F, 3e-19F, 1.0F};
    const std::string table = dataTable(kCopperBar, instants, words());
    // The UTF-8 byte order mark. It has to be there before the next line drops three bytes unseen.
    ASSERT_EQ(table.substr(0, 3), "\xef\xbb\xbf");
    const std::vector<std::string> lines = linesOf(table.substr(3));
    // The part before the curve's figures: 24 lines, the last being the curve's title, so index 24
    // is the curve's header and index 25 its first point.
    const std::vector<std::string> head(lines.begin(), lines.begin() + 24);
    const std::vector<std::string> expected{
        "Grandezza;Valore;Unit\u00e0",
        "Campo magnetico B;0,5;T",
        "Velocit\u00e0 v;10;m/s",
        "Lunghezza L;2;m",
        "Resistivit\u00e0 \u03c1;1,7e-08;\u03a9\u00b7m",
        "Raggio r;0,01;m",
        "",
        "Grandezze della sbarra",
        "Grandezza;Valore;Unit\u00e0",
        "Area di base A;0,000314159;m\u00b2",
        "Resistenza R;0,000108225;\u03a9",
        "femmax;10;V",
        "Capacit\u00e0 del modello C;1,39078e-15;F",
        "Costante di tempo \u03c4;1,50518e-19;s",
        "Tempo per la ddpmax 4.6 \u03c4;6,92383e-19;s",
        "Distanza fino alla ddpmax;6,92383e-18;m",
        "",
        "Letture",
        "Istante t (s);ddp (V);% di femmax;pari a femmax nel calcolo",
        "1e-19;4,85404;48,5404;no",
        "3e-19;8,6373;86,373;no",
        "1;10;100;s\u00ec",
        "",
        "Curva di carica",
    };
    EXPECT_EQ(head, expected);
    ASSERT_EQ(lines.size(), head.size() + 1 + kCurvePoints);
    EXPECT_EQ(lines.at(24), "Istante t (s);ddp (V);% di femmax");
    EXPECT_EQ(lines.at(25), "0;0;0");
    // Each instant of the curve reads back as itself, and the ddp is the
    // model's at that very instant.
    const BarQuantities bar = computeBarQuantities(kCopperBar);
    for (std::size_t i = 25; i < lines.size(); ++i) {
        // The instant is the text before the first semicolon; its comma must become a full stop
        // again before readNumberText is given it.
        std::string instant = lines.at(i).substr(0, lines.at(i).find(';'));
        std::replace(instant.begin(), instant.end(), ',', '.');
        const std::optional<float> value = readNumberText(instant);
        ASSERT_TRUE(value.has_value()) << lines.at(i);
        EXPECT_EQ(writtenText(*value), instant) << lines.at(i);
        const std::string ddp = withDecimalComma(writtenText(ddpAt(bar, *value).value));
        // Compares as many characters as the expected ddp has, from just after the first
        // semicolon; the percentage that follows is not looked at.
        EXPECT_EQ(lines.at(i).substr(lines.at(i).find(';') + 1, ddp.size()), ddp) << lines.at(i);
    }
    // The last a little past t ddpmax.
    const std::string end = withDecimalComma(writtenText(bar.timeToDdpMax * kCurveSpan));
    // The semicolon is part of the comparison so that a longer number beginning with the same
    // digits does not match.
    EXPECT_EQ(lines.back().substr(0, end.size() + 1), end + ";");
}

TEST(DataTable, ABarWithNoCurveHasItsReadingsAloneAndAFieldWithASeparatorIsQuoted) {
    DataTableWords quoted = words();
    quoted.readings = "Letture; \"a\"";
    const std::array instants{1e-19F};
    // With no field femmax is 0 * 2 * 10 = 0, the case in which the table stops after its
    // readings.
    const BarInputs still{.magneticField = 0, .speed = 10, .length = 2, .resistivity = 1.7e-8F, .radius = 0.01F};
    const std::vector<std::string> lines = linesOf(dataTable(still, instants, quoted).substr(3));
    // Seven lines for the inputs, ten for the quantities, then the title, the header and one
    // reading: 20, with no blank line or curve after them.
    ASSERT_EQ(lines.size(), 20U);
    // The quantities in the console's digits, a NaN as it writes one.
    EXPECT_EQ(lines.at(11), "femmax;0;V");
    EXPECT_EQ(lines.at(12), "Capacit\u00e0 del modello C;-nan;F");
    // A field holding a semicolon or a quote is wrapped in quotes and each quote inside it is
    // doubled, so the quoted a ends in three: two for its own, one that closes the field.
    EXPECT_EQ(lines.at(17), "\"Letture; \"\"a\"\"\"");
    // As the console reads it: a NaN, never reached.
    EXPECT_EQ(lines.at(19), "1e-19;nan;nan;no");
}

TEST(SliderScale, StopsAtOneTwoFourFiveAndEightOfEveryDecadeBothWays) {
    // Pairs of value and expected position on a scale from 10^-3 to 10^1. With five stops to a
    // decade, 1 lies three decades up, at 15, and 0.002 is one stop above the start.
    const std::array<std::array<float, 2>, 7> cases{
        {{1.0F, 15.0F}, {2.0F, 16.0F}, {4.0F, 17.0F}, {5.0F, 18.0F}, {8.0F, 19.0F}, {10.0F, 20.0F}, {0.002F, 1.0F}}};
    for (const auto& [value, position] : cases) {
        EXPECT_EQ(sliderPosition(value, -3, 1), static_cast<int>(position)) << value;
        EXPECT_EQ(sliderPosition(-value, -3, 1), static_cast<int>(position)) << -value;
    }
    // Both ends are included: position 20 is the magnitude 10 itself. Every stop must come back
    // from its own value, even after rounding to float.
    for (int position = 0; position <= 4 * kSliderStopsPerDecade; ++position) {
        const auto value = static_cast<float>(sliderMagnitude(position, -3));
        EXPECT_EQ(sliderPosition(value, -3, 1), position) << value;
    }
    // Six stops above 10^-9 is one decade and one stop: 2e-08.
    EXPECT_EQ(writtenText(static_cast<float>(sliderMagnitude(6, -9))), "2e-08");
    // Off the scale, and values with no magnitude, at its ends.
    EXPECT_EQ(sliderPosition(1e6F, -3, 1), 20);
    EXPECT_EQ(sliderPosition(1e-9F, -3, 1), 0);
    EXPECT_EQ(sliderPosition(0.0F, -3, 1), 0);
}

TEST(AxisTicks, SecondsInMultiplesOfOnePowerOfTenAndVoltsAsTheyAreWhileTheyReadWell) {
    struct Case {
        float end;
        std::vector<float> ticks;
        int exponent;
        const char* power;
    };
    // In each row the exponent is that of the step between ticks: up to 2.5e-20 the step is 5e-21,
    // hence -21. Ends of 10 and -10 need no power, and their text is empty.
    const std::array cases{
        Case{7.61621e-19F, {0.0F, 2e-19F, 4e-19F, 6e-19F}, -19, "10\u207b\u00b9\u2079"},
        Case{10.0F, {0.0F, 2.0F, 4.0F, 6.0F, 8.0F, 10.0F}, 0, ""},
        Case{-10.0F, {0.0F, -2.0F, -4.0F, -6.0F, -8.0F, -10.0F}, 0, ""},
        Case{0.004F, {0.0F, 0.001F, 0.002F, 0.003F, 0.004F}, -3, "10\u207b\u00b3"},
        Case{1e5F, {0.0F, 2e4F, 4e4F, 6e4F, 8e4F, 1e5F}, 4, "10\u2074"},
        Case{2.5e-20F, {0.0F, 5e-21F, 1e-20F, 1.5e-20F, 2e-20F, 2.5e-20F}, -21, "10\u207b\u00b2\u00b9"},
    };
    for (const Case& each : cases) {
        const AxisTicks axis = axisTicks(each.end);
        // The loop below indexes both lists by the length of one, so a different count has to end
        // the test here.
        ASSERT_EQ(axis.ticks.size(), each.ticks.size()) << each.end;
        for (std::size_t i = 0; i < axis.ticks.size(); ++i) {
            EXPECT_FLOAT_EQ(axis.ticks.at(i), each.ticks.at(i)) << each.end;
        }
        EXPECT_EQ(axis.exponent, each.exponent) << each.end;
        EXPECT_EQ(powerOfTen(axis.exponent), each.power) << each.end;
    }
}

}  // namespace
}  // namespace quendravo::page
