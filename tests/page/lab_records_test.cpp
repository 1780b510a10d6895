#include "page/lab_records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/class_settings.hpp"
#include "exercises/judging.hpp"
#include "exercises/result_line.hpp"
#include "exercises/variant.hpp"
#include "numbers/number_text.hpp"
#include "page/exercise_records.hpp"

namespace quendravo::page {
namespace {

constexpr BarInputs kCopperBar{
    .magneticField = 0.5F, .speed = 10, .length = 2, .resistivity = 1.7e-8F, .radius = 0.01F};

TEST(FieldRecord, ReadsAsTheConsoleReadsOneNumber) {
    struct Case {
        std::string_view text;
        std::string record;
    };
    const std::vector<Case> cases{
        {" 2.50 \n", R"({"accepted":true,"blank":false,"value":2.5,"text":"2.5"})"},
        {"\t ", R"({"accepted":false,"blank":true,"value":0,"text":"quendravo: \"\" non e' un numero valido: )"
                R"(si attende un numero, con il punto come separatore decimale"})"},
        {"1e39", R"({"accepted":false,"blank":false,"value":0,"text":"quendravo: \"1e39\" non e' un numero valido: )"
                 R"(si attende un numero, con il punto come separatore decimale"})"},
        {"1 2", R"({"accepted":false,"blank":false,"value":0,"text":"quendravo: \"1 2\" non e' un numero valido: )"
                R"(si attende un numero, con il punto come separatore decimale"})"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(fieldRecord(each.text), each.record) << each.text;
    }
}

TEST(SnapRecord, TheNearestValueWhoseTextReadsBackAsItself) {
    EXPECT_EQ(snapRecord(0.1234567F),
              R"({"accepted":true,"blank":false,"value":0.12345699965953827,"text":"0.123457"})");
    // A slider's stop is snapped alike: 8 stops up from a tenth is 1.
    EXPECT_EQ(slideRecord(5, -1), snapRecord(1.0F));
}

TEST(MomentRecord, SnapsTheTimeBeforeReadingTheBar) {
    const std::string moment = momentRecord(kCopperBar, 1.23456789e-19F);
    EXPECT_NE(moment.find(R"("time":{"value":1.2345700369157202e-19,"text":"1.23457e-19"})"), std::string::npos)
        << moment;
}

TEST(MomentRecord, TheDistanceAtTheStartIsZeroTheDdpAsTheConsoleWritesIt) {
    // Reversed, the bar has covered no way at t = 0: the page writes 0. The
    // ddp there is the console's reading, which it writes -0.
    BarInputs backwards = kCopperBar;
    backwards.speed = -10;
    const std::string moment = momentRecord(backwards, 0);
    EXPECT_NE(moment.find(R"("distance":{"value":0,"text":"0"})"), std::string::npos) << moment;
    EXPECT_NE(moment.find(R"("ddp":{"value":-0,"text":"-0"})"), std::string::npos) << moment;
}

TEST(AskableRecord, TheReportsQuantitiesAnExerciseMayAsk) {
    EXPECT_EQ(askableRecord(), R"(["baseArea","resistance","femmax","capacitance","distanceToDdpMax","timeToDdpMax",)"
                               R"("timeConstant","mass","mechanicalTime","terminalSpeed","current","brakingForce",)"
                               R"("power","resistorVoltage","stoppingDistance","charge","heat"])");
}

// The start of a class record, before its variants.
std::string headOf(const std::string& record) { return record.substr(0, record.find(R"(,"variants")")); }

TEST(ClassRecord, HostileSettingsAreTakenAsMeantOrRefusedByName) {
    struct Case {
        std::string_view instants;
        std::string_view asked;
        std::string head;
    };
    const std::vector<Case> cases{
        {"1tau, x", "femmax", R"({"refused":"instants","refusedItem":"1tau,","instantsLeft":0,"instants":"")"},
        {"1tau; x", "femmax", R"({"refused":"instants","refusedItem":"x","instantsLeft":0,"instants":"")"},
        {"1\xcf\x84;;2\xcf\x84", "", R"({"refused":"emptyInstant","refusedItem":"","instantsLeft":0,"instants":"")"},
        {",", "", R"({"refused":"instants","refusedItem":",","instantsLeft":0,"instants":"")"},
        {";", "femmax", R"({"refused":"emptyInstant","refusedItem":"","instantsLeft":0,"instants":"")"},
        {"", "", R"({"refused":"asked","refusedItem":"","instantsLeft":0,"instants":"")"},
        {"  ", "nothing", R"({"refused":"asked","refusedItem":"","instantsLeft":0,"instants":"")"},
        {"0", "", R"({"refused":"draw","refusedItem":"","instantsLeft":0,"instants":"0s")"},
        {"1,5\xcf\x84 2,5e-19 s", "",
         "{\"refused\":\"\",\"refusedItem\":\"\",\"instantsLeft\":0,\"instants\":\"1.5\xcf\x84,2.5e-19s\""},
    };
    for (const Case& each : cases) {
        const PageSettings settings{.code = "4B",
                                    .material = -1,
                                    .reversals = 3,
                                    .instants = each.instants,
                                    .asked = each.asked,
                                    .tolerance = 1};
        EXPECT_EQ(headOf(classRecord(settings, 3)), each.head) << each.instants;
    }
}

TEST(ClassRecord, AHundredInstantsAtMostTheRestCounted) {
    std::string typed;
    for (int i = 1; i <= 150; ++i) {
        typed += std::to_string(i) + "tau ";
    }
    const PageSettings settings{
        .code = "4B", .material = 0, .reversals = 0, .instants = typed, .asked = "", .tolerance = 1};
    const std::string record = classRecord(settings, 1);
    EXPECT_NE(record.find(R"("refused":"","refusedItem":"","instantsLeft":50,)"), std::string::npos);
    EXPECT_NE(record.find(R"("key":"ddp-100")"), std::string::npos);
    EXPECT_EQ(record.find(R"("key":"ddp-101")"), std::string::npos);
}

TEST(VariantRecord, ReadsTheInstantsAsTheLinkCarriesThem) {
    const PageSettings linked{
        .code = "4B", .material = 0, .reversals = 0, .instants = "1s,5\xcf\x84", .asked = "", .tolerance = 1};
    EXPECT_NE(variantRecord(linked, 2).find("\"instants\":\"1s,5\xcf\x84\",\"variants\":[{\"number\":2"),
              std::string::npos);
    const PageSettings broken{
        .code = "4B", .material = 0, .reversals = 0, .instants = "1\xcf\x84,,2\xcf\x84", .asked = "", .tolerance = 1};
    EXPECT_EQ(headOf(variantRecord(broken, 1)),
              R"({"refused":"emptyInstant","refusedItem":"","instantsLeft":0,"instants":"")");
}

TEST(ClassRecord, ADistanceIsAskedAsADisplacementWhereTheMotionMayReverse) {
    for (const int reversals : {0, 1, 2, 3}) {
        const PageSettings settings{.code = "4B",
                                    .material = 0,
                                    .reversals = reversals,
                                    .instants = "",
                                    .asked = "distanceToDdpMax",
                                    .tolerance = 1};
        const std::string record = classRecord(settings, 1);
        const bool displacement = (reversals & 2) != 0;
        EXPECT_NE(record.find(displacement ? R"("displacement":true)" : R"("displacement":false)"), std::string::npos)
            << reversals;
    }
}

TEST(JudgedRecords, EveryAnswerJudgedInTheQuestionsOrder) {
    const PageSettings settings{
        .code = "4B", .material = 0, .reversals = 0, .instants = "1\xcf\x84", .asked = "femmax", .tolerance = 1};
    const std::vector<std::string_view> answers{"", "x", "1 m"};
    EXPECT_EQ(judgedRecords(settings, 1, answers),
              R"([{"verdict":"unreadable","refusal":"empty"},{"verdict":"unreadable","refusal":"not-a-number"},)"
              R"({"verdict":"unreadable","refusal":""}])");
}

// A class's line for variant 2 of 4B (copper, 1 %, the base area and the
// resistance asked), with these answers and these words.
ResultLine lineOf(const std::string& area, const std::string& resistance, const std::string& said) {
    return ResultLine{
        .name = "Ada",
        .classCode = "4B",
        .variant = 2,
        .settings = {.material = 1,
                     .fieldMayReverse = false,
                     .motionMayReverse = false,
                     .tolerance = Tolerance::onePerCent,
                     .asked = "baseArea,resistance",
                     .instants = ""},
        .answers = {{.question = "Area di base", .typed = area, .verdictWords = said},
                    {.question = "Resistenza", .typed = resistance, .verdictWords = said}},
        .right = 2,
        .seen = SolutionSeen::no,
    };
}

bool holds(const std::string& record, const std::string_view part) { return record.find(part) != std::string::npos; }

// The teacher's judging trusts neither the line's verdicts nor its score:
// each answer is judged again from the settings and the answer as typed.
TEST(ClassResults, EachAnswerJudgedAgainAndEachNamedMistakeCountedOncePerStudent) {
    const ClassSettings settings{.classCode = "4B", .material = 1, .instants = {}};
    const Variant variant = drawVariant(settings, 2).value();
    const std::string area = writtenText(expectedValue(variant, {.quantity = Quantity::baseArea, .instant = 0}));
    const std::vector<MistakenValue> mistakes =
        namedMistakes(variant, {.quantity = Quantity::resistance, .instant = 0});
    const auto diameter = std::find_if(mistakes.begin(), mistakes.end(),
                                       [](const MistakenValue& each) { return each.verdict == Verdict::diameter; });
    ASSERT_NE(diameter, mistakes.end());
    const std::string record = classResultsRecord(resultLineText(lineOf(area, writtenText(diameter->value), "ok")) +
                                                  "\n" + resultLineText(lineOf("", "3 mm", "")));
    EXPECT_TRUE(holds(record, R"("answers":[{"key":"baseArea","typed":")" + area +
                                  R"(","verdict":"ok","blank":false},)"
                                  R"({"key":"resistance","typed":")"))
        << record;
    EXPECT_TRUE(holds(record, R"("verdict":"diameter","blank":false}]})")) << record;
    EXPECT_TRUE(holds(record, R"("flag":"ok","seen":"no","right":1,"total":2)")) << record;
    EXPECT_TRUE(holds(record, R"({"key":"baseArea","typed":"","verdict":"unreadable","blank":true})")) << record;
    EXPECT_TRUE(holds(record, R"("right":0,"total":2)")) << record;
    EXPECT_TRUE(holds(record, R"("counts":[{"verdict":"diameter","students":1}],"unread":0})")) << record;
}

// A line whose questions are not its settings' (a question more, a variant
// no class has) was made by no page: judged as far as it goes, and flagged.
TEST(ClassResults, ALineWhoseQuestionsAreNotItsSettingsIsFlagged) {
    ResultLine more = lineOf("1", "2", "");
    more.answers.push_back(more.answers[0]);
    ResultLine beyond = lineOf("1", "2", "");
    beyond.variant = 0;
    for (const ResultLine& line : {more, beyond}) {
        const std::string record = classResultsRecord(resultLineText(line));
        EXPECT_TRUE(holds(record, R"("flag":"check")")) << record;
    }
}

// A class asked the bar on rails' quantities: the line carries the regime,
// so that the teacher's judging draws the bar pulled as the student's page
// did (pushed, its current would be another).
TEST(ClassResults, ARailsClassIsJudgedAgainInItsOwnRegime) {
    constexpr int kPulled = 2;
    constexpr std::size_t kGraphite = 8;
    const PageSettings settings{.code = "5C",
                                .material = static_cast<int>(kGraphite),
                                .reversals = 0,
                                .instants = "",
                                .asked = "current",
                                .tolerance = 1,
                                .regime = kPulled};
    const ClassSettings drawn{.classCode = "5C", .material = kGraphite, .instants = {}, .rails = RailsRegime::pulled};
    const std::string current =
        writtenText(expectedValue(drawVariant(drawn, 1).value(), {.quantity = Quantity::current, .instant = 0}));
    const std::string record = resultLineRecord(settings, 1, "Ada", current, 0, "");
    EXPECT_TRUE(holds(record, R"("right":1,"total":1)")) << record;
    const std::string_view lineKey = R"({"line":")";
    const std::size_t end = record.find(R"(","right")");
    ASSERT_NE(end, std::string::npos) << record;
    const std::string line = record.substr(lineKey.size(), end - lineKey.size());
    EXPECT_TRUE(holds(line, "/tirata; controllo ")) << line;
    const std::string judged = classResultsRecord(line);
    EXPECT_TRUE(holds(judged, R"("flag":"ok","seen":"no","right":1,"total":1)")) << judged;
}

// A code read back gives the page the settings it was made from, in the
// fields' own form, so that the link it writes draws the same bar.
TEST(ShortCodeRecords, ACodeReadsBackAsThePageGaveItsSettings) {
    const PageSettings settings{.code = "4B",
                                .material = 2,
                                .reversals = 1,
                                .instants = "1tau; 4.6τ",
                                .asked = "femmax,timeConstant",
                                .tolerance = 2};
    const std::string codes = shortCodesRecord(settings, 2);
    ASSERT_EQ(codes.size(), std::string_view(R"({"codes":["XXXXXX-XXXXX","XXXXXX-XXXXX"],"outside":[]})").size())
        << codes;
    const std::string second = codes.substr(std::string_view(R"({"codes":["XXXXXX-XXXXX",")").size(), 12);
    EXPECT_EQ(shortCodeExerciseRecord(second),
              R"({"found":true,"code":"4B","material":2,"reversals":1,"instants":"1τ,4.6τ",)"
              R"("asked":["femmax","timeConstant"],"tolerance":2,"variant":2})");
    EXPECT_EQ(shortCodeExerciseRecord("4B"), R"({"found":false})");
}

// Settings a code cannot hold give no code and say which they are, both at
// once; settings refused give none and name nothing.
TEST(ShortCodeRecords, NamesTheSettingsOutsideACode) {
    struct Case {
        std::string_view code;
        std::string_view instants;
        std::string_view record;
    };
    const std::vector<Case> cases{
        {"4B-2026", "1tau", R"({"codes":[],"outside":["code"]})"},
        {"4b", "1tau", R"({"codes":[],"outside":["code"]})"},
        {"4B", "1tau; 2tau; 3tau", R"({"codes":[],"outside":["instants"]})"},
        {"4B", "2e-19 s", R"({"codes":[],"outside":["instants"]})"},
        {"4B-2026", "0.33tau", R"({"codes":[],"outside":["code","instants"]})"},
        {"4B", "x", R"({"codes":[],"outside":[]})"},
    };
    for (const Case& each : cases) {
        const PageSettings settings{
            .code = each.code, .material = -1, .reversals = 0, .instants = each.instants, .asked = "", .tolerance = 1};
        EXPECT_EQ(shortCodesRecord(settings, 3), each.record) << each.code << " " << each.instants;
    }
}

}  // namespace
}  // namespace quendravo::page
