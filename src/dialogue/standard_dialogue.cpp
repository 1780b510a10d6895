#include "dialogue/standard_dialogue.hpp"

#include <cstddef>
#include <cstdio>
#include <istream>
#include <optional>
#include <span>

#include "console/key_wait.hpp"
#include "console/standard_streams.hpp"
#include "dialogue/byte_order_mark.hpp"
#include "dialogue/command_line.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/texts.hpp"

namespace quendravo {

namespace {

// Where standard input goes through C stdio (libc++ always, libstdc++ when
// synced), a failed read ends the C++ stream as its end would; the C
// stream's error flag is then the only sign of the difference.
bool standardInputFailed() { return std::ferror(stdin) != 0; }

void waitForKeyWithHint() { waitForKey(texts::kKeyHint); }

int runOn(const StandardStreams& streams) {
    // Only here, at the very start of the program's own standard input; the
    // streams that the page and the tests hand the dialogue carry no mark.
    ByteOrderMarkSkip input(*streams.in.rdbuf());
    std::istream in(&input);
    const Console console{.in = in, .out = streams.out, .err = streams.err, .inputSourceFailed = standardInputFailed};
    return runDialogueOn(console, waitForKeyWithHint);
}

}  // namespace

int runDialogue() { return runOn(adoptStandardStreams()); }

int runDialogue(const int argc, const char* const* const argv) {
    const StandardStreams streams = adoptStandardStreams();
    const std::span<const char* const> words(argv, static_cast<std::size_t>(argc));
    const Console console{.in = streams.in, .out = streams.out, .err = streams.err, .inputSourceFailed = nullptr};
    if (const std::optional<int> status = answerCommandLine(words.subspan(words.empty() ? 0 : 1), console)) {
        return *status;
    }
    return runOn(streams);
}

}  // namespace quendravo
