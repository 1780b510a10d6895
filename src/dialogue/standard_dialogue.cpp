#include "dialogue/standard_dialogue.hpp"

#include "console/key_wait.hpp"
#include "console/standard_streams.hpp"
#include "dialogue/dialogue.hpp"

namespace quendravo {

int runDialogue() {
    return runOnStandardStreams([](const StandardStreams& streams) {
        const Console console{
            .in = streams.in, .out = streams.out, .err = streams.err, .inputSourceFailed = streams.inputSourceFailed};
        return runDialogueOn(console, waitForKey);
    });
}

}  // namespace quendravo
