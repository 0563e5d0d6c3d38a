// Vorlet — tests of the text form of a digest.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "integrity/digestformat.h"

TEST(DigestFormat, GroupsOfFourBytesInUpperCaseHex)
{
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
    };
    const Case cases[] = {
        // A digest with a zero byte inside: shown in full, 35 characters.
        {{0xD4, 0x1D, 0x8C, 0xD9, 0x8F, 0x00, 0xB2, 0x04, 0xE9, 0x80, 0x09, 0x98, 0xEC, 0xF8, 0x42, 0x7E},
         "D41D8CD9-8F00B204-E9800998-ECF8427E"},
        {{}, ""},
        {{0x00}, "00"},
        {{0x0A, 0xBC, 0xDE}, "0ABCDE"},
        // No "-" after the last byte, even when it ends a group.
        {{0x01, 0x02, 0x03, 0x04}, "01020304"},
        {{0x01, 0x02, 0x03, 0x04, 0xFF}, "01020304-FF"},
        {{0xAB, 0xCD, 0xEF, 0x10, 0x00, 0x00, 0x00, 0x00, 0x7F}, "ABCDEF10-00000000-7F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDigest(c.bytes), c.text) << "from " << c.bytes.size() << " bytes";
}
