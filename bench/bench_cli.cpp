// Vorlet — vorlet-cli against the core in memory, on the same bytes, in one
// run: wall time and peak memory of `encrypt` and `decrypt` of a large file
// (256 MiB unless VORLET_BENCH_MIB says otherwise), beside the time the core
// takes for the same bytes from memory to nowhere, and for `encrypt` the
// core doing the tool's whole work: writing the file as the tool does, and
// with the tool's check (written into memory and read back); and how long a wrong
// password takes to be refused on that file and on a file of 32 bytes; and
// `vorlet-cli digest` of the file beside OpenSSL's MD5 of the bytes; and
// the cost of the progress line: encrypt and decrypt with standard error on
// a pseudo-terminal, which shows the line, against the same with --quiet.
// Every figure is the best of five runs, the runs of all benchmarks taking
// turns.
//
// Where the build names a Windows vorlet-cli.exe (CMake option
// VORLET_WINDOWS_CLI), its encrypt and decrypt run beside the Linux
// program's, under Wine in a prefix of the benchmark's own whose Wine server
// runs for the whole program: a run's figure is then its start under Wine
// and its work, not the server's start.
//
// The files are made in VORLET_BENCH_DIR (default: the system's temporary
// folder), so the figures include that file system: its writes and the
// flush to stable storage before the rename. A table of ratios closes the
// run.
// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "bench/inturns.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <openssl/evp.h>

#include "stx/fileio.h"
#include "stx/securetextstream.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Setup {
    std::string dir;
    size_t size = 0;
    Bytes plain;
    Bytes file;
    std::string plainPath, filePath, shortPath, passwordPath, wrongPath;
};

Setup& setup()
{
    static Setup s = [] {
        Setup t;
        const char* mib = std::getenv("VORLET_BENCH_MIB");
        t.size = static_cast<size_t>(mib ? std::atol(mib) : 256) << 20;
        const char* base = std::getenv("VORLET_BENCH_DIR");
        std::string pattern = (std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
                               "vorlet-bench-XXXXXX")
                                  .string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        t.dir = pattern;
        t.plain.resize(t.size);
        std::mt19937_64 rng(1);
        for (size_t i = 0; i + 8 <= t.size; i += 8) {
            const uint64_t v = rng();
            std::memcpy(t.plain.data() + i, &v, 8);
        }
        t.plainPath = t.dir + "/plain";
        t.filePath = t.dir + "/doc.stx";
        t.shortPath = t.dir + "/short.stx";
        t.passwordPath = t.dir + "/pw";
        t.wrongPath = t.dir + "/wrong";
        auto write = [](const std::string& path, const void* data, size_t n) {
            std::ofstream out(path, std::ios::binary);
            out.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
        };
        write(t.plainPath, t.plain.data(), t.plain.size());
        write(t.passwordPath, "benchmark\n", 10);
        write(t.wrongPath, "wrong\n", 6);
        return t;
    }();
    return s;
}

class NullSink final : public vorlet::stx::ByteSink {
public:
    void write(const uint8_t* data, size_t size) override
    {
        benchmark::DoNotOptimize(data);
        bytes += size;
    }
    size_t bytes = 0;
};

class CollectSink final : public vorlet::stx::ByteSink {
public:
    void write(const uint8_t* data, size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    Bytes bytes;
};

struct Exit {
    int status = -1;
    double seconds = 0;
    long maxRssKiB = 0;
    double cpuSeconds = 0;  // user and system time, which other work on the machine disturbs less
    long terminalBytes = 0; // what it wrote to the pseudo-terminal on its standard error
};

// vorlet-cli is started by a small process forked before the benchmark
// holds its data: a child's peak memory counts what it inherited up to its
// exec, so starting it from this large process would report our memory.
class Spawner {
public:
    Spawner()
    {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            std::exit(1);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            serve(toChild[0], fromChild[1]);
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_to = toChild[1];
        m_from = fromChild[0];
    }

    ~Spawner()
    {
        ::close(m_to);
        ::close(m_from);
        ::waitpid(m_pid, nullptr, 0);
    }

    Exit run(const std::vector<std::string>& args, bool terminal)
    {
        std::string request(1, terminal ? 't' : 'n');
        for (const auto& a : args)
            request += a + '\0';
        const uint32_t n = static_cast<uint32_t>(request.size());
        writeAll(m_to, &n, sizeof n);
        writeAll(m_to, request.data(), n);
        Exit e;
        readAll(m_from, &e, sizeof e);
        return e;
    }

private:
    static void writeAll(int fd, const void* p, size_t n)
    {
        const auto* b = static_cast<const char*>(p);
        while (n > 0) {
            const ssize_t w = ::write(fd, b, n);
            if (w <= 0)
                std::exit(1);
            b += w;
            n -= static_cast<size_t>(w);
        }
    }

    static bool readAll(int fd, void* p, size_t n)
    {
        auto* b = static_cast<char*>(p);
        while (n > 0) {
            const ssize_t r = ::read(fd, b, n);
            if (r <= 0)
                return false;
            b += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }

    // Runs each requested command line (the program's path first) with
    // standard input, output and error on /dev/null, or standard error on
    // a pseudo-terminal that a thread reads; answers with its exit status,
    // wall time, peak memory and what it wrote to the terminal.
    static void serve(int in, int out)
    {
        for (;;) {
            uint32_t n = 0;
            if (!readAll(in, &n, sizeof n))
                return;
            std::string request(n, '\0');
            readAll(in, request.data(), n);
            const bool terminal = !request.empty() && request[0] == 't';
            int master = -1, slave = -1;
            if (terminal && ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
                std::exit(1);
            std::vector<std::string> args;
            for (size_t at = 1; at < request.size();) {
                const size_t end = request.find('\0', at);
                args.push_back(request.substr(at, end - at));
                at = end + 1;
            }
            const auto start = std::chrono::steady_clock::now();
            const pid_t pid = ::fork();
            if (pid == 0) {
                const int null = ::open("/dev/null", O_RDWR);
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(terminal ? slave : null, 2);
                if (terminal) {
                    ::close(master);
                    ::close(slave);
                }
                std::vector<char*> argv;
                for (auto& a : args)
                    argv.push_back(a.data());
                argv.push_back(nullptr);
                ::execv(argv[0], argv.data());
                ::_exit(127);
            }
            long shown = 0;
            std::thread reader;
            if (terminal) {
                ::close(slave);
                // Until the program has gone (EIO), so that it never waits
                // for room on the terminal.
                reader = std::thread([&] {
                    char buffer[4096];
                    for (ssize_t r; (r = ::read(master, buffer, sizeof buffer)) > 0;)
                        shown += r;
                });
            }
            int status = 0;
            rusage usage{};
            ::wait4(pid, &status, 0, &usage);
            Exit e;
            e.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            e.maxRssKiB = usage.ru_maxrss;
            e.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            if (terminal) {
                reader.join();
                ::close(master);
                e.terminalBytes = shown;
            }
            writeAll(out, &e, sizeof e);
        }
    }

    pid_t m_pid = -1;
    int m_to = -1;
    int m_from = -1;
};

Spawner* g_spawner = nullptr;

// The command that starts a vorlet-cli: the Linux program, or the Windows
// one under Wine.
enum class Program { Linux, Wine };

std::vector<std::string> commandOf(Program program)
{
#ifdef VORLET_WINDOWS_CLI
    if (program == Program::Wine)
        return {VORLET_WINE_RUN, VORLET_WINE_PREFIX, VORLET_WINDOWS_CLI};
#endif
    (void)program;
    return {VORLET_CLI};
}

// Standard error on /dev/null, or on a pseudo-terminal.
enum class Stderr { Null, Terminal };

Exit runCli(const std::vector<std::string>& args, Program program = Program::Linux, Stderr err = Stderr::Null)
{
    std::vector<std::string> command = commandOf(program);
    command.insert(command.end(), args.begin(), args.end());
    return g_spawner->run(command, err == Stderr::Terminal);
}

#ifdef VORLET_WINDOWS_CLI
// The Wine prefix is made if need be (some 20 s), then one Wine server is
// started for the whole program, its output nowhere.
void startWine()
{
    const std::string prefix = std::string("'") + VORLET_WINE_PREFIX + "'";
    const std::string wine = std::string(VORLET_WINE_RUN) + " " + prefix + " '" + VORLET_WINDOWS_CLI + "' --version";
    const std::string setup = wine + " && export WINEPREFIX=" + prefix +
        " && wineserver -k; wineserver -w; wineserver -p600 && " + wine;
    if (std::system(("(" + setup + ") </dev/null >/dev/null 2>&1").c_str()) != 0) {
        std::fprintf(stderr, "cannot start Wine for %s\n", VORLET_WINDOWS_CLI);
        std::exit(1);
    }
}

void stopWine()
{
    const std::string stop = std::string("WINEPREFIX='") + VORLET_WINE_PREFIX + "' wineserver -k";
    [[maybe_unused]] const int status = std::system((stop + " </dev/null >/dev/null 2>&1").c_str());
}
#endif

void coreEncrypt(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        vorlet::stx::CipherSet c;
        vorlet::stx::MemorySource source(
            std::string_view(reinterpret_cast<const char*>(s.plain.data()), s.plain.size()));
        NullSink sink;
        vorlet::stx::writeSecureText("benchmark", source, sink, c.ciphers, c.sha);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size));
}

// The same work as `encrypt` with its check: the input's digest taken as
// it is read, the file written (into memory: a memfd, so no disk), then
// read back from its start, decrypted and compared.
void coreEncryptVerified(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        const int fd = ::memfd_create("vorlet-bench", 0);
        if (fd < 0) {
            state.SkipWithError("memfd_create");
            return;
        }
        vorlet::stx::CipherSet c;
        vorlet::stx::MemorySource source(
            std::string_view(reinterpret_cast<const char*>(s.plain.data()), s.plain.size()));
        vorlet::stx::DigestingSource digesting(source);
        vorlet::stx::FdSink sink(fd);
        vorlet::stx::writeSecureText("benchmark", digesting, sink, c.ciphers, c.sha);
        uint8_t digest[vorlet::stx::kPlaintextDigestSize];
        uint64_t length = 0;
        digesting.finish(digest, length);
        ::lseek(fd, 0, SEEK_SET);
        vorlet::stx::verifySecureText(fd, "benchmark", digest, length);
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size));
}

// The core writing the file as the tool does (vorlet::stx::AtomicFile: a
// temporary beside it, flushed to stable storage, renamed), without the
// check: what is left of the tool's time beyond this is the tool's own.
void coreEncryptToFile(benchmark::State& state)
{
    Setup& s = setup();
    const std::string out = s.dir + "/core-out.stx";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(out);
        state.ResumeTiming();
        vorlet::stx::CipherSet c;
        vorlet::stx::MemorySource source(
            std::string_view(reinterpret_cast<const char*>(s.plain.data()), s.plain.size()));
        vorlet::stx::AtomicFile file;
        if (file.open(out, false) != 0) {
            state.SkipWithError("cannot open the output");
            return;
        }
        vorlet::stx::writeSecureText("benchmark", source, file, c.ciphers, c.sha);
        file.commit();
    }
    std::filesystem::remove(out);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size));
}

void coreDecrypt(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        vorlet::stx::CipherSet c;
        vorlet::stx::MemorySource source(std::string_view(reinterpret_cast<const char*>(s.file.data()), s.file.size()));
        vorlet::stx::SecureTextReader reader(source, c.ciphers, c.sha);
        const std::vector<vorlet::stx::SecretString> passwords{"benchmark"};
        if (reader.open(passwords) != 0)
            state.SkipWithError("wrong password");
        size_t n = 0;
        reader.readBody([&](std::span<const uint8_t> p) {
            benchmark::DoNotOptimize(p.data());
            n += p.size();
        });
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size));
}

// What OUT is before each run (not timed): absent, or a file of the same
// size that the run replaces (the file system then also frees the old one).
enum class Before { Nothing, NoOutput, OldOutput };

void prepare(Before before, const std::string& out, size_t size)
{
    if (before == Before::NoOutput) {
        std::filesystem::remove(out);
    } else if (before == Before::OldOutput &&
               (!std::filesystem::exists(out) || std::filesystem::file_size(out) != size)) {
        std::filesystem::remove(out);
        std::ofstream f(out, std::ios::binary);
        const std::vector<char> block(1 << 20, 'o');
        for (size_t n = 0; n < size; n += block.size())
            f.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - n)));
    }
    if (before != Before::Nothing)
        ::sync();
}

// OpenSSL's MD5 of the same bytes in memory, beside `vorlet-cli digest` of
// the file.
void opensslMd5(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        unsigned char digest[16];
        unsigned int length = 0;
        EVP_Digest(s.plain.data(), s.plain.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size));
}

void cli(benchmark::State& state, const std::vector<std::string>& args, int expectedStatus, size_t bytes,
         Before before = Before::Nothing, const std::string& out = {}, Program program = Program::Linux,
         Stderr err = Stderr::Null)
{
    long rss = 0;
    long shown = 0;
    double cpu = 0;
    for (auto _ : state) {
        prepare(before, out, bytes + 32);
        const Exit e = runCli(args, program, err);
        if (e.status != expectedStatus) {
            state.SkipWithError("vorlet-cli failed");
            break;
        }
        state.SetIterationTime(e.seconds);
        rss = std::max(rss, e.maxRssKiB);
        shown = std::max(shown, e.terminalBytes);
        cpu = e.cpuSeconds;
    }
    // One run per repetition: the statistics (the best of five) take it.
    state.counters["cpu_s"] = cpu;
    state.counters["peak_RSS_MiB"] = static_cast<double>(rss) / 1024.0;
    if (err == Stderr::Terminal)
        state.counters["terminal_bytes"] = static_cast<double>(shown);
    if (bytes)
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Keeps the best (shortest) time of each benchmark's repetitions: on a
// shared machine the best run is the one least disturbed by others.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e3; // unit: ms
                if (const auto cpu = run.counters.find("cpu_s"); cpu != run.counters.end())
                    cpuSeconds[run.run_name.function_name] = cpu->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpuSeconds; // the tool's processor time
};

double minimum(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char** argv)
{
    vorlet::bench::initializeInTurns(argc, argv);
    Spawner spawner; // before any large allocation
    g_spawner = &spawner;
    Setup& s = setup();
    {
        // The encrypted file, made by the core, for the decrypt runs.
        vorlet::stx::CipherSet c;
        vorlet::stx::MemorySource source(
            std::string_view(reinterpret_cast<const char*>(s.plain.data()), s.plain.size()));
        CollectSink sink;
        vorlet::stx::writeSecureText("benchmark", source, sink, c.ciphers, c.sha);
        s.file = std::move(sink.bytes);
        std::ofstream(s.filePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(s.file.data()), static_cast<std::streamsize>(s.file.size()));
        std::ofstream(s.shortPath, std::ios::binary).write(reinterpret_cast<const char*>(s.file.data()), 32);
    }
    const std::string mib = std::to_string(s.size >> 20) + "MiB";
    const std::string out = s.dir + "/out";

    // Each figure is the best of five single runs (see Reporter).
    auto add = [](const std::string& name, auto fn) {
        return benchmark::RegisterBenchmark(name.c_str(), fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5)
            ->ComputeStatistics("min", minimum)
            ->ReportAggregatesOnly(true);
    };
    add("core/encrypt/" + mib, coreEncrypt)->UseRealTime();
    add("core/encrypt-verified/" + mib, coreEncryptVerified)->UseRealTime();
    add("core/encrypt-to-file/" + mib, coreEncryptToFile)->UseRealTime();
    add("core/decrypt/" + mib, coreDecrypt)->UseRealTime();
    add("cli/encrypt/" + mib, [&](benchmark::State& st) {
        cli(st, {"encrypt", "--password-file", s.passwordPath, "-o", out, s.plainPath}, 0, s.size, Before::NoOutput,
            out);
    })->UseManualTime();
    add("cli/encrypt-no-verify/" + mib, [&](benchmark::State& st) {
        cli(st, {"encrypt", "--no-verify", "--password-file", s.passwordPath, "-o", out, s.plainPath}, 0, s.size,
            Before::NoOutput, out);
    })->UseManualTime();
    add("cli/encrypt-replacing/" + mib, [&](benchmark::State& st) {
        cli(st, {"encrypt", "--password-file", s.passwordPath, "-o", out, s.plainPath}, 0, s.size, Before::OldOutput,
            out);
    })->UseManualTime();
    add("cli/decrypt/" + mib, [&](benchmark::State& st) {
        cli(st, {"decrypt", "--password-file", s.passwordPath, "-o", out, s.filePath}, 0, s.size, Before::NoOutput,
            out);
    })->UseManualTime();
    add("cli/decrypt-replacing/" + mib, [&](benchmark::State& st) {
        cli(st, {"decrypt", "--password-file", s.passwordPath, "-o", out, s.filePath}, 0, s.size, Before::OldOutput,
            out);
    })->UseManualTime();
    add("cli/decrypt-to-stdout/" + mib, [&](benchmark::State& st) {
        cli(st, {"decrypt", "--password-file", s.passwordPath, s.filePath}, 0, s.size);
    })->UseManualTime();
    // The progress line: standard error on a terminal, shown or --quiet.
    for (const bool quiet : {false, true}) {
        const std::string variant = quiet ? "-terminal-quiet/" : "-terminal/";
        std::vector<std::string> encrypt{"encrypt", "--password-file", s.passwordPath, "-o", out, s.plainPath};
        std::vector<std::string> decrypt{"decrypt", "--password-file", s.passwordPath, "-o", out, s.filePath};
        if (quiet) {
            encrypt.insert(encrypt.begin() + 1, "--quiet");
            decrypt.insert(decrypt.begin() + 1, "--quiet");
        }
        add("cli/encrypt" + variant + mib, [&, encrypt](benchmark::State& st) {
            cli(st, encrypt, 0, s.size, Before::NoOutput, out, Program::Linux, Stderr::Terminal);
        })->UseManualTime();
        add("cli/decrypt" + variant + mib, [&, decrypt](benchmark::State& st) {
            cli(st, decrypt, 0, s.size, Before::NoOutput, out, Program::Linux, Stderr::Terminal);
        })->UseManualTime();
    }
#ifdef VORLET_WINDOWS_CLI
    startWine();
    add("wine/encrypt/" + mib, [&](benchmark::State& st) {
        cli(st, {"encrypt", "--password-file", s.passwordPath, "-o", out, s.plainPath}, 0, s.size, Before::NoOutput,
            out, Program::Wine);
    })->UseManualTime();
    add("wine/decrypt/" + mib, [&](benchmark::State& st) {
        cli(st, {"decrypt", "--password-file", s.passwordPath, "-o", out, s.filePath}, 0, s.size, Before::NoOutput, out,
            Program::Wine);
    })->UseManualTime();
#endif
    add("openssl/md5/" + mib, opensslMd5)->UseRealTime();
    add("cli/digest/" + mib, [&](benchmark::State& st) {
        cli(st, {"digest", s.plainPath}, 0, s.size);
    })->UseManualTime();
    add("cli/wrong-password/" + mib, [&](benchmark::State& st) {
        cli(st, {"decrypt", "--password-file", s.wrongPath, "-o", out, s.filePath}, 1, 0);
    })->UseManualTime();
    add("cli/wrong-password/32B", [&](benchmark::State& st) {
        cli(st, {"decrypt", "--password-file", s.wrongPath, "-o", out, s.shortPath}, 1, 0);
    })->UseManualTime();

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto t = [&](const std::string& name) { return reporter.seconds[name]; };
    std::printf("\nRatios (wall time, best runs; the limit for vorlet-cli is 1.2 x the core):\n");
    for (const char* d : {"encrypt", "decrypt"}) {
        const double core = t(std::string("core/") + d + "/" + mib);
        if (core <= 0)
            continue;
        for (const char* variant : {"", "-no-verify", "-replacing", "-to-stdout"}) {
            const double cli = t(std::string("cli/") + d + variant + "/" + mib);
            if (cli > 0)
                std::printf("  cli %s%s / core %s: %.2f\n", d, variant, d, cli / core);
        }
    }
    for (const char* d : {"encrypt", "decrypt"}) {
        const std::string shown = std::string("cli/") + d + "-terminal/" + mib;
        const std::string quiet = std::string("cli/") + d + "-terminal-quiet/" + mib;
        if (t(quiet) > 0 && reporter.cpuSeconds[quiet] > 0)
            std::printf("  cli %s with the progress line / with --quiet (standard error on a terminal): wall %.3f, "
                        "processor time %.3f\n",
                        d, t(shown) / t(quiet), reporter.cpuSeconds[shown] / reporter.cpuSeconds[quiet]);
    }
    if (const double core = t("core/encrypt-to-file/" + mib); core > 0)
        std::printf("  cli encrypt-no-verify / core encrypt to a file as the tool writes it: %.2f\n",
                    t("cli/encrypt-no-verify/" + mib) / core);
    if (const double core = t("core/encrypt-verified/" + mib); core > 0)
        std::printf("  cli encrypt (verified) / core encrypt with the same check: %.2f\n",
                    t("cli/encrypt/" + mib) / core);
    if (const double unverified = t("cli/encrypt-no-verify/" + mib); unverified > 0)
        std::printf("  cli encrypt (verified) / cli encrypt --no-verify: %.2f\n", t("cli/encrypt/" + mib) / unverified);
    for (const char* d : {"encrypt", "decrypt"}) {
        const double native = t(std::string("cli/") + d + "/" + mib);
        const double wine = t(std::string("wine/") + d + "/" + mib);
        if (native > 0 && wine > 0)
            std::printf("  vorlet-cli.exe %s under Wine / vorlet-cli %s: %.2f\n", d, d, wine / native);
    }
    if (const double md5 = t("openssl/md5/" + mib); md5 > 0)
        std::printf("  cli digest / OpenSSL MD5 in memory: %.2f\n", t("cli/digest/" + mib) / md5);
    std::printf("  wrong password, %s file / 32-byte file: %.2f\n", mib.c_str(),
                t("cli/wrong-password/" + mib) / std::max(1e-9, t("cli/wrong-password/32B")));
#ifdef VORLET_WINDOWS_CLI
    stopWine();
#endif
    std::filesystem::remove_all(s.dir);
    benchmark::Shutdown();
    return 0;
}
