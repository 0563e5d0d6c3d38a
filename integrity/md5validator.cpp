// Vorlet — the MD5 file digest component. The MD5 routines follow RFC 1321
// (The MD5 Message-Digest Algorithm, April 1992), section 3 and the
// reference routines of its appendix A.3, under the same names.
// SPDX-License-Identifier: MIT
#include "integrity/md5validator.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "crypto/bitops.h"
#include "crypto/error.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// winnt.h defines these names as macros; here they are the functions of
// crypto/bitops.h.
#undef RotateLeft32
#undef RotateRight32
#endif

namespace {

// The rotation amounts of the four rounds (RFC 1321, A.3).
constexpr uint8_t S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr uint8_t S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr uint8_t S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr uint8_t S41 = 6, S42 = 10, S43 = 15, S44 = 21;

// The byte 0x80 and then zeros: the padding of RFC 1321, 3.1.
// clang-format off
constexpr uint8_t PADDING[64] = {
    0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on

// Bytes per read of DigestFile: the file is digested up to the first read
// that returns fewer.
constexpr uint32_t READ_SIZE = 2048;

// The byte copy and fill routines of the reference code. The fill is one
// the compiler keeps even when the memory is not read again, so a context
// on the stack is really cleared.
inline void copyBytes(void* output, const void* input, uint32_t len)
{
    // An empty update may come with no buffer at all, which memcpy must not see.
    if (len != 0)
        std::memcpy(output, input, len);
}

inline void fillBytes(void* output, uint8_t value, uint32_t len)
{
    vorlet::secureFill(output, value, len);
}

// Encode: 32-bit words to little-endian bytes; len is a multiple of 4.
void Encode(uint8_t* output, const uint32_t* input, uint32_t len)
{
    for (uint32_t i = 0, j = 0; j < len; ++i, j += 4) {
        output[j] = static_cast<uint8_t>(input[i]);
        output[j + 1] = static_cast<uint8_t>(input[i] >> 8);
        output[j + 2] = static_cast<uint8_t>(input[i] >> 16);
        output[j + 3] = static_cast<uint8_t>(input[i] >> 24);
    }
}

// Decode: little-endian bytes to 32-bit words; len is a multiple of 4. The
// compiler turns each group of shifts into one load.
void Decode(uint32_t* output, const uint8_t* input, uint32_t len)
{
    for (uint32_t i = 0, j = 0; j < len; ++i, j += 4) {
        output[i] = uint32_t(input[j]) | (uint32_t(input[j + 1]) << 8) | (uint32_t(input[j + 2]) << 16) |
            (uint32_t(input[j + 3]) << 24);
    }
}

// The auxiliary functions of RFC 1321, 3.4, in forms that give the same bits
// with fewer dependent operations: F(X,Y,Z) = XY v not(X)Z as
// Z xor (X and (Y xor Z)); I(X,Y,Z) = Y xor (X v not(Z)) as written.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z)
{
    return z ^ (x & (y ^ z));
}

inline uint32_t H(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ y ^ z;
}

inline uint32_t I(uint32_t x, uint32_t y, uint32_t z)
{
    return y ^ (x | ~z);
}

} // namespace

// The steps of rounds 1 to 4: a = b + ((a + f(b,c,d) + X[k] + T[i]) <<< s).
// The message word and the constant are added first, since they do not wait
// for the previous step. G(X,Y,Z) = XZ v Y not(Z) is added as its two
// halves, which share no bits, so that only XZ waits for b.
#define FF(a, b, c, d, x, s, ac)                                                                                       \
    {                                                                                                                  \
        (a) += (x) + uint32_t(ac);                                                                                     \
        (a) += F((b), (c), (d));                                                                                       \
        (a) = RotateLeft32((a), (s));                                                                                  \
        (a) += (b);                                                                                                    \
    }
#define GG(a, b, c, d, x, s, ac)                                                                                       \
    {                                                                                                                  \
        (a) += (x) + uint32_t(ac);                                                                                     \
        (a) += (c) & ~(d);                                                                                             \
        (a) += (b) & (d);                                                                                              \
        (a) = RotateLeft32((a), (s));                                                                                  \
        (a) += (b);                                                                                                    \
    }
#define HH(a, b, c, d, x, s, ac)                                                                                       \
    {                                                                                                                  \
        (a) += (x) + uint32_t(ac);                                                                                     \
        (a) += H((b), (c), (d));                                                                                       \
        (a) = RotateLeft32((a), (s));                                                                                  \
        (a) += (b);                                                                                                    \
    }
#define II(a, b, c, d, x, s, ac)                                                                                       \
    {                                                                                                                  \
        (a) += (x) + uint32_t(ac);                                                                                     \
        (a) += I((b), (c), (d));                                                                                       \
        (a) = RotateLeft32((a), (s));                                                                                  \
        (a) += (b);                                                                                                    \
    }

// MD5Init: begins a digest with the initial state words (RFC 1321, 3.3).
void MD5Init(MD5_CTX* context)
{
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

// MD5Update: absorbs a message piece, transforming each completed block.
// The reference code first copies a block into the context even when the
// context holds no bytes; here whole blocks are then taken straight from the
// input, which gives the same digest without that copy.
void MD5Update(MD5_CTX* context, const uint8_t* input, uint32_t inputLen)
{
    // Bytes already in the buffer, from the bit count before this piece.
    uint32_t index = (context->count[0] >> 3) & 0x3F;

    if ((context->count[0] += inputLen << 3) < (inputLen << 3))
        context->count[1]++;
    context->count[1] += inputLen >> 29;

    const uint32_t partLen = 64 - index;
    uint32_t i = 0;
    if (index != 0 && inputLen >= partLen) {
        copyBytes(&context->buffer[index], input, partLen);
        MD5Transform(context->state, context->buffer);
        i = partLen;
        index = 0;
    }
    if (index == 0) {
        for (; i + 63 < inputLen; i += 64)
            MD5Transform(context->state, &input[i]);
    }
    copyBytes(&context->buffer[index], &input[i], inputLen - i);
}

// MD5Final: pads to 56 bytes modulo 64, appends the bit count, writes the
// digest and clears the context (RFC 1321, 3.1, 3.2 and 3.5).
void MD5Final(uint8_t digest[16], MD5_CTX* context)
{
    uint8_t bits[8];
    Encode(bits, context->count, 8);

    const uint32_t index = (context->count[0] >> 3) & 0x3f;
    const uint32_t padLen = (index < 56) ? (56 - index) : (120 - index);
    MD5Update(context, PADDING, padLen);
    MD5Update(context, bits, 8);

    Encode(digest, context->state, 16);
    fillBytes(context, 0, sizeof(*context));
}

// MD5Transform: the four rounds of sixteen steps on one block (RFC 1321,
// 3.4), written out with the constants T[i] = floor(2^32 * |sin(i)|) inline.
void MD5Transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t x[16];
    Decode(x, block, 64);

    // clang-format off
    // Round 1
    FF(a, b, c, d, x[ 0], S11, 0xd76aa478); //  1
    FF(d, a, b, c, x[ 1], S12, 0xe8c7b756); //  2
    FF(c, d, a, b, x[ 2], S13, 0x242070db); //  3
    FF(b, c, d, a, x[ 3], S14, 0xc1bdceee); //  4
    FF(a, b, c, d, x[ 4], S11, 0xf57c0faf); //  5
    FF(d, a, b, c, x[ 5], S12, 0x4787c62a); //  6
    FF(c, d, a, b, x[ 6], S13, 0xa8304613); //  7
    FF(b, c, d, a, x[ 7], S14, 0xfd469501); //  8
    FF(a, b, c, d, x[ 8], S11, 0x698098d8); //  9
    FF(d, a, b, c, x[ 9], S12, 0x8b44f7af); // 10
    FF(c, d, a, b, x[10], S13, 0xffff5bb1); // 11
    FF(b, c, d, a, x[11], S14, 0x895cd7be); // 12
    FF(a, b, c, d, x[12], S11, 0x6b901122); // 13
    FF(d, a, b, c, x[13], S12, 0xfd987193); // 14
    FF(c, d, a, b, x[14], S13, 0xa679438e); // 15
    FF(b, c, d, a, x[15], S14, 0x49b40821); // 16

    // Round 2
    GG(a, b, c, d, x[ 1], S21, 0xf61e2562); // 17
    GG(d, a, b, c, x[ 6], S22, 0xc040b340); // 18
    GG(c, d, a, b, x[11], S23, 0x265e5a51); // 19
    GG(b, c, d, a, x[ 0], S24, 0xe9b6c7aa); // 20
    GG(a, b, c, d, x[ 5], S21, 0xd62f105d); // 21
    GG(d, a, b, c, x[10], S22, 0x02441453); // 22
    GG(c, d, a, b, x[15], S23, 0xd8a1e681); // 23
    GG(b, c, d, a, x[ 4], S24, 0xe7d3fbc8); // 24
    GG(a, b, c, d, x[ 9], S21, 0x21e1cde6); // 25
    GG(d, a, b, c, x[14], S22, 0xc33707d6); // 26
    GG(c, d, a, b, x[ 3], S23, 0xf4d50d87); // 27
    GG(b, c, d, a, x[ 8], S24, 0x455a14ed); // 28
    GG(a, b, c, d, x[13], S21, 0xa9e3e905); // 29
    GG(d, a, b, c, x[ 2], S22, 0xfcefa3f8); // 30
    GG(c, d, a, b, x[ 7], S23, 0x676f02d9); // 31
    GG(b, c, d, a, x[12], S24, 0x8d2a4c8a); // 32

    // Round 3
    HH(a, b, c, d, x[ 5], S31, 0xfffa3942); // 33
    HH(d, a, b, c, x[ 8], S32, 0x8771f681); // 34
    HH(c, d, a, b, x[11], S33, 0x6d9d6122); // 35
    HH(b, c, d, a, x[14], S34, 0xfde5380c); // 36
    HH(a, b, c, d, x[ 1], S31, 0xa4beea44); // 37
    HH(d, a, b, c, x[ 4], S32, 0x4bdecfa9); // 38
    HH(c, d, a, b, x[ 7], S33, 0xf6bb4b60); // 39
    HH(b, c, d, a, x[10], S34, 0xbebfbc70); // 40
    HH(a, b, c, d, x[13], S31, 0x289b7ec6); // 41
    HH(d, a, b, c, x[ 0], S32, 0xeaa127fa); // 42
    HH(c, d, a, b, x[ 3], S33, 0xd4ef3085); // 43
    HH(b, c, d, a, x[ 6], S34, 0x04881d05); // 44
    HH(a, b, c, d, x[ 9], S31, 0xd9d4d039); // 45
    HH(d, a, b, c, x[12], S32, 0xe6db99e5); // 46
    HH(c, d, a, b, x[15], S33, 0x1fa27cf8); // 47
    HH(b, c, d, a, x[ 2], S34, 0xc4ac5665); // 48

    // Round 4
    II(a, b, c, d, x[ 0], S41, 0xf4292244); // 49
    II(d, a, b, c, x[ 7], S42, 0x432aff97); // 50
    II(c, d, a, b, x[14], S43, 0xab9423a7); // 51
    II(b, c, d, a, x[ 5], S44, 0xfc93a039); // 52
    II(a, b, c, d, x[12], S41, 0x655b59c3); // 53
    II(d, a, b, c, x[ 3], S42, 0x8f0ccc92); // 54
    II(c, d, a, b, x[10], S43, 0xffeff47d); // 55
    II(b, c, d, a, x[ 1], S44, 0x85845dd1); // 56
    II(a, b, c, d, x[ 8], S41, 0x6fa87e4f); // 57
    II(d, a, b, c, x[15], S42, 0xfe2ce6e0); // 58
    II(c, d, a, b, x[ 6], S43, 0xa3014314); // 59
    II(b, c, d, a, x[13], S44, 0x4e0811a1); // 60
    II(a, b, c, d, x[ 4], S41, 0xf7537e82); // 61
    II(d, a, b, c, x[11], S42, 0xbd3af235); // 62
    II(c, d, a, b, x[ 2], S43, 0x2ad7d2bb); // 63
    II(b, c, d, a, x[ 9], S44, 0xeb86d391); // 64
    // clang-format on

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;

    // The decoded words are message bytes: they do not outlive the block.
    fillBytes(x, 0, sizeof(x));
}

#undef FF
#undef GG
#undef HH
#undef II

namespace {

#ifdef _WIN32

// The UTF-16 form of a UTF-8 path for the W calls; empty when the path is
// empty, holds a zero byte (it would name a shorter path) or is no UTF-8.
std::wstring widePath(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos || path.size() > 0x7FFFFFFF)
        return {};
    const int size = static_cast<int>(path.size());
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), n);
    return wide;
}

// The file calls of Win32. Others may read the file while it is digested
// but not write it. The running program's own executable opens too: the
// system maps it for execution, which is no write access.
struct SystemFile {
    HANDLE handle = INVALID_HANDLE_VALUE;

    bool open(const std::string& path)
    {
        const std::wstring wide = widePath(path);
        if (wide.empty())
            return false;
        handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a
        // device (NUL, CON) or a pipe does, and is no file.
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            close();
            return false;
        }
        return true;
    }

    /** Bytes read, 0 at the end, -1 on a failure. */
    long read(uint8_t* buffer, uint32_t size)
    {
        DWORD n = 0;
        if (!::ReadFile(handle, buffer, size, &n, nullptr))
            return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
        return static_cast<long>(n);
    }

    void close()
    {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
};

#else

// The file calls of POSIX systems.
struct SystemFile {
    int fd = -1;

    bool open(const std::string& path)
    {
        // A name with a zero byte inside would open a shorter one.
        if (path.find('\0') != std::string::npos)
            return false;
        // Non-blocking, so that a pipe without a writer does not hang the
        // open; it is refused below with every other non-regular file.
        do
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return false;
        struct stat info { };
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            // A folder opens for reading here and would read as an empty
            // file; a device or a pipe may never end. Neither is a file.
            close();
            return false;
        }
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        return true;
    }

    /** Bytes read, 0 at the end, -1 on a failure. */
    long read(uint8_t* buffer, uint32_t size)
    {
        ssize_t n;
        do
            n = ::read(fd, buffer, size);
        while (n < 0 && errno == EINTR);
        return n < 0 ? -1 : static_cast<long>(n);
    }

    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

#endif

/**
 * A regular file opened for reading only, read in pieces of a fixed size.
 * Each piece is complete unless the file ends within it; a failing read
 * gives 0 bytes, and so does every read after it. The bytes come from a
 * larger read-ahead buffer: reading 2048 bytes per system call would cost
 * about half as much time again as the digest itself.
 */
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path)
    {
        if (!m_file.open(path))
            throw vorlet::Error("Cannot open file " + path);
        m_ahead = std::make_unique<uint8_t[]>(AHEAD_SIZE);
    }

    ~ReadOnlyFile() { m_file.close(); }

    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    /** Reads up to size bytes into dest; returns the count read. */
    uint32_t read(uint8_t* dest, uint32_t size)
    {
        uint32_t count = 0;
        while (count < size) {
            if (m_next == m_end && !refill())
                break;
            const uint32_t n = std::min(size - count, m_end - m_next);
            copyBytes(dest + count, m_ahead.get() + m_next, n);
            m_next += n;
            count += n;
        }
        return m_failed ? 0 : count;
    }

private:
    // 128 KiB per system call: larger reads gain nothing more (measured on
    // a 64 MiB file), and this buffer still fits in the second-level cache.
    static constexpr uint32_t AHEAD_SIZE = 128 * 1024;

    /** Fills the read-ahead buffer; false at the end of the file or on a failure. */
    bool refill()
    {
        m_next = m_end = 0;
        if (m_atEnd || m_failed)
            return false;
        const long n = m_file.read(m_ahead.get(), AHEAD_SIZE);
        if (n < 0)
            m_failed = true;
        else if (n == 0)
            m_atEnd = true;
        else
            m_end = static_cast<uint32_t>(n);
        return n > 0;
    }

    SystemFile m_file;
    std::unique_ptr<uint8_t[]> m_ahead;
    uint32_t m_next = 0;
    uint32_t m_end = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

} // namespace

TMD5Validator::TMD5Validator(TComponent* owner) : TComponent(owner)
{
}

// DigestFile: reads the file in pieces of 2048 bytes and digests them up to
// the first piece that is shorter, which the end of the file or a failing
// read gives. A size that is a multiple of 2048 ends with a read of 0 bytes.
// A file that cannot be opened leaves context and digest untouched.
void TMD5Validator::DigestFile(const std::string& fileName)
{
    uint8_t buffer[READ_SIZE];
    fillBytes(buffer, 0, sizeof(buffer));
    bool more = false;

    ReadOnlyFile file(fileName); // closed on every way out from here

    MD5Init(&m_context);
    uint32_t count = file.read(buffer, READ_SIZE);
    if (count > 0)
        more = true;
    while (more) {
        if (count < READ_SIZE)
            more = false;
        MD5Update(&m_context, buffer, count);
        count = file.read(buffer, READ_SIZE);
    }
    MD5Final(m_digest, &m_context);
}

// GetDigest: the result of the last completed DigestFile.
void TMD5Validator::GetDigest(void* digest) const
{
    copyBytes(digest, m_digest, sizeof(m_digest));
}
