// The benchmarks' common command line: unless it asks for something else, every benchmark
// runs in several rounds, interleaved at random with the others, so that a busy moment of a
// shared machine falls on one round and the minimum or the ratio within a round still holds.
#pragma once

#include <string>
#include <vector>

namespace tt::bench {

/// argv with `--benchmark_repetitions=<rounds>` and random interleaving added when the
/// command line names no repetitions of its own. The strings live as long as the program.
inline std::vector<char*> WithRounds(int argc, char** argv, int rounds) {
    static std::string repetitions;
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) {
            return args;
        }
    }
    repetitions = "--benchmark_repetitions=" + std::to_string(rounds);
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
    return args;
}

}  // namespace tt::bench
