// What only a terminal can show: the program's standard input is a
// terminal that hangs up while the program waits for the answer, which
// must read as a failed read, never as a "no".
//
// Usage: transcript_tests [gtest flags] PROGRAM [ARGS...]

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "support/program_run.hpp"

namespace quendravo::testing {
namespace {

std::vector<std::string>& programUnderTest() {
    static std::vector<std::string> command;
    return command;
}

const std::string kInputFailed = "\nquendravo: impossibile leggere l'input standard\n";

TEST(Transcript, ATerminalHangingUpAtTheAnswerIsNotANo) {
    RunRequest request;
    request.command = programUnderTest();
    request.input = "0.5 10 2 1.7e-8 0.01\n";
    request.hangUpAfter = "(s/n) ";
    const ProgramRun result = runProgram(request);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, kInputFailed);
    EXPECT_TRUE(result.out.ends_with("(s/n) "));
}

}  // namespace
}  // namespace quendravo::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::vector<std::string>& command = quendravo::testing::programUnderTest();
    command.assign(argv + 1, argv + argc);
    if (command.empty()) {
        std::cerr << "usage: transcript_tests [gtest flags] PROGRAM [ARGS...]\n";
        return 2;
    }
    return RUN_ALL_TESTS();
}
