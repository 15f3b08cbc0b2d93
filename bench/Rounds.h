// The benchmarks' common command line: unless it asks for something else, every benchmark
// runs in several rounds, interleaved at random with the others, so that a busy moment of a
// shared machine falls on one round and the minimum or the ratio within a round still holds.
#pragma once

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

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

/// Runs the benchmarks the command line names, in rounds as WithRounds says, through `reporter`
/// when one is given. False when the command line has arguments Google Benchmark does not know.
inline bool RunInRounds(int argc, char** argv, int rounds, benchmark::BenchmarkReporter* reporter = nullptr) {
    std::vector<char*> args = WithRounds(argc, argv, rounds);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return true;
}

}  // namespace tt::bench
