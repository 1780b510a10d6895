#pragma once

#include <sys/types.h>

#include <string>

namespace quendravo::testing {

// Starts `program`, with no argument, in a session of its own (no
// controlling terminal), its standard input and output on the descriptors
// given; returns its process id, or -1 when it could not be started.
pid_t spawnOnDescriptors(const std::string& program, int input, int output);

}  // namespace quendravo::testing
