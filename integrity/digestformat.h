// Vorlet — the text form of a digest: upper-case hexadecimal in groups of
// four bytes joined by "-".
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>

/**
 * Two upper-case hexadecimal digits per byte, with "-" after every fourth
 * byte but the last. Sixteen digest bytes give 35 characters, for example
 * D41D8CD9-8F00B204-E9800998-ECF8427E. A zero byte is an ordinary byte.
 */
std::string FormatDigest(std::span<const uint8_t> bytes);
