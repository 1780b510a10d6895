#pragma once

#include <string_view>

namespace quendravo {

// Blocks until one key is pressed on the console, read directly from the
// keyboard whatever standard input is, without echo and without Enter; the
// key is discarded with the whole burst it came in (see key_burst.hpp).
// Returns at once when there is no console to read, or when standard output
// is not the console, where nobody sees what the wait would keep on screen.
// While it waits, the hint stands on the console on a line of its own; it is
// erased when the wait ends, by a key or by a signal that ends the program,
// and the cursor left at the start of its empty line.
void waitForKey(std::string_view hint);

}  // namespace quendravo
