// Vorlet — what every unit of the secure text file format shares: the
// check block's and the chunk's sizes, the I/O error, and the cipher set of
// one save or open.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "crypto/blowfish.h"
#include "crypto/cast128.h"
#include "crypto/cast256.h"
#include "crypto/error.h"
#include "crypto/sha1.h"
#include "crypto/twofish.h"
#include "stx/securememory.h"

namespace vorlet::stx {

inline constexpr int kCheckBlockSize = 32;
inline constexpr int kChunkSize = 8192;

/** Lets the user interface process pending events; may be empty. */
using ProcessEvents = std::function<void()>;

/** The text of an I/O error code: 2 "File not found", 100 "Read beyond end of file", ... */
std::string ioErrorText(int code);

/**
 * An I/O failure once a file is open; what() is the text of its code.
 * systemError() is the system's error number behind it (0 when there is
 * none, as for a file that ends inside the check block).
 */
class IoError : public vorlet::Error {
public:
    explicit IoError(int code, int systemError = 0)
        : vorlet::Error(ioErrorText(code)), m_code(code), m_systemError(systemError)
    {
    }
    int code() const { return m_code; }
    int systemError() const { return m_systemError; }

private:
    int m_code;
    int m_systemError;
};

/** The four cipher components of the cascade; every save and open keys them afresh and wipes them. */
struct Ciphers {
    TDCP_blowfish& bf;
    TDCP_twofish& tf;
    TDCP_cast128& c1;
    TDCP_cast256& c2;
};

/** The cipher and hash components themselves, as CipherSet keeps them in secret memory. */
struct CipherComponents {
    TDCP_blowfish bf{nullptr};
    TDCP_twofish tf{nullptr};
    TDCP_cast128 c1{nullptr};
    TDCP_cast256 c2{nullptr};
    TDCP_sha1 sha{nullptr};
};

/**
 * The cipher and hash components of one operation, with the Ciphers that
 * refer to its four ciphers. The components (their keys, key schedules,
 * chaining values and the hash state) live in secret memory: locked in
 * RAM, out of core images, wiped when they go.
 */
struct CipherSet {
    Secret<CipherComponents> components;
    TDCP_blowfish& bf{components->bf};
    TDCP_twofish& tf{components->tf};
    TDCP_cast128& c1{components->c1};
    TDCP_cast256& c2{components->c2};
    TDCP_sha1& sha{components->sha};
    Ciphers ciphers{bf, tf, c1, c2};
};

} // namespace vorlet::stx
