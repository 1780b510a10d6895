#pragma once

namespace quendravo {

// The whole program: the dialogue on the standard streams with the
// platform's key wait; returns the exit status.
int runDialogue();

}  // namespace quendravo
