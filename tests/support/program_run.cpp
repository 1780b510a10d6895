#include "support/program_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace quendravo::testing {

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(60);

bool writeAll(const int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written <= 0) {
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

struct Input {
    int program = -1;   // the program's standard input
    int terminal = -1;  // the other end of its terminal, if it has one
};

// A terminal opened without becoming anyone's controlling terminal; what
// was typed waits in it until the program reads it.
Input terminalInput(const RunRequest& request) {
    Input input;
    input.terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (input.terminal < 0 || grantpt(input.terminal) != 0 || unlockpt(input.terminal) != 0) {
        return input;
    }
    const char* name = ptsname(input.terminal);
    input.program = name == nullptr ? -1 : open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (input.program >= 0 && !writeAll(input.terminal, request.input)) {
        close(input.program);
        input.program = -1;
    }
    return input;
}

// Otherwise the input goes through an unlinked file, so the program can read
// it at its own pace and the runner never blocks on a full pipe.
Input inputFor(const RunRequest& request) {
    Input input;
    if (!request.hangUpAfter.empty()) {
        return terminalInput(request);
    }
    char path[] = "/tmp/quendravo-input-XXXXXX";
    input.program = mkstemp(path);
    if (input.program < 0) {
        return input;
    }
    unlink(path);
    if (!writeAll(input.program, request.input)) {
        close(input.program);
        input.program = -1;
        return input;
    }
    lseek(input.program, 0, SEEK_SET);
    return input;
}

void closeIfOpen(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

[[noreturn]] void becomeProgram(const RunRequest& request, const int input, const int out, const int err) {
    setsid();
    dup2(input, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> argv(request.command.size() + 1, nullptr);
    std::transform(request.command.begin(), request.command.end(), argv.begin(),
                   [](const std::string& word) { return const_cast<char*>(word.c_str()); });
    execvp(argv[0], argv.data());
    _exit(127);
}

using Clock = std::chrono::steady_clock;

void killRun(ProgramRun& run, const pid_t pid) {
    run.timedOut = true;
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
}

// A terminal that hangs up while the program waits in a read of it fails
// that read, but one that hung up before the read reads as ended. Once the
// prompt is out, the program's main thread can only go to sleep in the read
// that follows, so the hang-up waits for that, however slowly an emulator
// gets there.
void awaitMainThreadAsleep(const pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < giveUp) {
        std::ifstream stat(path);
        std::string line;
        std::getline(stat, line);
        // The state follows the parenthesised command name.
        const std::size_t nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos || (nameEnd + 2 < line.size() && line[nameEnd + 2] == 'S')) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Reads both pipes to their end, hanging up the program's terminal once its
// output shows `hangUpAfter` and it waits for what comes next.
void collect(std::array<pollfd, 2>& pipes, std::array<std::string*, 2> sinks, ProgramRun& run, const pid_t pid,
             const Clock::time_point deadline, Input& input, const std::string& hangUpAfter) {
    while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            killRun(run, pid);
            break;
        }
        const int ready = poll(pipes.data(), pipes.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        for (std::size_t i = 0; i < pipes.size(); ++i) {
            if (pipes[i].fd < 0 || pipes[i].revents == 0) {
                continue;
            }
            std::array<char, 4096> buffer{};
            const ssize_t count = read(pipes[i].fd, buffer.data(), buffer.size());
            if (count > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(count));
                if (input.terminal >= 0 && run.out.find(hangUpAfter) != std::string::npos) {
                    awaitMainThreadAsleep(pid);
                    closeIfOpen(input.terminal);
                }
            } else if (count == 0 || errno != EINTR) {
                close(pipes[i].fd);
                pipes[i].fd = -1;
            }
        }
    }
    for (const pollfd& pipe : pipes) {
        if (pipe.fd >= 0) {
            close(pipe.fd);
        }
    }
}

int reap(ProgramRun& run, const pid_t pid, const Clock::time_point deadline) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, run.timedOut ? 0 : WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            return status;
        }
        if (done == 0 && Clock::now() >= deadline) {
            killRun(run, pid);
        } else if (done == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

}  // namespace

ProgramRun runProgram(const RunRequest& request) {
    ProgramRun run;
    Input input = inputFor(request);
    std::array<int, 2> outPipe{-1, -1};
    std::array<int, 2> errPipe{-1, -1};
    if (input.program < 0 || pipe2(outPipe.data(), O_CLOEXEC) != 0 || pipe2(errPipe.data(), O_CLOEXEC) != 0) {
        run.err = "test runner: could not prepare the program's streams";
        return run;
    }
    const auto deadline = Clock::now() + kTimeLimit;
    const pid_t pid = fork();
    if (pid < 0) {
        run.err = "test runner: could not start the program";
        return run;
    }
    if (pid == 0) {
        becomeProgram(request, input.program, outPipe[1], errPipe[1]);
    }
    closeIfOpen(input.program);
    close(outPipe[1]);
    close(errPipe[1]);
    std::array<pollfd, 2> pipes{pollfd{.fd = outPipe[0], .events = POLLIN, .revents = 0},
                                pollfd{.fd = errPipe[0], .events = POLLIN, .revents = 0}};
    collect(pipes, {&run.out, &run.err}, run, pid, deadline, input, request.hangUpAfter);
    const int status = reap(run, pid, deadline);
    closeIfOpen(input.terminal);
    if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    return run;
}

}  // namespace quendravo::testing
