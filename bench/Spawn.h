// Benchmarks that time the game as a process start it here: posix_spawn, with what it prints
// thrown away.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tt::bench {

/// Starts `arguments` (the program's path first) with the environment `envp`, its standard
/// output and error sent to /dev/null. The child's pid, or 0 when it could not be started.
inline pid_t SpawnQuietly(const std::vector<std::string>& arguments, char* const* envp) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp) != 0) {
        pid = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace tt::bench
