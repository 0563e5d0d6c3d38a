// Vorlet — the block cipher component base.
// SPDX-License-Identifier: MIT
#include "crypto/blockcipher.h"

// Stores only the cipher's fixed facts. m_initialized starts false, so the data operations raise
// until Init keys the component.
TDCP_blockcipher::TDCP_blockcipher(TComponent* owner, int32_t algorithmId, const char* algorithm, int32_t blockSize,
                                   int32_t maxKeySize)
    : TComponent(owner),
      m_algorithmId(algorithmId),
      m_algorithm(algorithm),
      m_blockSize(blockSize),
      m_maxKeySize(maxKeySize)
{
}

void TDCP_blockcipher::RaiseInvalidKeySize(int32_t sizeInBits) const
{
    // The message starts with the algorithm's name and gives the size in bits, as it was passed.
    throw vorlet::Error(m_algorithm + ": Invalid key size - " + std::to_string(sizeInBits));
}

void TDCP_blockcipher::RaiseNotInitialized() const
{
    throw vorlet::Error(m_algorithm + ": Not initialized");
}
