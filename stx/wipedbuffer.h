// Vorlet — a buffer for text on its way through the cascade: secret memory,
// wiped when it goes. Internal to stx/.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "stx/securememory.h"

namespace vorlet::stx {

/**
 * A buffer that holds plaintext at times: on pages of its own, locked in RAM
 * where the system's limit allows (so the text never reaches a swap file)
 * and left out of core images, and wiped when it goes (see allocateSecret()).
 */
class WipedBuffer {
public:
    explicit WipedBuffer(size_t size) : m_data(static_cast<uint8_t*>(allocateSecret(size))), m_size(size) { }
    ~WipedBuffer() { freeSecret(m_data, m_size); }
    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;

    uint8_t* data() { return m_data; }
    size_t size() const { return m_size; }

private:
    uint8_t* m_data;
    size_t m_size;
};

} // namespace vorlet::stx
