// A standard input left non-blocking by another program (a terminal after
// a program that set O_NONBLOCK and did not put it back, or a non-blocking
// pipe) is waited on as any other: the program reads what comes, when it
// comes, and takes nothing for a failed read.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/spawned_program.hpp"
#include "support/terminal_program.hpp"

namespace {

using quendravo::testing::Input;
using quendravo::testing::Launch;
using quendravo::testing::Output;
using quendravo::testing::TerminalProgram;

std::string fixture(const std::string& name) {
    std::ifstream file(std::string(QUENDRAVO_TRANSCRIPTS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Long enough for a read that fails at once to have ended the program.
constexpr std::chrono::milliseconds kNothingTyped{300};

void writeAll(const int descriptor, const std::string& bytes) {
    ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(NonBlockingInput, APipeIsWaitedOnUntilItsWriterIsDone) {
    std::array<int, 2> input{};
    std::array<int, 2> output{};
    ASSERT_EQ(pipe2(input.data(), O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output.data(), O_CLOEXEC), 0);
    ASSERT_EQ(fcntl(input[0], F_SETFL, fcntl(input[0], F_GETFL) | O_NONBLOCK), 0);
    const pid_t child = quendravo::testing::spawnOnDescriptors(QUENDRAVO_PROGRAM, input[0], output[1]);
    ASSERT_NE(child, -1);
    close(input[0]);
    close(output[1]);

    std::this_thread::sleep_for(kNothingTyped);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "ended before any input came";
    // The answers in two parts, the second after the program has read the first.
    const std::string answers = fixture("unit_bar.in");
    writeAll(input[1], answers.substr(0, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    writeAll(input[1], answers.substr(2));
    close(input[1]);

    std::string written;
    std::array<char, 4096> chunk{};
    for (ssize_t got = read(output[0], chunk.data(), chunk.size()); got > 0;
         got = read(output[0], chunk.data(), chunk.size())) {
        written.append(chunk.data(), static_cast<std::size_t>(got));
    }
    close(output[0]);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(written, fixture("unit_bar.out"));
}

// `quendravo > out.txt` at a terminal: the lines are read as the terminal
// gives them, unedited, once they are typed.
TEST(NonBlockingInput, ATerminalIsWaitedOnUntilTheLinesAreTyped) {
    TerminalProgram program(Launch{.command = {QUENDRAVO_PROGRAM},
                                   .input = Input::terminal,
                                   .output = Output::file,
                                   .errorsToFile = true,
                                   .nonBlockingInput = true});
    ASSERT_TRUE(program.started());
    std::this_thread::sleep_for(kNothingTyped);
    EXPECT_TRUE(program.stillRunning()) << program.errors();
    program.press(fixture("unit_bar.in"));
    const int status = program.awaitEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << program.errors();
    EXPECT_EQ(program.output(), fixture("unit_bar.out"));
    EXPECT_EQ(program.errors(), "");
}

}  // namespace
