// Vorlet — fuzz target of the body of a secure text file (libFuzzer): what
// follows the check block, under components keyed once for the whole run,
// so that every input goes to the body itself and not to SHA-1 and four key
// schedules. The first byte chooses how the rest, the body, is cut into
// pieces (every piece but the last a multiple of 16 bytes); the body is
// decrypted in one piece, in those pieces and as a stream, which must all
// agree, and the text encrypts back to the very same body. A piece after a
// piece that was not a multiple of 16 bytes must be refused.
// SPDX-License-Identifier: MIT
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "stx/cascade.h"
#include "stx/securetextfile.h"

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Keyed {
    vorlet::stx::CipherSet k;
    vorlet::stx::Cascade cascade{k.ciphers};
    Keyed()
    {
        uint8_t check[vorlet::stx::kCheckBlockSize];
        cascade.key("fuzz", k.sha, check);
        cascade.setThreads(1);
    }
};

Keyed& keyed()
{
    static Keyed* once = new Keyed; // never destroyed: libFuzzer exits without unwinding
    return *once;
}

using Bytes = std::vector<uint8_t>;

// Runs step over bytes in pieces of piece bytes (a multiple of 16), the last
// piece taking what is left.
template <class Step>
void inPieces(Bytes& bytes, size_t piece, Step step)
{
    size_t offset = 0;
    while (bytes.size() - offset > piece) {
        step(std::span<uint8_t>(bytes.data() + offset, piece));
        offset += piece;
    }
    step(std::span<uint8_t>(bytes.data() + offset, bytes.size() - offset));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vorlet::stx::Cascade& cascade = keyed().cascade;
    const size_t piece = (static_cast<size_t>(data[0] & 0x3F) + 1) * vorlet::stx::kPieceGranularity;
    const Bytes body(data + 1, data + size);

    Bytes whole = body;
    cascade.restart();
    cascade.decrypt(whole);

    Bytes cut = body;
    cascade.restart();
    inPieces(cut, piece, [&](std::span<uint8_t> p) { cascade.decrypt(p); });
    require(cut == whole);

    Bytes streamed;
    cascade.restart();
    vorlet::stx::MemorySource source(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    const uint64_t n = cascade.decryptStream(
        source, [&](const uint8_t* p, size_t m) { streamed.insert(streamed.end(), p, p + m); });
    require(n == body.size() && streamed == whole);

    Bytes back = whole;
    cascade.restart();
    inPieces(back, (data[0] & 0x40) ? piece : back.size() + 16, [&](std::span<uint8_t> p) { cascade.encrypt(p); });
    require(back == body);

    // The tail rule: nothing may follow a piece that ended inside a block.
    if (body.size() % vorlet::stx::kPieceGranularity != 0) {
        bool refused = false;
        try {
            uint8_t more[16] = {};
            cascade.decrypt(more);
        } catch (const std::logic_error&) {
            refused = true;
        }
        require(refused);
    }
    return 0;
}
