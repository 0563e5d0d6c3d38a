// Vorlet — fuzz target of the editor's text decoding (libFuzzer): any
// decrypted body, valid UTF-8 or not, becomes the editor's text (UTF-8,
// every line break CR LF) in UTF-8 or the Windows-1252 reading, and the
// text saves back to the very bytes read whenever the body's line breaks
// were all CR LF already. The core's UTF-8 check, its Windows-1252
// conversions and the password candidates get the bytes too.
// SPDX-License-Identifier: MIT
#include <cstdint>
#include <string>

#include "editor/documenttext.h"
#include "stx/securetextfile.h"
#include "stx/windows1252.h"

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Every CR is followed by LF and every LF preceded by CR.
bool onlyCrLf(const std::string& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'))
            return false;
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vorlet::editor;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool utf8 = vorlet::stx::isValidUtf8(bytes);

    DecodedText decoded = decodePlaintext(bytes);
    require(vorlet::stx::isValidUtf8(decoded.text));
    require(onlyCrLf(decoded.text));
    require(decoded.encoding == (utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252));

    // The text of a body read as Windows-1252 goes back to it, and so does
    // its core conversion.
    if (!utf8) {
        const auto legacy = vorlet::stx::utf8ToWindows1252(decoded.text);
        require(legacy.has_value());
    }
    if (onlyCrLf(bytes)) {
        std::string text = decoded.text;
        const auto encoded = encodePlaintext(std::move(text), decoded.encoding);
        require(encoded.has_value() && *encoded == bytes);
    }

    const auto candidates = vorlet::stx::passwordCandidates(bytes);
    require(!candidates.empty() && std::string_view(candidates[0]) == bytes);
    require(candidates.size() <= 2);
    return 0;
}
