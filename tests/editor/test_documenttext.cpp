// Vorlet — tests of the editor's text and the plaintext bytes: which
// encoding a body reads in, line breaks as CR LF, and saving back byte for
// byte.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/documenttext.h"
#include "stx/windows1252.h"

using namespace vorlet::editor;

namespace {

// The bytes of a literal, zero bytes included.
template <size_t N>
std::string bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

// UTF-8 of one character, written out here so the editor's tables are
// checked against a second encoder.
std::string utf8(char32_t ch)
{
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

std::string encoded(const std::string& text, TextEncoding encoding)
{
    std::optional<std::string> plaintext = encodePlaintext(std::string(text), encoding);
    return plaintext ? *plaintext : "<cannot be stored>";
}

// Bodies whose line breaks are all CR LF: they read and save back byte for
// byte, in the encoding they were read in.
TEST(DocumentText, BodiesRoundTripByteForByte)
{
    std::string everyByte; // every byte but CR and LF, then one CR LF
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            everyByte += static_cast<char>(b);
    }
    everyByte += "\r\n";

    struct Case {
        const char* name;
        std::string body;
        TextEncoding encoding;
    };
    const std::vector<Case> cases = {
        {"empty", "", TextEncoding::Utf8},
        {"ascii", "plain text\r\nsecond line\r\n", TextEncoding::Utf8},
        {"utf-8 with byte order mark",
         bytes("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
               "e\xC2\xA0\xE2\x82\xAC \xF0\x9F\x98\x80\r\nzero\0byte"),
         TextEncoding::Utf8},
        {"utf-8 C1 controls", bytes("\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"), TextEncoding::Utf8},
        {"windows-1252", bytes("Caf\xE9 \x80 and\xA0no-break\r\n\x81\x8D\x8F\x90\x9D\r\nzero\0byte\r\n\r\n"),
         TextEncoding::Windows1252},
        {"windows-1252, every byte", everyByte, TextEncoding::Windows1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText decoded = decodePlaintext(c.body);
        EXPECT_EQ(decoded.encoding, c.encoding);
        if (c.encoding == TextEncoding::Utf8) {
            EXPECT_EQ(decoded.text, c.body) << "valid UTF-8 is its own text";
        }
        EXPECT_EQ(encoded(decoded.text, decoded.encoding), c.body);
    }
}

// Each Windows-1252 byte reads as the UTF-8 of the core's character for it,
// the five undefined bytes as the C1 controls of the same number.
TEST(DocumentText, Windows1252BytesReadAsTheirCharacters)
{
    for (int b = 0; b < 256; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        // A leading FF makes the body invalid UTF-8 whatever follows it.
        const DecodedText decoded = decodePlaintext(std::string{'\xFF', static_cast<char>(b)});
        ASSERT_EQ(decoded.encoding, TextEncoding::Windows1252) << b;
        EXPECT_EQ(decoded.text, "\xC3\xBF" + utf8(vorlet::stx::windows1252ToUnicode(static_cast<uint8_t>(b)))) << b;
    }
    EXPECT_EQ(decodePlaintext(bytes("\x80\x81\x8D\x8F\x90\x9D\x99\xE9")).text,
              bytes("\xE2\x82\xAC\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xE2\x84\xA2\xC3\xA9"));
}

// What is not well-formed UTF-8 reads as Windows-1252, every byte kept.
TEST(DocumentText, InvalidUtf8ReadsAsWindows1252)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {bytes("Gr\xC3"), bytes("Gr\xC3\x83")},                                         // cut short at the end
        {bytes("\xC0\xAF"), bytes("\xC3\x80\xC2\xAF")},                                 // overlong '/'
        {bytes("\xED\xA0\x80"), bytes("\xC3\xAD\xC2\xA0\xE2\x82\xAC")},                 // a surrogate
        {bytes("\xF4\x90\x80\x80"), bytes("\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC")}, // above U+10FFFF
        {bytes("ok \xC3\xA9 then \xE9"), bytes("ok \xC3\x83\xC2\xA9 then \xC3\xA9")},   // valid, then not
    };
    for (const auto& [body, text] : cases) {
        SCOPED_TRACE(testing::PrintToString(body));
        const DecodedText decoded = decodePlaintext(body);
        EXPECT_EQ(decoded.encoding, TextEncoding::Windows1252);
        EXPECT_EQ(decoded.text, text);
        EXPECT_EQ(encoded(decoded.text, decoded.encoding), body);
    }
}

// CR LF, a lone CR and a lone LF each become one CR LF, in either encoding.
TEST(DocumentText, LineBreaksBecomeCrLf)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\nb", "a\r\nb"},
        {"\n", "\r\n"},
        {"\r", "\r\n"},
        {"\n\r", "\r\n\r\n"},
        {"\r\r\n", "\r\n\r\n"},
        {"\r\n\n", "\r\n\r\n"},
        {"\r\n\r", "\r\n\r\n"},
        {"\n\nx\r\r", "\r\n\r\nx\r\n\r\n"},
        {bytes("\0\n\0\r\0"), bytes("\0\r\n\0\r\n\0")},
    };
    for (const auto& [body, text] : cases) {
        SCOPED_TRACE(testing::PrintToString(body));
        const DecodedText asUtf8 = decodePlaintext(body);
        EXPECT_EQ(asUtf8.encoding, TextEncoding::Utf8);
        EXPECT_EQ(asUtf8.text, text);
        // The same breaks around a byte that makes the body Windows-1252.
        const DecodedText as1252 = decodePlaintext(body + "\xE9" + body);
        EXPECT_EQ(as1252.encoding, TextEncoding::Windows1252);
        EXPECT_EQ(as1252.text, text + "\xC3\xA9" + text);
    }
}

// Long bodies are checked in words and blocks: a byte that is not UTF-8,
// a CR LF and a lone CR or LF count wherever they stand in them.
TEST(DocumentText, EveryPositionInALongBodyCounts)
{
    const std::string plain(600, 'x');
    for (size_t at = 0; at + 2 <= plain.size(); ++at) {
        SCOPED_TRACE(at);
        std::string body = plain;
        body[at] = '\xE9';
        DecodedText decoded = decodePlaintext(body);
        EXPECT_EQ(decoded.encoding, TextEncoding::Windows1252);
        EXPECT_EQ(decoded.text, plain.substr(0, at) + "\xC3\xA9" + plain.substr(at + 1));

        body = plain.substr(0, at) + "\xC3\xA9" + plain.substr(at + 2);
        EXPECT_EQ(decodePlaintext(body).encoding, TextEncoding::Utf8);

        body = plain.substr(0, at) + "\r\n" + plain.substr(at + 2);
        EXPECT_EQ(decodePlaintext(body).text, body);

        for (const char lone : {'\r', '\n'}) {
            body = plain;
            body[at] = lone;
            EXPECT_EQ(decodePlaintext(body).text, plain.substr(0, at) + "\r\n" + plain.substr(at + 1));
        }
    }
}

// A zero byte is a character like any other: nothing after it is lost.
TEST(DocumentText, ZeroBytesAreOrdinaryCharacters)
{
    const std::string utf8Body = bytes("\0a\0\0b\0");
    EXPECT_EQ(decodePlaintext(utf8Body).text, utf8Body);
    EXPECT_EQ(encoded(utf8Body, TextEncoding::Utf8), utf8Body);

    const DecodedText decoded = decodePlaintext(bytes("\0\xE9\0"));
    EXPECT_EQ(decoded.encoding, TextEncoding::Windows1252);
    EXPECT_EQ(decoded.text, bytes("\0\xC3\xA9\0"));
    EXPECT_EQ(encoded(decoded.text, TextEncoding::Windows1252), bytes("\0\xE9\0"));
}

// In Windows-1252 a character the code page lacks gives nothing, and the
// text stays as it was for a save as UTF-8.
TEST(DocumentText, CharactersWindows1252CannotStore)
{
    const std::vector<std::pair<std::string, std::string>> storable = {
        {"\xE2\x82\xAC", "\x80"}, // U+20AC
        {"\xC2\x81", "\x81"},     // an undefined byte's C1 control
        {"\xE2\x84\xA2", "\x99"}, // U+2122, the highest one
        {"\xC3\xBF", "\xFF"},     // U+00FF
        {"\xC5\xB8", "\x9F"},     // U+0178
    };
    for (const auto& [text, plaintext] : storable)
        EXPECT_EQ(encoded(text, TextEncoding::Windows1252), plaintext) << testing::PrintToString(text);

    const std::vector<std::string> unstorable = {
        "\xCE\xA9",         // U+03A9
        "\xC2\x80",         // U+0080: its byte 80 is the euro sign
        "\xC2\x9E",         // U+009E: its byte 9E is U+017E
        "\xE2\x84\xA3",     // U+2123, just above the highest
        "\xF0\x9F\x98\x80", // beyond the Basic Multilingual Plane
        "\xC3",             // not UTF-8 at all
        "\xC1\xA9",         // an overlong form of 'i'
    };
    for (const std::string& unstorableText : unstorable) {
        std::string text = "Caf\xC3\xA9 " + unstorableText + " end";
        const std::string before = text;
        EXPECT_FALSE(encodePlaintext(std::move(text), TextEncoding::Windows1252))
            << testing::PrintToString(unstorableText);
        EXPECT_EQ(text, before) << "the text is left for a save as UTF-8";
    }
}

// A 16 MiB document is the common case: in UTF-8 with CR LF the body is
// taken over as the text, and the text handed over as the plaintext, with no
// copy of either.
TEST(DocumentText, Utf8WithCrLfIsNeverCopied)
{
    std::string body;
    for (int i = 0; body.size() < 100000; ++i)
        body += "line " + std::to_string(i) + " caf\xC3\xA9\r\n";
    const std::string original = body;
    const char* storage = body.data();

    DecodedText decoded = decodePlaintext(std::move(body));
    EXPECT_EQ(decoded.text.data(), storage);
    EXPECT_EQ(decoded.text, original);

    const std::optional<std::string> plaintext = encodePlaintext(std::move(decoded.text), TextEncoding::Utf8);
    ASSERT_TRUE(plaintext);
    EXPECT_EQ(plaintext->data(), storage);
    EXPECT_EQ(*plaintext, original);
}

} // namespace
