/*
 * Describes the child to posix_spawn in advance, as file actions and attributes, so that none of
 * the caller's code has to run between fork and exec.
 */
#include "support/spawned_program.hpp"

#include <spawn.h>
#include <unistd.h>

#include <array>

namespace quendravo::testing {

pid_t spawnOnDescriptors(const std::string& program, const int input, const int output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // argv needs writable characters, hence the copy; the path is used as given, without a search
    // through PATH.
    std::string path = program;
    std::array<char*, 2> argv{path.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return spawned == 0 ? child : -1;
}

}  // namespace quendravo::testing
