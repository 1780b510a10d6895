// Runs the real program on the inputs under transcripts/ and compares what
// it writes, byte for byte, with the transcript beside each input: NAME.out
// for standard output and NAME.err for standard error, which must stay
// empty where there is no NAME.err. NAME.args, when there, holds the
// command line's arguments, one a line.
//
// Usage: transcript_tests [gtest flags] [--crlf] PROGRAM [ARGS...]
// With --crlf every line end is expected as CR LF.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.hpp"

namespace quendravo::testing {
namespace {

struct ProgramUnderTest {
    std::vector<std::string> command;
    bool crlf = false;
};

ProgramUnderTest& programUnderTest() {
    static ProgramUnderTest program;
    return program;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string fixturePath(const std::string& name) { return std::string(QUENDRAVO_TRANSCRIPTS_DIR "/") + name; }

std::string fixture(const std::string& name) { return readFile(fixturePath(name)); }

std::string fixtureOrNothing(const std::string& name) {
    return std::ifstream(fixturePath(name)).is_open() ? fixture(name) : std::string();
}

std::string withPlatformLineEnds(const std::string& text) {
    if (!programUnderTest().crlf) {
        return text;
    }
    std::string translated;
    for (const char c : text) {
        if (c == '\n') {
            translated += '\r';
        }
        translated += c;
    }
    return translated;
}

bool hasBareLineFeed(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

ProgramRun runOn(const std::string& input, const std::string& stdoutPath = "",
                 const std::vector<std::string>& arguments = {}) {
    RunRequest request;
    request.command = programUnderTest().command;
    request.command.insert(request.command.end(), arguments.begin(), arguments.end());
    request.input = input;
    request.stdoutPath = stdoutPath;
    return runProgram(request);
}

ProgramRun runReading(const std::string& stdinPath) {
    RunRequest request;
    request.command = programUnderTest().command;
    request.stdinPath = stdinPath;
    return runProgram(request);
}

const std::string kInputEnded = "\nquendravo: l'input e' terminato prima che fossero inseriti tutti i valori\n";
const std::string kInputFailed = "\nquendravo: impossibile leggere l'input standard\n";
const std::string kOutputFailed = "\nquendravo: impossibile scrivere sull'output standard\n";

struct TranscriptCase {
    const char* name;
    int exitStatus;
};

const TranscriptCase kTranscripts[] = {
    {"unit_bar", 0},
    {"copper_bar", 0},
    {"one_line", 0},
    {"no_final_newline", 0},
    {"not_numbers", 0},
    {"decimal_comma", 0},
    {"units", 0},
    {"foreign_forms", 0},
    {"long_token", 0},
    {"zero_radius", 0},
    {"zero_field", 0},
    {"overflow", 0},
    {"queries", 0},
    {"answer_si", 0},
    {"instant_glued", 0},
    {"input_ends_at_answer", 0},
    {"empty_input", 1},
    {"input_ends_at_radius", 1},
    {"input_ends_at_instant", 1},
    {"rejected_at_end", 1},
    {"byte_order_mark", 0},
    {"byte_order_mark_elsewhere", 0},
    {"answer_taken_as_no", 0},
    {"arguments_help", 0},
    {"arguments_h", 0},
    {"arguments_version", 0},
    {"arguments_unknown", 2},
    {"arguments_two", 2},
    {"arguments_double_dash", 2},
    {"arguments_empty", 2},
};

TEST(Transcript, EachInputGivesItsTranscript) {
    for (const TranscriptCase& c : kTranscripts) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const ProgramRun result = runOn(fixture(name + ".in"), "", linesOf(fixtureOrNothing(name + ".args")));
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.out, withPlatformLineEnds(fixture(name + ".out")));
        EXPECT_EQ(result.err, withPlatformLineEnds(fixtureOrNothing(name + ".err")));
        if (programUnderTest().crlf) {
            EXPECT_FALSE(hasBareLineFeed(result.out));
            EXPECT_FALSE(hasBareLineFeed(result.err));
        }
    }
}

TEST(Transcript, UnwritableOutputIsNotASuccess) {
    const ProgramRun result = runOn(fixture("unit_bar.in"), "/dev/full");
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, withPlatformLineEnds(kOutputFailed));
}

TEST(Transcript, UnwritableUsageIsNotASuccess) {
    for (const char* const argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        const ProgramRun result = runOn("", "/dev/full", {argument});
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.err, withPlatformLineEnds(kOutputFailed));
    }
}

TEST(Transcript, UnreadableInputIsNotTheEndOfInput) {
    // A directory opens but cannot be read, on every platform, whether the
    // C++ library reads it itself or through C stdio.
    const ProgramRun result = runReading("/");
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, withPlatformLineEnds(kInputFailed));
}

TEST(Transcript, ATerminalHangingUpAtTheAnswerIsNotANo) {
    if (programUnderTest().crlf) {
        // Wine takes a terminal on standard input for its console.
        GTEST_SKIP() << "standard input from a terminal under Wine";
    }
    RunRequest request;
    request.command = programUnderTest().command;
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
    quendravo::testing::ProgramUnderTest& program = quendravo::testing::programUnderTest();
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (program.command.empty() && word == "--crlf") {
            program.crlf = true;
        } else {
            program.command.push_back(word);
        }
    }
    if (program.command.empty()) {
        std::cerr << "usage: transcript_tests [gtest flags] [--crlf] PROGRAM [ARGS...]\n";
        return 2;
    }
    return RUN_ALL_TESTS();
}
