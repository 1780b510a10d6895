#pragma once

#include <iosfwd>

namespace quendravo {

using KeyWait = void (*)();

// The whole program on the standard streams and the console's key wait.
int runDialogue();

// The same dialogue on the given streams and key wait; returns the exit
// status: 0 when it ran to the farewell, 1 when it had to stop early.
int runDialogueOn(std::istream& in, std::ostream& out, std::ostream& err, KeyWait waitForKey);

}  // namespace quendravo
