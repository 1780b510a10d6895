// What only a terminal can show: the program's standard input is a
// terminal that hangs up while the program waits for the answer, which
// must read as a failed read, never as a "no".
//
// Usage: transcript_tests [gtest flags] PROGRAM [ARGS...]

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "support/terminal_program.hpp"

namespace quendravo::testing {
namespace {

std::vector<std::string>& programUnderTest() {
    static std::vector<std::string> command;
    return command;
}

const std::string kInputFailed = "\nquendravo: impossibile leggere l'input standard\n";

TEST(Transcript, ATerminalHangingUpAtTheAnswerIsNotANo) {
    // Standard output a pipe, so that the answers are read unedited; the
    // terminal nobody's controlling terminal, so that its hang-up sends no
    // signal.
    TerminalProgram program(Launch{.command = programUnderTest(),
                                   .output = Output::pipe,
                                   .errorsToFile = true,
                                   .controllingTerminal = false,
                                   .typedAhead = "0.5 10 2 1.7e-8 0.01\n"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitOutput("(s/n) "));
    program.hangUp();
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(program.errors(), kInputFailed);
    EXPECT_TRUE(program.output().ends_with("(s/n) "));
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
