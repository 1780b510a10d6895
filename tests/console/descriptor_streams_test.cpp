// The standard streams of the POSIX program: every insertion one whole write,
// completed when a signal or a full pipe cuts it short; a failed read told
// from the end of input; a closed pipe still ending the program.

#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/descriptor_streams.hpp"
#include "dialogue/texts.hpp"
#include "support/spawned_program.hpp"

namespace {

namespace texts = quendravo::texts;

std::string fixture(const std::string& name) {
    std::ifstream file(std::string(QUENDRAVO_TRANSCRIPTS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;
};

Pipe openPipe() {
    std::array<int, 2> ends{};
    EXPECT_EQ(pipe(ends.data()), 0);
    return Pipe{.readEnd = ends[0], .writeEnd = ends[1]};
}

// Starts the program in a session of its own with the given descriptors as
// its standard input and output; returns its wait status.
int runProgram(const int input, const int output) {
    const pid_t child = quendravo::testing::spawnOnDescriptors(QUENDRAVO_PROGRAM, input, output);
    EXPECT_NE(child, -1);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
}

int openFixture(const std::string& name) {
    const int descriptor = open((std::string(QUENDRAVO_TRANSCRIPTS_DIR) + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(descriptor, 0);
    return descriptor;
}

// What the program writes to a socket that keeps the bounds of each write,
// one string for each write.
std::vector<std::string> writesOfRun(const std::string& inputFixture) {
    std::array<int, 2> ends{};
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()), 0);
    const int input = openFixture(inputFixture);
    const int status = runProgram(input, ends[1]);
    close(input);
    close(ends[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> writes;
    std::array<char, 65536> message{};
    for (ssize_t got = recv(ends[0], message.data(), message.size(), 0); got > 0;
         got = recv(ends[0], message.data(), message.size(), 0)) {
        writes.emplace_back(message.data(), static_cast<std::size_t>(got));
    }
    close(ends[0]);
    return writes;
}

TEST(StandardOutput, EachInsertionIsOneWholeWriteOfItsOwn) {
    const std::vector<std::string> writes = writesOfRun("unit_bar.in");
    std::string joined;
    for (const std::string& write : writes) {
        joined += write;
    }
    EXPECT_EQ(joined, fixture("unit_bar.out"));
    const std::vector<std::string> opening{std::string(texts::kTitle),      "\n\n", "\n",
                                           std::string(texts::kNote),       "\n\n", "\n",
                                           std::string(texts::kFieldPrompt)};
    ASSERT_GE(writes.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + static_cast<std::ptrdiff_t>(opening.size())),
              opening);
    // A number is one insertion, whatever it takes to make its text.
    const std::vector<std::string> area{std::string(texts::kAreaLabel), "3.14159", std::string(texts::kAreaUnit)};
    EXPECT_NE(std::search(writes.begin(), writes.end(), area.begin(), area.end()), writes.end());
}

TEST(StandardOutput, AClosedPipeEndsTheProgramByItsSignal) {
    const Pipe output = openPipe();
    close(output.readEnd);
    const int input = openFixture("unit_bar.in");
    const int status = runProgram(input, output.writeEnd);
    close(input);
    close(output.writeEnd);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

void noteAlarm(int /*signal*/) {}

// Reads everything from the descriptor, slowly, so that the writer keeps
// finding the pipe full; the alarms are for the writer alone.
std::string drainSlowly(const int descriptor) {
    sigset_t alarms;
    sigemptyset(&alarms);
    sigaddset(&alarms, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarms, nullptr);
    std::string taken;
    std::array<char, 1000> chunk{};
    for (;;) {
        const ssize_t got = read(descriptor, chunk.data(), chunk.size());
        if (got <= 0) {
            return taken;
        }
        taken.append(chunk.data(), static_cast<std::size_t>(got));
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

TEST(WriteWhole, AWriteCutShortBySignalsGoesOnWhereItStopped) {
    const Pipe pipe = openPipe();
    fcntl(pipe.writeEnd, F_SETPIPE_SZ, 4096);
    // No restart: a signal during the write makes it return early, with
    // part of the bytes taken or with EINTR.
    struct sigaction alarm {};
    alarm.sa_handler = noteAlarm;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &alarm, &previous), 0);
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>('a' + i % 23);
    }
    std::string taken;
    std::thread reader([&] { taken = drainSlowly(pipe.readEnd); });
    const itimerval often{.it_interval = {.tv_sec = 0, .tv_usec = 200}, .it_value = {.tv_sec = 0, .tv_usec = 200}};
    setitimer(ITIMER_REAL, &often, nullptr);
    const bool written = quendravo::writeWhole(pipe.writeEnd, bytes.data(), bytes.size());
    const itimerval never{};
    setitimer(ITIMER_REAL, &never, nullptr);
    close(pipe.writeEnd);
    reader.join();
    close(pipe.readEnd);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_TRUE(written);
    EXPECT_EQ(taken.size(), bytes.size());
    EXPECT_TRUE(taken == bytes);
}

// A pipe left non-blocking refuses a write while it is full: the write
// waits until the reader makes room, as on a blocking one.
TEST(WriteWhole, ANonBlockingPipeIsWaitedOnWhileItIsFull) {
    const Pipe pipe = openPipe();
    fcntl(pipe.writeEnd, F_SETPIPE_SZ, 4096);
    ASSERT_EQ(fcntl(pipe.writeEnd, F_SETFL, fcntl(pipe.writeEnd, F_GETFL) | O_NONBLOCK), 0);
    const std::string bytes(1 << 18, 'x');
    std::string taken;
    std::thread reader([&] { taken = drainSlowly(pipe.readEnd); });
    const bool written = quendravo::writeWhole(pipe.writeEnd, bytes.data(), bytes.size());
    close(pipe.writeEnd);
    reader.join();
    close(pipe.readEnd);
    EXPECT_TRUE(written);
    EXPECT_EQ(taken.size(), bytes.size());
}

TEST(WriteWhole, AnyOtherErrorIsAFailure) {
    const int directory = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(directory, 0);
    EXPECT_FALSE(quendravo::writeWhole(directory, "x", 1));
    close(directory);
    EXPECT_FALSE(quendravo::writeWhole(-1, "x", 1));
}

TEST(DescriptorInput, AFailedReadIsNotTheEnd) {
    const int directory = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(directory, 0);
    quendravo::DescriptorInput buffer(directory);
    std::istream in(&buffer);
    EXPECT_EQ(in.peek(), std::istream::traits_type::eof());
    EXPECT_TRUE(buffer.failed());
    close(directory);
}

TEST(DescriptorInput, ReadsEveryByteThenEndsCleanly) {
    const Pipe pipe = openPipe();
    const std::string text = "0.5 10\n2 1.7e-8\n";
    ASSERT_EQ(write(pipe.writeEnd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(pipe.writeEnd);
    quendravo::DescriptorInput buffer(pipe.readEnd);
    std::istream in(&buffer);
    std::ostringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), text);
    EXPECT_EQ(in.peek(), std::istream::traits_type::eof());
    EXPECT_FALSE(buffer.failed());
    close(pipe.readEnd);
}

}  // namespace
