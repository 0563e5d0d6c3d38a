// Vorlet — speed of the cipher components and the hashes, side by side with
// the peer libraries (Crypto++, OpenSSL, nettle, libgcrypt) in one run.
//
// CBC figures: a 16 MiB buffer processed in place in 8192-byte chunks with
// the chain running on, as the secure text file drives the ciphers. Init:
// one key set-up with the key size the file format uses. After the runs a
// table gives each of our figures as a ratio to the fastest peer (above 1
// means faster than every peer).
// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "bench/inturns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <cryptopp/blowfish.h>
#include <cryptopp/cast.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>
#include <cryptopp/twofish.h>
#include <gcrypt.h>
#include <nettle/blowfish.h>
#include <nettle/cast128.h>
#include <nettle/cbc.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/twofish.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/sha1.h"
#include "crypto/twofish.h"
#include "integrity/md5validator.h"

namespace {

// Measures, through Google Benchmark, CBC encryption and decryption plus single key set-ups for
// Blowfish, Twofish, CAST-128 and CAST-256, and SHA-1 and MD5 hashing, for Vorlet's components
// beside the peer libraries each table lists. Each cipher entry pairs a StreamFactory with a
// set-up callback. The factory yields a keyed in-place chunk function whose CBC state lives in its
// captures. main wraps these and the hash tables into registered benchmarks named "group/impl",
// with key, IV and a 64 MiB temporary file built lazily on first use. RatioReporter records each
// run while benchmarks execute and prints the comparison only after RunSpecifiedBenchmarks
// returns.
constexpr size_t kBufferSize = 16u << 20;
// 8192 is a multiple of both block sizes used here (8 and 16 bytes), so each call hands over whole
// blocks and no bytes stay buffered between calls; the 16,777,216-byte buffer splits into exactly
// 2048 chunks.
constexpr size_t kChunk = 8192;

// Fixed-seed Mersenne Twister output, so every run sees the same bytes; each byte keeps the low 8
// bits of one 32-bit draw. Seeds 1 to 5 give the key, IV, CBC buffer, hash input and file contents
// distinct data.
std::vector<uint8_t> randomBytes(size_t n, unsigned seed)
{
    std::vector<uint8_t> v(n);
    std::mt19937 rng(seed);
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

const std::vector<uint8_t>& key32()
{
    // Built once on first call and shared by all implementations, so every library keys from the
    // same 32 bytes; shorter keys read only the first bytes, 16 for CAST-128.
    static const auto k = randomBytes(32, 1);
    return k;
}

const std::vector<uint8_t>& iv16()
{
    // The nettle and libgcrypt wrappers pass only the first block-size bytes of this IV, 8 for
    // Blowfish and CAST-128.
    static const auto k = randomBytes(16, 2);
    return k;
}

// A keyed CBC stream that processes one chunk in place per call, the chain
// running on from call to call.
using ChunkFn = std::function<void(uint8_t*, size_t)>;
using StreamFactory = std::function<ChunkFn(bool encrypt)>;

// Calls the factory once per benchmark run, outside the timed loop, so key set-up is not counted.
// Each iteration then streams the whole buffer through one continuing CBC chain, re-processing the
// previous iteration's output, which keeps the work the same size.
void runCbc(benchmark::State& state, const StreamFactory& factory, bool encrypt)
{
    auto buffer = randomBytes(kBufferSize, 3);
    ChunkFn process = factory(encrypt);
    for (auto _ : state) {
        for (size_t off = 0; off < kBufferSize; off += kChunk)
            process(buffer.data() + off, kChunk);
        // DoNotOptimize and ClobberMemory make the in-place writes count as used, so the compiler
        // cannot drop the chunk calls.
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    // Bytes per iteration are the whole 16 MiB, so throughput reflects cipher work only; 100
    // iterations report 1,677,721,600 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBufferSize));
}

// ---- our components --------------------------------------------------------

template <class C>
StreamFactory ours(int keyBits)
{
    // The cipher object sits in a shared_ptr captured by the returned lambda, so its CBC state
    // persists between chunk calls and lives as long as the ChunkFn.
    return [keyBits](bool encrypt) -> ChunkFn {
        auto c = std::make_shared<C>(nullptr);
        // keyBits is in bits (256 or 128 here), unlike the peer wrappers, which take bytes.
        c->Init(key32().data(), keyBits, nullptr);
        if (encrypt)
            return [c](uint8_t* p, size_t n) { c->EncryptCBC(p, p, static_cast<int32_t>(n)); };
        return [c](uint8_t* p, size_t n) { c->DecryptCBC(p, p, static_cast<int32_t>(n)); };
    };
}

// ---- Crypto++ ---------------------------------------------------------------

template <class Cipher>
StreamFactory cryptopp(size_t keyBytes)
{
    // The CBC_Mode object keeps the last ciphertext block between ProcessData calls, giving the
    // continuing chain; keyBytes selects how much of the 32-byte key is used.
    return [keyBytes](bool encrypt) -> ChunkFn {
        if (encrypt) {
            auto m = std::make_shared<typename CryptoPP::CBC_Mode<Cipher>::Encryption>(key32().data(), keyBytes,
                                                                                       iv16().data());
            return [m](uint8_t* p, size_t n) { m->ProcessData(p, p, n); };
        }
        auto m = std::make_shared<typename CryptoPP::CBC_Mode<Cipher>::Decryption>(key32().data(), keyBytes,
                                                                                   iv16().data());
        return [m](uint8_t* p, size_t n) { m->ProcessData(p, p, n); };
    };
}

// ---- OpenSSL (EVP; Blowfish and CAST5 live in the legacy provider) ---------

void loadOpenSslProviders()
{
    // Runs once, through a function-local static initialiser. Loading any provider explicitly
    // stops OpenSSL from loading the default one by itself, so default is loaded alongside legacy.
    static bool loaded = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return true;
    }();
    (void)loaded;
}

StreamFactory openssl(const char* name, int keyBytes)
{
    return [name, keyBytes](bool encrypt) -> ChunkFn {
        // Providers must be loaded before EVP_CIPHER_fetch so the legacy cipher names resolve.
        loadOpenSslProviders();
        EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
        std::shared_ptr<EVP_CIPHER_CTX> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
        // Initialisation is split: the cipher is chosen first, the key length is changed, and only
        // then are key and IV installed, so Blowfish reads 32 key bytes instead of its default
        // length.
        EVP_CipherInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr, encrypt ? 1 : 0);
        EVP_CIPHER_CTX_set_key_length(ctx.get(), keyBytes);
        EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key32().data(), iv16().data(), encrypt ? 1 : 0);
        // With padding off, EVP_CipherUpdate on whole blocks writes all n bytes at once, also when
        // decrypting, so nothing is held back for a final call.
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
        // The context keeps its own reference to the fetched cipher, so this one can be released
        // here.
        EVP_CIPHER_free(cipher);
        return [ctx](uint8_t* p, size_t n) {
            int outLen = 0;
            EVP_CipherUpdate(ctx.get(), p, &outLen, p, static_cast<int>(n));
        };
    };
}

// ---- nettle -----------------------------------------------------------------

template <class Ctx>
StreamFactory nettle(std::function<void(Ctx*)> setKey, nettle_cipher_func* enc, nettle_cipher_func* dec, size_t block)
{
    // [=] copies the function pointers, block size and shared_ptrs into the chunk lambdas, keeping
    // key schedule and IV alive as long as the ChunkFn.
    return [=](bool encrypt) -> ChunkFn {
        auto ctx = std::make_shared<Ctx>();
        setKey(ctx.get());
        // nettle's CBC calls overwrite this IV with the last ciphertext block, so this per-stream
        // copy carries the chain from one chunk to the next.
        auto iv = std::make_shared<std::vector<uint8_t>>(iv16().begin(), iv16().begin() + block);
        if (encrypt)
            return [=](uint8_t* p, size_t n) { nettle_cbc_encrypt(ctx.get(), enc, block, iv->data(), n, p, p); };
        return [=](uint8_t* p, size_t n) { nettle_cbc_decrypt(ctx.get(), dec, block, iv->data(), n, p, p); };
    };
}

// ---- libgcrypt ----------------------------------------------------------------

void initGcrypt()
{
    // gcry_check_version has to come before other libgcrypt calls; secure memory is disabled and
    // initialisation declared finished, once per process.
    static bool done = [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)done;
}

StreamFactory gcrypt(int algo, size_t keyBytes, size_t block)
{
    return [=](bool encrypt) -> ChunkFn {
        initGcrypt();
        gcry_cipher_hd_t h = nullptr;
        // The CBC handle keeps the chaining value internally between encrypt or decrypt calls; the
        // IV length given equals the block size.
        gcry_cipher_open(&h, algo, GCRY_CIPHER_MODE_CBC, 0);
        gcry_cipher_setkey(h, key32().data(), keyBytes);
        gcry_cipher_setiv(h, iv16().data(), block);
        // Once wrapped, the handle is closed by gcry_cipher_close when the last ChunkFn copy goes
        // away.
        std::shared_ptr<gcry_cipher_handle> handle(h, gcry_cipher_close);
        // Passing nullptr and 0 as input makes libgcrypt work in place on p.
        if (encrypt)
            return [handle](uint8_t* p, size_t n) { gcry_cipher_encrypt(handle.get(), p, n, nullptr, 0); };
        return [handle](uint8_t* p, size_t n) { gcry_cipher_decrypt(handle.get(), p, n, nullptr, 0); };
    };
}

// ---- the table of ciphers ------------------------------------------------------

struct Peer {
    const char* name;
    // Yields fresh keyed streams for the CBC encrypt and decrypt benchmarks.
    StreamFactory stream;
    std::function<void()> setKey; // one key set-up
};

// The order of impls sets registration order; the ratio table finds Vorlet by name, not position.
struct CipherEntry {
    const char* name;
    std::vector<Peer> impls; // ours first
};

// The cipher is constructed once here, outside the timed loop, so each call of the returned
// function measures only Init on an existing object.
template <class C>
std::function<void()> ourInit(int keyBits)
{
    auto c = std::make_shared<C>(nullptr);
    return [c, keyBits] { c->Init(key32().data(), keyBits, nullptr); };
}

// Each peer's set-up lambda keeps its object or handle in a static, so only the keying work
// repeats in the Init benchmark. Twofish has no OpenSSL entry, and CAST-256 lists only Vorlet and
// Crypto++.
std::vector<CipherEntry> cipherTable()
{
    std::vector<CipherEntry> t;
    t.push_back({"Blowfish",
                 {{"Vorlet", ours<TDCP_blowfish>(256), ourInit<TDCP_blowfish>(256)},
                  {"Crypto++", cryptopp<CryptoPP::Blowfish>(32),
                   [] {
                       // Static, so construction happens once and each call repeats only SetKey.
                       static CryptoPP::Blowfish::Encryption e;
                       e.SetKey(key32().data(), 32);
                   }},
                  {"OpenSSL", openssl("BF-CBC", 32),
                   [] {
                       loadOpenSslProviders();
                       static EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "BF-CBC", nullptr);
                       static EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
                       // The timed OpenSSL Blowfish set-up repeats the same split sequence as the
                       // stream factory, key-length change included.
                       EVP_EncryptInit_ex(ctx, c, nullptr, nullptr, nullptr);
                       EVP_CIPHER_CTX_set_key_length(ctx, 32);
                       EVP_EncryptInit_ex(ctx, nullptr, nullptr, key32().data(), iv16().data());
                   }},
                  {"nettle",
                   nettle<blowfish_ctx>([](blowfish_ctx* c) { nettle_blowfish_set_key(c, 32, key32().data()); },
                                        reinterpret_cast<nettle_cipher_func*>(nettle_blowfish_encrypt),
                                        reinterpret_cast<nettle_cipher_func*>(nettle_blowfish_decrypt), 8),
                   [] {
                       static blowfish_ctx c;
                       nettle_blowfish_set_key(&c, 32, key32().data());
                   }},
                  {"libgcrypt", gcrypt(GCRY_CIPHER_BLOWFISH, 32, 8), [] {
                       initGcrypt();
                       // Opened once on first call; later calls only re-key the handle.
                       static gcry_cipher_hd_t h = [] {
                           gcry_cipher_hd_t x;
                           gcry_cipher_open(&x, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_CBC, 0);
                           return x;
                       }();
                       gcry_cipher_setkey(h, key32().data(), 32);
                   }}}});
    t.push_back({"Twofish",
                 {{"Vorlet", ours<TDCP_twofish>(256), ourInit<TDCP_twofish>(256)},
                  {"Crypto++", cryptopp<CryptoPP::Twofish>(32),
                   [] {
                       static CryptoPP::Twofish::Encryption e;
                       e.SetKey(key32().data(), 32);
                   }},
                  {"nettle",
                   nettle<twofish_ctx>([](twofish_ctx* c) { nettle_twofish_set_key(c, 32, key32().data()); },
                                       reinterpret_cast<nettle_cipher_func*>(nettle_twofish_encrypt),
                                       reinterpret_cast<nettle_cipher_func*>(nettle_twofish_decrypt), 16),
                   [] {
                       static twofish_ctx c;
                       nettle_twofish_set_key(&c, 32, key32().data());
                   }},
                  {"libgcrypt", gcrypt(GCRY_CIPHER_TWOFISH, 32, 16), [] {
                       initGcrypt();
                       static gcry_cipher_hd_t h = [] {
                           gcry_cipher_hd_t x;
                           gcry_cipher_open(&x, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_CBC, 0);
                           return x;
                       }();
                       gcry_cipher_setkey(h, key32().data(), 32);
                   }}}});
    t.push_back({"CAST-128",
                 {{"Vorlet", ours<TDCP_cast128>(128), ourInit<TDCP_cast128>(128)},
                  {"Crypto++", cryptopp<CryptoPP::CAST128>(16),
                   [] {
                       static CryptoPP::CAST128::Encryption e;
                       e.SetKey(key32().data(), 16);
                   }},
                  {"OpenSSL", openssl("CAST5-CBC", 16),
                   [] {
                       loadOpenSslProviders();
                       static EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "CAST5-CBC", nullptr);
                       static EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
                       // CAST5 keeps its default 16-byte key length here, so a single init call
                       // installs cipher, key and IV.
                       EVP_EncryptInit_ex(ctx, c, nullptr, key32().data(), iv16().data());
                   }},
                  {"nettle",
                   nettle<cast128_ctx>([](cast128_ctx* c) { nettle_cast5_set_key(c, 16, key32().data()); },
                                       reinterpret_cast<nettle_cipher_func*>(nettle_cast128_encrypt),
                                       reinterpret_cast<nettle_cipher_func*>(nettle_cast128_decrypt), 8),
                   [] {
                       static cast128_ctx c;
                       nettle_cast5_set_key(&c, 16, key32().data());
                   }},
                  {"libgcrypt", gcrypt(GCRY_CIPHER_CAST5, 16, 8), [] {
                       initGcrypt();
                       static gcry_cipher_hd_t h = [] {
                           gcry_cipher_hd_t x;
                           gcry_cipher_open(&x, GCRY_CIPHER_CAST5, GCRY_CIPHER_MODE_CBC, 0);
                           return x;
                       }();
                       gcry_cipher_setkey(h, key32().data(), 16);
                   }}}});
    t.push_back({"CAST-256",
                 {{"Vorlet", ours<TDCP_cast256>(256), ourInit<TDCP_cast256>(256)},
                  {"Crypto++", cryptopp<CryptoPP::CAST256>(32), [] {
                       static CryptoPP::CAST256::Encryption e;
                       e.SetKey(key32().data(), 32);
                   }}}});
    return t;
}

// ---- hashes ----------------------------------------------------------------------

using HashFn = std::function<void(const uint8_t*, size_t, uint8_t*)>;

// The input is generated before timing; each iteration hashes all 16 MiB from scratch. digest
// holds 64 bytes, more than the 20 of SHA-1 and 16 of MD5.
void runHash(benchmark::State& state, const HashFn& hash)
{
    const auto data = randomBytes(kBufferSize, 4);
    uint8_t digest[64];
    for (auto _ : state) {
        hash(data.data(), data.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBufferSize));
}

HashFn evpHash(const char* name)
{
    // Fetched once per HashFn and freed with its last copy; EVP_Digest performs init, update and
    // final in one call.
    std::shared_ptr<EVP_MD> md(EVP_MD_fetch(nullptr, name, nullptr), EVP_MD_free);
    return [md](const uint8_t* p, size_t n, uint8_t* out) {
        unsigned len = 0;
        EVP_Digest(p, n, out, &len, md.get(), nullptr);
    };
}

std::vector<std::pair<const char*, HashFn>> sha1Table()
{
    return {
        {"Vorlet",
         [](const uint8_t* p, size_t n, uint8_t* out) {
             // A fresh object per call, so each hash starts from Init.
             TDCP_sha1 h(nullptr);
             h.Init();
             // Fed in 8192-byte pieces; min clamps the last piece, so n = 10000 gives 8192 then
             // 1808, though 16 MiB divides evenly.
             for (size_t off = 0; off < n; off += kChunk)
                 h.Update(p + off, static_cast<int32_t>(std::min(kChunk, n - off)));
             h.Final(out);
         }},
        {"Crypto++", [](const uint8_t* p, size_t n, uint8_t* out) { CryptoPP::SHA1().CalculateDigest(out, p, n); }},
        {"OpenSSL", evpHash("SHA1")},
        {"nettle",
         [](const uint8_t* p, size_t n, uint8_t* out) {
             sha1_ctx c;
             nettle_sha1_init(&c);
             nettle_sha1_update(&c, n, p);
             nettle_sha1_digest(&c, 20, out);
         }},
        {"libgcrypt", [](const uint8_t* p, size_t n, uint8_t* out) { gcry_md_hash_buffer(GCRY_MD_SHA1, out, p, n); }},
    };
}

std::vector<std::pair<const char*, HashFn>> md5Table()
{
    return {
        {"Vorlet",
         [](const uint8_t* p, size_t n, uint8_t* out) {
             MD5_CTX c;
             MD5Init(&c);
             // The whole buffer goes into one Update; the uint32_t cast holds for sizes below 4
             // GiB.
             MD5Update(&c, p, static_cast<uint32_t>(n));
             MD5Final(out, &c);
         }},
        {"OpenSSL", evpHash("MD5")},
        {"nettle",
         [](const uint8_t* p, size_t n, uint8_t* out) {
             md5_ctx c;
             nettle_md5_init(&c);
             nettle_md5_update(&c, n, p);
             nettle_md5_digest(&c, 16, out);
         }},
    };
}

// DigestFile of a 64 MiB file against OpenSSL's MD5 of the same file read
// through the same 2048-byte buffer.
std::string g_md5Path;

// Creates the 67,108,864-byte file on first call, with the process id in its name so parallel runs
// use separate files. A non-empty path marks it as made and tells main to delete it.
const std::string& md5File()
{
    if (g_md5Path.empty()) {
        g_md5Path = "/tmp/vorlet-bench-md5-" + std::to_string(::getpid());
        const auto data = randomBytes(64u << 20, 5);
        std::FILE* f = std::fopen(g_md5Path.c_str(), "wb");
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
    return g_md5Path;
}

void registerMd5File()
{
    // Each iteration digests the file from disk, so opening and reading are timed along with MD5.
    benchmark::RegisterBenchmark("MD5 file 64 MiB/Vorlet", [](benchmark::State& state) {
        // Whichever MD5 file benchmark runs first creates the file here, before its timed loop.
        const std::string path = md5File();
        TMD5Validator v(nullptr);
        uint8_t digest[16];
        for (auto _ : state) {
            v.DigestFile(path);
            v.GetDigest(digest);
            benchmark::DoNotOptimize(digest);
        }
        // 64 << 20 is 67,108,864, which fits in int and is widened by the int64_t product.
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (64 << 20));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MD5 file 64 MiB/OpenSSL", [](benchmark::State& state) {
        const std::string path = md5File();
        EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
        // Fetch and context are made once per run; EVP_DigestInit_ex resets the context at the
        // start of each iteration.
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        uint8_t buf[2048], digest[16];
        for (auto _ : state) {
            // Opening and closing the file fall inside the timed loop, matching the Vorlet side.
            std::FILE* f = std::fopen(path.c_str(), "rb");
            EVP_DigestInit_ex(ctx, md, nullptr);
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                EVP_DigestUpdate(ctx, buf, n);
            unsigned len = 0;
            EVP_DigestFinal_ex(ctx, digest, &len);
            std::fclose(f);
            benchmark::DoNotOptimize(digest);
        }
        EVP_MD_CTX_free(ctx);
        EVP_MD_free(md);
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (64 << 20));
    })->Unit(benchmark::kMillisecond);
}

// ---- ratios ------------------------------------------------------------------------

// Collects the time per iteration of every run and, at the end, prints ours
// as a speed ratio to the fastest peer of the same group ("group/impl"). Each
// figure is the best of the repetitions: on a shared machine the best run is
// the one least disturbed by other work, and the runs take turns, so a
// change of load falls on ours and the peers alike. When the runs are
// reported as aggregates alone, the median is all there is, and it is used.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Forwards runs to the console output first, then records times. Names split at the last
    // slash: "CBC encrypt Blowfish/Vorlet" becomes group "CBC encrypt Blowfish" and impl "Vorlet".
    // Errored runs and aggregates other than the median are skipped.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            const std::string name = run.run_name.str();
            const auto slash = name.rfind('/');
            auto& times = median ? m_medians : m_best;
            // try_emplace stores the first time seen; later repetitions replace it only when
            // smaller, leaving the minimum. Times are in each benchmark's own unit, and
            // comparisons stay inside one group.
            auto [it, fresh] = times[name.substr(0, slash)].try_emplace(name.substr(slash + 1),
                                                                        run.GetAdjustedRealTime());
            if (!fresh)
                it->second = std::min(it->second, run.GetAdjustedRealTime());
        }
    }

    // Uses best times when any iteration run was recorded, else medians, and skips groups without
    // a Vorlet entry or without a peer. If the fastest peer takes 12 ms and Vorlet 10 ms, it
    // prints 1.20x.
    void printRatios() const
    {
        const auto& table = m_best.empty() ? m_medians : m_best;
        std::printf("\n%-28s %14s %-10s %14s %8s\n", "benchmark", "Vorlet", "fastest", "peer", "ratio");
        for (const auto& [group, impls] : table) {
            auto ours = impls.find("Vorlet");
            if (ours == impls.end())
                continue;
            std::string best;
            double bestTime = 0;
            for (const auto& [impl, time] : impls) {
                // The first peer seeds bestTime, since the starting 0 would otherwise beat every
                // real time.
                if (impl != "Vorlet" && (best.empty() || time < bestTime)) {
                    best = impl;
                    bestTime = time;
                }
            }
            if (best.empty())
                continue;
            std::printf("%-28s %14.3f %-10s %14.3f %7.2fx\n", group.c_str(), ours->second, best.c_str(), bestTime,
                        bestTime / ours->second);
        }
        std::printf(
            "(%s time per iteration in each benchmark's unit; ratio = peer time / our time, above 1 is faster)\n",
            m_best.empty() ? "median" : "best");
    }

private:
    using Times = std::map<std::string, std::map<std::string, double>>;
    // Group, then implementation, mapped to the lowest per-iteration real time.
    Times m_best;
    // Same shape, filled only from median aggregates.
    Times m_medians;
};

} // namespace

int main(int argc, char** argv)
{
    // Per cipher, registration goes encrypt for each implementation, then decrypt, then Init.
    for (const auto& cipher : cipherTable()) {
        for (bool encrypt : {true, false}) {
            for (const auto& impl : cipher.impls) {
                const std::string name = std::string(encrypt ? "CBC encrypt " : "CBC decrypt ") + cipher.name + "/" +
                    impl.name;
                // The factory is copied into the lambda because the table from cipherTable is a
                // temporary that ends with this loop.
                benchmark::RegisterBenchmark(name.c_str(), [stream = impl.stream, encrypt](benchmark::State& s) {
                    runCbc(s, stream, encrypt);
                })->Unit(benchmark::kMillisecond);
            }
        }
        for (const auto& impl : cipher.impls) {
            const std::string name = std::string("Init ") + cipher.name + "/" + impl.name;
            // Only the setKey call sits in the loop, so construction costs stay outside the
            // measurement.
            benchmark::RegisterBenchmark(name.c_str(), [setKey = impl.setKey](benchmark::State& s) {
                for (auto _ : s)
                    setKey();
            })->Unit(benchmark::kMicrosecond);
        }
    }
    // fn goes through an init-capture because C++17 does not allow capturing a structured binding
    // directly.
    for (const auto& [impl, fn] : sha1Table())
        benchmark::RegisterBenchmark((std::string("SHA-1 16 MiB/") + impl).c_str(), [fn = fn](benchmark::State& s) {
            runHash(s, fn);
        })->Unit(benchmark::kMillisecond);
    for (const auto& [impl, fn] : md5Table())
        benchmark::RegisterBenchmark((std::string("MD5 16 MiB/") + impl).c_str(), [fn = fn](benchmark::State& s) {
            runHash(s, fn);
        })->Unit(benchmark::kMillisecond);
    registerMd5File();

    // Called with the command line after every benchmark is registered and before any runs.
    vorlet::bench::initializeInTurns(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed only after RunSpecifiedBenchmarks returns, when all runs have been reported.
    reporter.printRatios();
    benchmark::Shutdown();
    // The path is set only if an MD5 file benchmark ran; a filter that excludes them leaves
    // nothing to remove.
    if (!g_md5Path.empty())
        std::remove(g_md5Path.c_str());
    return 0;
}
