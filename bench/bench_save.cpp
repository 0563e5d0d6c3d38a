// Vorlet — the cost of a verified save: vorlet::stx::saveDocument of a 16 MiB text
// (VORLET_BENCH_MIB says otherwise) as the editor calls it, with the new
// file read back from the disk, decrypted and compared with the text before
// it replaces the old one, against the same save without that check. Both
// replace an existing file in VORLET_BENCH_DIR (default: the system's
// temporary folder), so the figures include that file system, the flush to
// stable storage, and for the verified save the reading back of the new
// file. Each figure is the best of seven runs, the runs of both taking
// turns; the ratio closes the run.
// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "bench/inturns.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "stx/securetextfile.h"

namespace {

struct Setup {
    std::string text;
    std::string path;
};

Setup& setup()
{
    static Setup s = [] {
        Setup t;
        const char* mib = std::getenv("VORLET_BENCH_MIB");
        const size_t size = static_cast<size_t>(mib ? std::atol(mib) : 16) << 20;
        std::mt19937 rng(5);
        t.text.resize(size);
        for (char& c : t.text)
            c = static_cast<char>(' ' + rng() % 95);
        const char* dir = std::getenv("VORLET_BENCH_DIR");
        t.path = (std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) /
                  ("vorlet-bench-save-" + std::to_string(::getpid()) + ".stx"))
                     .string();
        return t;
    }();
    return s;
}

std::map<std::string, double> g_best;

void save(benchmark::State& state, bool verify)
{
    Setup& s = setup();
    for (auto _ : state) {
        vorlet::stx::CipherSet k;
        const auto start = std::chrono::steady_clock::now();
        const auto status = vorlet::stx::saveDocument(s.path, "benchmark password", s.text, k.ciphers, {}, nullptr,
                                                      verify);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != vorlet::stx::SaveStatus::Saved)
            state.SkipWithError("the save failed");
        state.SetIterationTime(seconds);
        double& best = g_best[verify ? "verified" : "unverified"];
        if (best == 0 || seconds < best)
            best = seconds;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}

double minimum(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char** argv)
{
    vorlet::bench::initializeInTurns(argc, argv);
    const std::string mib = std::to_string(setup().text.size() >> 20) + "MiB";
    for (const bool verify : {false, true}) {
        benchmark::RegisterBenchmark(
            ("saveDocument/" + std::string(verify ? "verified/" : "unverified/") + mib).c_str(),
            [verify](benchmark::State& st) { save(st, verify); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(7)
            ->ComputeStatistics("min", minimum)
            ->ReportAggregatesOnly(true)
            ->UseManualTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(setup().path.c_str());
    if (g_best["unverified"] > 0)
        std::printf("\nbest: unverified %.1f ms, verified %.1f ms, ratio %.3f (bound 1.35)\n",
                    g_best["unverified"] * 1e3, g_best["verified"] * 1e3, g_best["verified"] / g_best["unverified"]);
    return 0;
}
