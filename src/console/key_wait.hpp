#pragma once

namespace quendravo {

// Blocks until one key is pressed on the console, read directly from the
// keyboard whatever standard input is, without echo and without Enter; the
// key is discarded. Returns at once when there is no console to read.
void waitForKey();

}  // namespace quendravo
