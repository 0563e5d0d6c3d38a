// Vorlet tests — the helpers every test suite shares: hexadecimal, random
// bytes, and the known-answer files in tests/data (VORLET_TEST_DATA_DIR).
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testdata {

using Bytes = std::vector<uint8_t>;

/** The path of a file in tests/data. */
inline std::string dataPath(const std::string& name)
{
    return std::string(VORLET_TEST_DATA_DIR) + "/" + name;
}

/** tests/data/name opened for reading; a file that cannot be read throws. */
inline std::ifstream openData(const std::string& name)
{
    std::ifstream in(dataPath(name));
    if (!in)
        throw std::runtime_error("cannot open " + name);
    return in;
}

/** The bytes of a hexadecimal string, two digits a byte; "-", the empty message of the .vec files, gives none. */
inline Bytes fromHex(const std::string& hex)
{
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

/** The bytes in upper-case hexadecimal, two digits a byte. */
inline std::string toHex(const uint8_t* p, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

inline std::string toHex(const Bytes& b)
{
    return toHex(b.data(), b.size());
}

inline Bytes toBytes(std::span<const uint8_t> s)
{
    return {s.begin(), s.end()};
}

inline Bytes toBytes(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

inline std::string toString(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

/** A key's size in bits, as Init takes it. */
inline int32_t bitsOf(const Bytes& key)
{
    return static_cast<int32_t>(key.size() * 8);
}

/** n bytes, each the low eight bits of one draw of rng. */
inline Bytes randomBytes(std::mt19937& rng, size_t n)
{
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<uint8_t>(rng());
    return b;
}

/**
 * n bytes, each drawn from 0 to 255 through std::uniform_int_distribution:
 * another sequence than randomBytes gives for the same seed.
 */
inline Bytes uniformRandomBytes(std::mt19937& rng, size_t n)
{
    Bytes b(n);
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& x : b)
        x = static_cast<uint8_t>(byte(rng));
    return b;
}

/**
 * One record of a known-answer file made of "Name = value" lines: the group
 * it stands in and that group's source (from the last "[group] source" line
 * before it), the line it starts on, and its fields in the order given.
 */
struct Record {
    std::string group;
    std::string source;
    int line = 0;
    std::vector<std::pair<std::string, std::string>> fields;

    bool has(const std::string& name) const
    {
        for (const auto& field : fields)
            if (field.first == name)
                return true;
        return false;
    }
    /** The value of the field name as it is written; a missing field throws. */
    const std::string& text(const std::string& name) const
    {
        for (const auto& [n, v] : fields)
            if (n == name)
                return v;
        throw std::runtime_error("record at line " + std::to_string(line) + " has no " + name);
    }
    Bytes hex(const std::string& name) const { return fromHex(text(name)); }
    int number(const std::string& name) const { return std::stoi(text(name)); }
};

/**
 * Reads tests/data/file made of "Name = value" records: blank lines end a
 * record, "[group] source" ends one and starts a group (the source, where
 * its records come from, may be left out), "#" starts a comment. A file that
 * cannot be read, or any other line, throws.
 */
inline std::vector<Record> readRecords(const std::string& file)
{
    std::ifstream in = openData(file);
    std::vector<Record> records;
    std::string group;
    std::string source;
    Record current;
    const auto flush = [&] {
        if (!current.fields.empty())
            records.push_back(current);
        current = Record{};
    };
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            flush();
        } else if (line[0] == '[') {
            flush();
            const auto close = line.find(']');
            if (close == std::string::npos)
                throw std::runtime_error(file + ":" + std::to_string(number) + ": bad line: " + line);
            group = line.substr(1, close - 1);
            source = line.substr(std::min(line.size(), close + 2));
        } else if (line[0] != '#') {
            const auto eq = line.find(" = ");
            if (eq == std::string::npos)
                throw std::runtime_error(file + ":" + std::to_string(number) + ": bad line: " + line);
            if (current.fields.empty()) {
                current.group = group;
                current.source = source;
                current.line = number;
            }
            current.fields.emplace_back(line.substr(0, eq), line.substr(eq + 3));
        }
    }
    flush();
    return records;
}

/**
 * One record of a known-answer file made of lines of fields separated by
 * spaces: its group (the whole "[kind] source" line before it), the line as
 * it is written, and its fields.
 */
struct Row {
    std::string group;
    std::string text;
    std::vector<std::string> fields;

    Bytes hex(size_t field) const { return fromHex(fields.at(field)); }
};

/**
 * Reads tests/data/file made of rows: a "[kind] source" line starts a group,
 * every other line that is neither blank nor a "#" comment is a row. A file
 * that cannot be read throws.
 */
inline std::vector<Row> readRows(const std::string& file)
{
    std::ifstream in = openData(file);
    std::vector<Row> rows;
    std::string group;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            group = line;
            continue;
        }
        Row row{group, line, {}};
        std::istringstream fields(line);
        std::string field;
        while (fields >> field)
            row.fields.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

} // namespace testdata
