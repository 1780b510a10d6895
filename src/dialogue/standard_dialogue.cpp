#include "dialogue/standard_dialogue.hpp"

#include <cstdio>

#include "console/key_wait.hpp"
#include "console/standard_streams.hpp"
#include "dialogue/dialogue.hpp"

namespace quendravo {

namespace {

// Where standard input goes through C stdio (libc++ always, libstdc++ when
// synced), a failed read ends the C++ stream as its end would; the C
// stream's error flag is then the only sign of the difference.
bool standardInputFailed() { return std::ferror(stdin) != 0; }

}  // namespace

int runDialogue() {
    const StandardStreams streams = adoptStandardStreams();
    const Console console{
        .in = streams.in, .out = streams.out, .err = streams.err, .inputSourceFailed = standardInputFailed};
    return runDialogueOn(console, waitForKey);
}

}  // namespace quendravo
