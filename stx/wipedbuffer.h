// Vorlet — a buffer for text on its way through the cascade, wiped when it
// goes. Internal to stx/.
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "crypto/bitops.h"

namespace vorlet::stx {

/** A buffer that is wiped, as far as it was used, when it goes: it holds plaintext at times. */
class WipedBuffer {
public:
    explicit WipedBuffer(size_t size) : m_data(std::make_unique_for_overwrite<uint8_t[]>(size)), m_size(size) { }
    ~WipedBuffer() { vorlet::secureFill(m_data.get(), 0xFF, std::min(m_used, m_size)); }
    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;

    uint8_t* data() { return m_data.get(); }
    size_t size() const { return m_size; }
    /** Records that the first n bytes were written to. */
    void used(size_t n) { m_used = std::max(m_used, n); }

private:
    std::unique_ptr<uint8_t[]> m_data;
    size_t m_size;
    size_t m_used = 0;
};

} // namespace vorlet::stx
