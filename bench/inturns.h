// Vorlet — starting a benchmark program whose runs take turns.
// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace vorlet::bench {

// Initializes Google Benchmark with the runs of different benchmarks taking
// turns in random order, so that a change in the machine's load falls on all
// of them alike. The command line is kept for the program's whole run.
inline void initializeInTurns(int argc, char** argv)
{
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

} // namespace vorlet::bench
