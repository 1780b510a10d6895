#include "console/key_wait.hpp"

namespace quendravo {

// Under node the program has no console of its own to read a key from: its
// standard streams are whatever node was given, and node holds the terminal.
void waitForKey(std::string_view /*hint*/) {}

}  // namespace quendravo
