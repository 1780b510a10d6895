#pragma once

#include <iosfwd>

namespace quendravo {

struct BarQuantities;
struct DdpReading;

using KeyWait = void (*)();

// Told what the dialogue has just written, for a front end that shows more
// than the text, such as the charging curve; an unset member is not called.
struct DialogueObserver {
    void (*reportWritten)(const BarQuantities& bar) = nullptr;
    void (*readingWritten)(float instant, const DdpReading& reading) = nullptr;
};

// The whole program on the standard streams and the console's key wait.
int runDialogue();

// The program with its command line: the usage or the version when asked
// for, a refusal for any other argument, and otherwise runDialogue().
int runDialogue(int argc, const char* const* argv);

// The same dialogue on the given streams and key wait; returns the exit
// status: 0 when it ran to the farewell, 1 when it had to stop early.
int runDialogueOn(std::istream& in, std::ostream& out, std::ostream& err, KeyWait waitForKey,
                  const DialogueObserver& observer = {});

}  // namespace quendravo
