#include "page/lab_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

TEST(AskableRecord, TheReportsQuantitiesAnExerciseMayAsk) {
    EXPECT_EQ(askableRecord(), R"(["baseArea","resistance","femmax","capacitance","distanceToDdpMax","timeToDdpMax",)"
                               R"("timeConstant","mass","mechanicalTime","terminalSpeed","current","brakingForce",)"
                               R"("power","resistorVoltage","stoppingDistance","charge","heat"])");
}

TEST(ClassRecord, NamesTheInstantNotReadAndDrawsNothing) {
    const PageSettings settings{
        .code = "4B", .material = -1, .reversals = 3, .instants = "1tau, x", .asked = "femmax", .tolerance = 1};
    EXPECT_EQ(classRecord(settings, 3), R"({"refused":"instants","refusedItem":"x","instants":"","variants":[]})");
}

}  // namespace
}  // namespace quendravo::page
