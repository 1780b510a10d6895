#pragma once

#include <string>
#include <vector>

namespace quendravo::testing {

struct RunRequest {
    std::vector<std::string> command;
    std::string input;  // what standard input holds
    // When set, standard input is a terminal of its own that holds `input`
    // and hangs up once standard output has shown this text, so that the
    // program's next read fails.
    std::string hangUpAfter;
};

struct ProgramRun {
    std::string out;
    std::string err;
    int exitStatus = -1;  // -1 unless the program exited by itself
    int signal = 0;       // the signal that ended it, if one did
    bool timedOut = false;
};

// Runs the command in a session of its own, so that it has no controlling
// terminal and can never wait on the terminal of whoever runs the tests.
// A run that outlives the time limit is killed and reported as timed out.
ProgramRun runProgram(const RunRequest& request);

}  // namespace quendravo::testing
