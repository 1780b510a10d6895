#include "exercises/result_line.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quendravo {
namespace {

ResultLine maria() {
    return ResultLine{
        .name = "Maria  Rossi",
        .classCode = "4B; «x»",
        .variant = 3,
        .settings = {.material = 1,
                     .fieldMayReverse = true,
                     .motionMayReverse = false,
                     .tolerance = Tolerance::onePerCent,
                     .asked = "baseArea,resistance",
                     .instants = "1\u03c4"},
        .answers = {{.question = "Area di base", .typed = "1.2566e-5", .verdictWords = "è stato usato il diametro"},
                    {.question = "Resistenza", .typed = "", .verdictWords = "non si legge"},
                    {.question = "ddp all'istante t = 1 \u03c4", .typed = "a; b »c", .verdictWords = "non si legge"}},
        .right = 0,
        .seen = SolutionSeen::afterGivingUp,
    };
}

TEST(ResultLine, ReadsBackAsWrittenWithItsOwnWordsAndTheStudentsTextsQuoted) {
    const std::string text = resultLineText(maria());
    EXPECT_NE(text.find("Risultato di «Maria Rossi»; classe «4B; «x»»»; variante 3; "
                        "Area di base: «1.2566e-5» – è stato usato il diametro; Resistenza: nessuna risposta; "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("punteggio 0/3; soluzione vista dopo «Mi arrendo»; impostazioni rame/B/1/"
                        "baseArea,resistance/1\u03c4; controllo "),
              std::string::npos)
        << text;
    const FoundLines found = resultLinesIn(text);
    ASSERT_EQ(found.lines.size(), 1U);
    EXPECT_TRUE(found.lines[0].whole);
    const ResultLine& line = found.lines[0].line;
    EXPECT_EQ(line.name, "Maria Rossi");
    EXPECT_EQ(line.classCode, "4B; «x»");
    EXPECT_EQ(line.variant, 3);
    ASSERT_EQ(line.answers.size(), 3U);
    EXPECT_EQ(line.answers[0].typed, "1.2566e-5");
    EXPECT_EQ(line.answers[1].typed, "");
    EXPECT_EQ(line.answers[2].typed, "a; b »c");
    EXPECT_EQ(line.seen, SolutionSeen::afterGivingUp);
    EXPECT_EQ(line.settings.material, 1U);
    EXPECT_TRUE(line.settings.fieldMayReverse);
    EXPECT_FALSE(line.settings.motionMayReverse);
    EXPECT_EQ(line.settings.asked, "baseArea,resistance");
    EXPECT_EQ(line.settings.instants, "1\u03c4");
}

// A class asked the bar on rails' quantities names its regime last, as its
// link does; a line of any other class has none and reads back without it.
TEST(ResultLine, ARailsClassCarriesItsRegime) {
    for (const RailsRegime regime : {RailsRegime::pushed, RailsRegime::letGo, RailsRegime::pulled}) {
        ResultLine line = maria();
        line.settings.rails = regime;
        const FoundLines found = resultLinesIn(resultLineText(line));
        ASSERT_EQ(found.lines.size(), 1U);
        EXPECT_TRUE(found.lines[0].whole);
        EXPECT_EQ(found.lines[0].line.settings.rails, regime);
        EXPECT_EQ(found.lines[0].line.settings.instants, "1\u03c4");
    }
    ResultLine pulled = maria();
    pulled.settings.rails = RailsRegime::pulled;
    EXPECT_NE(resultLineText(pulled).find("/1\u03c4/tirata; controllo "), std::string::npos);
    EXPECT_EQ(resultLinesIn(resultLineText(maria())).lines.at(0).line.settings.rails, std::nullopt);
}

// As a messaging app or an e-mail delivers them: a time and a sender before,
// words after, lines broken and spaced anew, the same line twice.
TEST(ResultLine, FoundAmongOtherTextBrokenAndSpacedAnyhowEachOnce) {
    ResultLine other = maria();
    other.name = "Luca";
    other.variant = 7;
    other.seen = SolutionSeen::no;
    const std::string first = resultLineText(maria());
    std::string broken = resultLineText(other);
    broken.replace(broken.find("; variante"), 2, ";\r\n  ");
    broken.replace(broken.find(" punteggio"), 1, "\xc2\xa0\n");
    const std::string pasted = "[13:02, 2/1/2027] Maria: " + first + " grazie!\n\n> " + broken + "\nCiao\n" + first;
    const FoundLines found = resultLinesIn(pasted);
    ASSERT_EQ(found.lines.size(), 2U);
    EXPECT_EQ(found.lines[0].line.name, "Maria Rossi");
    EXPECT_EQ(found.lines[1].line.name, "Luca");
    EXPECT_EQ(found.lines[1].line.variant, 7);
    EXPECT_TRUE(found.lines[0].whole);
    EXPECT_TRUE(found.lines[1].whole);
    EXPECT_EQ(found.unread, 0U);
}

// Any change to what the check code covers is caught, the code itself is
// read in either case, and a line cut short is counted as not read.
TEST(ResultLine, AnEditOrAGarbleIsFlaggedAndACutLineIsNotRead) {
    const std::string text = resultLineText(maria());
    const std::size_t code = text.rfind(' ') + 1;
    const struct {
        std::string_view from;
        std::string_view to;
    } edits[] = {{"1.2566e-5", "1.2566e-6"},
                 {"punteggio 0/3", "punteggio 3/3"},
                 {"variante 3", "variante 4"},
                 {"Maria", "Mario"},
                 {" dopo «Mi arrendo»", ""},
                 {"rame/B", "rame/-"},
                 {"è stato usato il diametro", "corretto"}};
    for (const auto& edit : edits) {
        std::string edited = text;
        edited.replace(edited.find(edit.from), edit.from.size(), edit.to);
        const FoundLines found = resultLinesIn(edited);
        ASSERT_EQ(found.lines.size(), 1U) << edit.from;
        EXPECT_FALSE(found.lines[0].whole) << edit.from;
    }
    std::string lower = text;
    for (std::size_t i = code; i < lower.size(); ++i) {
        lower[i] = static_cast<char>(lower[i] >= 'A' && lower[i] <= 'Z' ? lower[i] - 'A' + 'a' : lower[i]);
    }
    ASSERT_EQ(resultLinesIn(lower).lines.size(), 1U);
    EXPECT_TRUE(resultLinesIn(lower).lines[0].whole);
    const FoundLines cut = resultLinesIn(text.substr(0, text.find("; punteggio")));
    EXPECT_TRUE(cut.lines.empty());
    EXPECT_EQ(cut.unread, 1U);
    EXPECT_TRUE(resultLinesIn("Risultato di nessuno").lines.empty());
}

// A class test's line tells the student no verdict, and reads back the same.
TEST(ResultLine, WithNoVerdictsSaysTheAnswersAlone) {
    ResultLine test = maria();
    for (HandedAnswer& answer : test.answers) {
        answer.verdictWords.clear();
    }
    const std::string text = resultLineText(test);
    EXPECT_NE(text.find("Area di base: «1.2566e-5»; Resistenza: nessuna risposta; "), std::string::npos) << text;
    const FoundLines found = resultLinesIn(text);
    ASSERT_EQ(found.lines.size(), 1U);
    EXPECT_TRUE(found.lines[0].whole);
    EXPECT_EQ(found.lines[0].line.answers[2].typed, "a; b »c");
}

}  // namespace
}  // namespace quendravo
