#pragma once

namespace quendravo {

// Blocks until one key is pressed on the console, read directly from the
// keyboard whatever standard input is, without echo and without Enter; the
// key is discarded with the whole burst it came in (see key_burst.hpp).
// Returns at once when there is no console to read, or when standard output
// is not the console, where nobody sees what the wait would keep on screen.
void waitForKey();

}  // namespace quendravo
