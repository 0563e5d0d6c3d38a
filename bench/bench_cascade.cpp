// Vorlet — speed of the whole cascade of a secure text file (Blowfish,
// Twofish, CAST-128, CAST-256 in CBC) over a 64 MiB body in memory, against
// a cascade built from the fastest peer library for each layer (Crypto++,
// OpenSSL, nettle, libgcrypt), all in one run.
//
// First every peer runs each layer alone (8 KiB chunks, the chain running
// on) and the fastest per layer and direction is picked. The peer cascade
// then runs the four layers over each 8 KiB chunk in turn. Ours runs the
// cascade as the file routines do: vorlet::stx::Cascade over the whole body, on one
// thread (encryption woven: the four layers in one pass) and on two; the
// woven pass in its portable form, whatever the processor offers; and, for
// reference, the plain loop of the components' CBC layer after layer over
// 8 KiB chunks, which is how one thread encrypted before the woven pass.
// "as-constructed" is the cascade with the threads it chooses itself, from
// the CPUs the process may use: run the program under `taskset -c 0` to
// see it take one thread where the machine has more CPUs (the 2-thread
// figure is then what it chose before it looked at the affinity mask).
// Every cascade is checked to give
// the same bytes before it is timed. Each figure is the best of five runs,
// the runs of all cascades taking turns. A table of ratios closes the run.
// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "bench/inturns.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <cryptopp/blowfish.h>
#include <cryptopp/cast.h>
#include <cryptopp/modes.h>
#include <cryptopp/twofish.h>
#include <gcrypt.h>
#include <nettle/blowfish.h>
#include <nettle/cast128.h>
#include <nettle/cbc.h>
#include <nettle/twofish.h>
#include <openssl/blowfish.h>
#include <openssl/cast.h>

#include "stx/cascade.h"
#include "stx/cascadethreads.h"
#include "stx/wovencascade.h"

namespace {

constexpr size_t BODY = 64u << 20;
constexpr size_t CHUNK = 8192;
constexpr const char* PASSWORD = "benchmark password";

using Bytes = std::vector<uint8_t>;
using ChunkFn = std::function<void(uint8_t*, size_t)>;

Bytes randomBytes(size_t n, unsigned seed)
{
    Bytes v(n);
    std::mt19937 rng(seed);
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

// The keys and IVs of the four layers for PASSWORD, as the format derives
// them; the peers are keyed with these.
struct LayerKeys {
    Bytes key[4];
    Bytes iv[4];
};

const LayerKeys& layerKeys()
{
    static const LayerKeys keys = [] {
        LayerKeys k;
        Bytes buffer(32, 0xFF);
        TDCP_sha1 sha(nullptr);
        sha.Init();
        sha.UpdateString(PASSWORD);
        sha.Final(buffer.data());
        k.key[0] = k.key[1] = k.key[3] = buffer;
        k.key[2] = Bytes(buffer.begin(), buffer.begin() + 16);
        vorlet::stx::CipherSet c;
        vorlet::stx::Cascade cascade(c.ciphers);
        uint8_t check[32];
        cascade.key(PASSWORD, c.sha, check);
        k.iv[0].assign(c.bf.IV().begin(), c.bf.IV().end());
        k.iv[1].assign(c.tf.IV().begin(), c.tf.IV().end());
        k.iv[2].assign(c.c1.IV().begin(), c.c1.IV().end());
        k.iv[3].assign(c.c2.IV().begin(), c.c2.IV().end());
        return k;
    }();
    return keys;
}

// ---- the peers, one keyed CBC stream per call of make ----------------------

struct Peer {
    std::string library;
    std::function<ChunkFn(int layer, bool encrypt)> make;
};

template <class Cipher>
ChunkFn cryptopp(int layer, bool encrypt)
{
    const auto& k = layerKeys();
    if (encrypt) {
        auto m = std::make_shared<typename CryptoPP::CBC_Mode<Cipher>::Encryption>(
            k.key[layer].data(), k.key[layer].size(), k.iv[layer].data());
        return [m](uint8_t* p, size_t n) { m->ProcessData(p, p, n); };
    }
    auto m = std::make_shared<typename CryptoPP::CBC_Mode<Cipher>::Decryption>(k.key[layer].data(), k.key[layer].size(),
                                                                               k.iv[layer].data());
    return [m](uint8_t* p, size_t n) { m->ProcessData(p, p, n); };
}

template <class Ctx>
ChunkFn nettle(int layer, bool encrypt, void (*setKey)(Ctx*, size_t, const uint8_t*), nettle_cipher_func* enc,
               nettle_cipher_func* dec)
{
    const auto& k = layerKeys();
    auto ctx = std::make_shared<Ctx>();
    setKey(ctx.get(), k.key[layer].size(), k.key[layer].data());
    auto iv = std::make_shared<Bytes>(k.iv[layer]);
    const size_t block = iv->size();
    if (encrypt)
        return [=](uint8_t* p, size_t n) { nettle_cbc_encrypt(ctx.get(), enc, block, iv->data(), n, p, p); };
    return [=](uint8_t* p, size_t n) { nettle_cbc_decrypt(ctx.get(), dec, block, iv->data(), n, p, p); };
}

ChunkFn gcrypt(int layer, bool encrypt, int algorithm)
{
    static const bool ready = [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)ready;
    const auto& k = layerKeys();
    gcry_cipher_hd_t h = nullptr;
    gcry_cipher_open(&h, algorithm, GCRY_CIPHER_MODE_CBC, 0);
    gcry_cipher_setkey(h, k.key[layer].data(), k.key[layer].size());
    gcry_cipher_setiv(h, k.iv[layer].data(), k.iv[layer].size());
    std::shared_ptr<gcry_cipher_handle> handle(h, gcry_cipher_close);
    if (encrypt)
        return [handle](uint8_t* p, size_t n) { gcry_cipher_encrypt(handle.get(), p, n, nullptr, 0); };
    return [handle](uint8_t* p, size_t n) { gcry_cipher_decrypt(handle.get(), p, n, nullptr, 0); };
}

// OpenSSL 3 keeps Blowfish and CAST-128 only in its deprecated low-level API
// (and the legacy provider); the low-level calls are its fastest path.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
ChunkFn opensslBlowfish(int layer, bool encrypt)
{
    const auto& k = layerKeys();
    auto key = std::make_shared<BF_KEY>();
    BF_set_key(key.get(), static_cast<int>(k.key[layer].size()), k.key[layer].data());
    auto iv = std::make_shared<Bytes>(k.iv[layer]);
    const int direction = encrypt ? BF_ENCRYPT : BF_DECRYPT;
    return [=](uint8_t* p, size_t n) { BF_cbc_encrypt(p, p, static_cast<long>(n), key.get(), iv->data(), direction); };
}

ChunkFn opensslCast(int layer, bool encrypt)
{
    const auto& k = layerKeys();
    auto key = std::make_shared<CAST_KEY>();
    CAST_set_key(key.get(), static_cast<int>(k.key[layer].size()), k.key[layer].data());
    auto iv = std::make_shared<Bytes>(k.iv[layer]);
    const int direction = encrypt ? CAST_ENCRYPT : CAST_DECRYPT;
    return
        [=](uint8_t* p, size_t n) { CAST_cbc_encrypt(p, p, static_cast<long>(n), key.get(), iv->data(), direction); };
}
#pragma GCC diagnostic pop

void nettleBlowfishKey(blowfish_ctx* c, size_t n, const uint8_t* k)
{
    nettle_blowfish_set_key(c, n, k);
}

const char* const LAYER_NAMES[4] = {"Blowfish", "Twofish", "CAST-128", "CAST-256"};

std::vector<Peer> peersOf(int layer)
{
    auto fn = [](auto f) { return reinterpret_cast<nettle_cipher_func*>(f); };
    switch (layer) {
    case 0:
        return {{"Crypto++", cryptopp<CryptoPP::Blowfish>},
                {"OpenSSL", opensslBlowfish},
                {"nettle",
                 [=](int l, bool e) {
                     return nettle<blowfish_ctx>(l, e, nettleBlowfishKey, fn(nettle_blowfish_encrypt),
                                                 fn(nettle_blowfish_decrypt));
                 }},
                {"libgcrypt", [](int l, bool e) { return gcrypt(l, e, GCRY_CIPHER_BLOWFISH); }}};
    case 1:
        return {{"Crypto++", cryptopp<CryptoPP::Twofish>},
                {"nettle",
                 [=](int l, bool e) {
                     return nettle<twofish_ctx>(l, e, nettle_twofish_set_key, fn(nettle_twofish_encrypt),
                                                fn(nettle_twofish_decrypt));
                 }},
                {"libgcrypt", [](int l, bool e) { return gcrypt(l, e, GCRY_CIPHER_TWOFISH); }}};
    case 2:
        return {{"Crypto++", cryptopp<CryptoPP::CAST128>},
                {"OpenSSL", opensslCast},
                {"nettle",
                 [=](int l, bool e) {
                     return nettle<cast128_ctx>(l, e, nettle_cast5_set_key, fn(nettle_cast128_encrypt),
                                                fn(nettle_cast128_decrypt));
                 }},
                {"libgcrypt", [](int l, bool e) { return gcrypt(l, e, GCRY_CIPHER_CAST5); }}};
    default:
        // Of the four, only Crypto++ has CAST-256.
        return {{"Crypto++", cryptopp<CryptoPP::CAST256>}};
    }
}

// ---- picking the fastest peer per layer ------------------------------------

double secondsFor(const ChunkFn& f, Bytes& data)
{
    const auto start = std::chrono::steady_clock::now();
    for (size_t off = 0; off < data.size(); off += CHUNK)
        f(data.data() + off, CHUNK);
    benchmark::DoNotOptimize(data.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Choice {
    Peer peer;
    double mbPerSecond;
};
Choice g_fastest[2][4]; // [encrypt][layer]

void pickFastestPeers()
{
    Bytes data = randomBytes(8u << 20, 5);
    std::printf("Fastest peer per layer (8 MiB in 8 KiB chunks, best of 3):\n");
    for (int encrypt = 1; encrypt >= 0; --encrypt) {
        for (int layer = 0; layer < 4; ++layer) {
            for (const Peer& peer : peersOf(layer)) {
                double best = 1e9;
                for (int rep = 0; rep < 3; ++rep)
                    best = std::min(best, secondsFor(peer.make(layer, encrypt), data));
                const double mb = data.size() / best / 1e6;
                std::printf("  %-8s %-8s %-10s %7.1f MB/s\n", encrypt ? "encrypt" : "decrypt", LAYER_NAMES[layer],
                            peer.library.c_str(), mb);
                if (mb > g_fastest[encrypt][layer].mbPerSecond)
                    g_fastest[encrypt][layer] = {peer, mb};
            }
        }
    }
    std::printf("\n");
}

// ---- the cascades ----------------------------------------------------------

// The peers' cascade: each 8 KiB chunk through the four layers in turn
// (reverse order to decrypt).
void peerCascade(Bytes& body, bool encrypt)
{
    ChunkFn layers[4];
    for (int l = 0; l < 4; ++l)
        layers[l] = g_fastest[encrypt][l].peer.make(l, encrypt);
    for (size_t off = 0; off < body.size(); off += CHUNK) {
        const size_t n = std::min(CHUNK, body.size() - off);
        for (int i = 0; i < 4; ++i)
            layers[encrypt ? i : 3 - i](body.data() + off, n);
    }
}

// Ours as the file routines run it: on the given threads, or (0) on those it
// chooses.
void vorletCascade(Bytes& body, bool encrypt, int threads)
{
    vorlet::stx::CipherSet c;
    vorlet::stx::Cascade cascade(c.ciphers);
    if (threads > 0)
        cascade.setThreads(threads);
    uint8_t check[32];
    cascade.key(PASSWORD, c.sha, check);
    if (encrypt)
        cascade.encrypt(body);
    else
        cascade.decrypt(body);
}

// Our components driven layer after layer over 8 KiB chunks, no interleaving.
void vorletLayered(Bytes& body, bool encrypt)
{
    vorlet::stx::CipherSet c;
    vorlet::stx::Cascade cascade(c.ciphers); // keys the components; its own chaining is not used here
    uint8_t check[32];
    cascade.key(PASSWORD, c.sha, check);
    for (size_t off = 0; off < body.size(); off += CHUNK) {
        uint8_t* p = body.data() + off;
        const auto n = static_cast<int32_t>(std::min(CHUNK, body.size() - off));
        if (encrypt) {
            c.bf.EncryptCBC(p, p, n);
            c.tf.EncryptCBC(p, p, n);
            c.c1.EncryptCBC(p, p, n);
            c.c2.EncryptCBC(p, p, n);
        } else {
            c.c2.DecryptCBC(p, p, n);
            c.c1.DecryptCBC(p, p, n);
            c.tf.DecryptCBC(p, p, n);
            c.bf.DecryptCBC(p, p, n);
        }
    }
}

// The woven pass alone in the given compiled form (encryption only).
void vorletWoven(Bytes& body, vorlet::stx::WovenCascade::Path path)
{
    vorlet::stx::CipherSet c;
    vorlet::stx::Cascade cascade(c.ciphers); // keys the components
    uint8_t check[32];
    cascade.key(PASSWORD, c.sha, check);
    vorlet::stx::WovenCascade woven(c.ciphers);
    woven.setPath(path);
    woven.load();
    woven.encrypt(body.data(), body.size());
}

using CascadeFn = std::function<void(Bytes&, bool)>;

void runCascade(benchmark::State& state, const CascadeFn& cascade, bool encrypt)
{
    Bytes body = randomBytes(BODY, 7);
    for (auto _ : state) {
        cascade(body, encrypt);
        benchmark::DoNotOptimize(body.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(BODY));
}

// The woven pass has no decryption.
bool encryptOnly(const std::string& name)
{
    return name.find("woven") != std::string::npos;
}

// Every cascade must give the reference bytes (ours on one thread) both ways.
bool sameBytes(const std::map<std::string, CascadeFn>& cascades)
{
    const Bytes plain = randomBytes(3u << 20, 9);
    Bytes expected = plain;
    vorletCascade(expected, true, 1);
    bool ok = true;
    for (const auto& [name, f] : cascades) {
        Bytes b = plain;
        f(b, true);
        const bool enc = b == expected;
        bool dec = true;
        if (!encryptOnly(name)) {
            f(b, false);
            dec = b == plain;
        }
        if (!enc || !dec) {
            std::fprintf(stderr, "%s gives other bytes (%s)\n", name.c_str(), enc ? "decrypt" : "encrypt");
            ok = false;
        }
    }
    return ok;
}

double minimum(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

// Keeps each cascade's best (shortest) time as a throughput for the table
// of ratios: on a shared machine the best run is the least disturbed.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                mbPerSecond[run.run_name.function_name] = BODY / (run.GetAdjustedRealTime() / 1e3) / 1e6;
                mbPerCpuSecond[run.run_name.function_name] = BODY / (run.GetAdjustedCPUTime() / 1e3) / 1e6;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> mbPerSecond;
    // The same by the processor time of all the process's threads: on one
    // CPU, the wall time that a quiet machine would give.
    std::map<std::string, double> mbPerCpuSecond;
};

} // namespace

int main(int argc, char** argv)
{
    vorlet::bench::initializeInTurns(argc, argv);
    pickFastestPeers();

    const std::map<std::string, CascadeFn> cascades = {
        {"peers", peerCascade},
        {"vorlet-1-thread", [](Bytes& b, bool e) { vorletCascade(b, e, 1); }},
        {"vorlet-2-threads", [](Bytes& b, bool e) { vorletCascade(b, e, 2); }},
        {"vorlet-as-constructed", [](Bytes& b, bool e) { vorletCascade(b, e, 0); }},
        {"vorlet-plain-loop", vorletLayered},
        {"vorlet-woven-portable", [](Bytes& b, bool) { vorletWoven(b, vorlet::stx::WovenCascade::Path::portable); }},
    };
    if (!sameBytes(cascades))
        return 1;
    for (const char* direction : {"encrypt", "decrypt"}) {
        const bool encrypt = std::strcmp(direction, "encrypt") == 0;
        for (const auto& [name, f] : cascades) {
            if (!encrypt && encryptOnly(name))
                continue;
            benchmark::RegisterBenchmark(("Cascade64MiB/" + std::string(direction) + "/" + name).c_str(),
                                         [f = f, encrypt](benchmark::State& s) { runCascade(s, f, encrypt); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime()
                ->Iterations(1)
                ->Repetitions(5)
                ->ComputeStatistics("min", minimum)
                ->ReportAggregatesOnly(true);
        }
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto mb = [&](const std::string& name) { return reporter.mbPerSecond["Cascade64MiB/" + name]; };
    std::printf("\nRatios (throughput; above 1 means faster):\n");
    for (const char* direction : {"encrypt", "decrypt"}) {
        const std::string d = direction;
        const double peers = mb(d + "/peers");
        if (peers <= 0)
            continue;
        std::printf("  %s: peers %.1f MB/s; ours 1 thread %.2fx, 2 threads %.2fx, plain loop %.2fx; "
                    "2 threads / 1 thread %.2fx\n",
                    direction, peers, mb(d + "/vorlet-1-thread") / peers, mb(d + "/vorlet-2-threads") / peers,
                    mb(d + "/vorlet-plain-loop") / peers, mb(d + "/vorlet-2-threads") / mb(d + "/vorlet-1-thread"));
    }
    {
        vorlet::stx::CipherSet c;
        std::printf("  as constructed: %d thread(s), for %d usable CPU(s) (%u in the machine)\n",
                    vorlet::stx::Cascade(c.ciphers).threads(), vorlet::stx::usableCpus(),
                    std::thread::hardware_concurrency());
    }
    for (const char* direction : {"encrypt", "decrypt"}) {
        const std::string d = direction;
        if (const double peers = mb(d + "/peers"); peers > 0)
            std::printf("  %s: as constructed %.2fx the peers\n", direction, mb(d + "/vorlet-as-constructed") / peers);
    }
    if (vorlet::stx::usableCpus() == 1) {
        // Other work on a shared machine takes turns on the one CPU with the
        // cascade's threads; the processor time they take is what they would
        // need on a quiet CPU of their own.
        auto cpu = [&](const std::string& name) { return reporter.mbPerCpuSecond["Cascade64MiB/" + name]; };
        for (const char* direction : {"encrypt", "decrypt"}) {
            const std::string d = direction;
            if (const double peers = cpu(d + "/peers"); peers > 0)
                std::printf("  %s by processor time (one CPU): peers %.1f MB/s; 1 thread %.2fx, 2 threads %.2fx, "
                            "as constructed %.2fx the peers\n",
                            direction, peers, cpu(d + "/vorlet-1-thread") / peers, cpu(d + "/vorlet-2-threads") / peers,
                            cpu(d + "/vorlet-as-constructed") / peers);
        }
    }
    const double portable = mb("encrypt/vorlet-woven-portable");
    const double plainLoop = mb("encrypt/vorlet-plain-loop");
    if (portable > 0 && plainLoop > 0)
        std::printf("  encrypt, woven against the layers one after another (plain loop): %.2fx as the processor "
                    "allows (%s), %.2fx portable\n",
                    mb("encrypt/vorlet-1-thread") / plainLoop,
                    vorlet::stx::WovenCascade::bestPath() == vorlet::stx::WovenCascade::Path::bmi2 ? "BMI2"
                                                                                                   : "portable",
                    portable / plainLoop);
    benchmark::Shutdown();
    return 0;
}
