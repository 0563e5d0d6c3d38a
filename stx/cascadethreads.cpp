// Vorlet — the CPUs the cascade may use: what every system shares.
// SPDX-License-Identifier: MIT
#include "stx/cascadethreads.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <vector>

namespace vorlet::stx {

namespace {

// A field of /proc/self/mountinfo with its escapes (\040 for a space, ...)
// undone.
std::string unescaped(const std::string& field)
{
    const auto octal = [&](size_t i) { return field[i] >= '0' && field[i] <= '7'; };
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

} // namespace

std::optional<int> cpusOfQuota(std::string_view cpuMax)
{
    const size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view quotaText = cpuMax.substr(0, space);
    std::string_view periodText = cpuMax.substr(space + 1);
    while (!periodText.empty() && (periodText.back() == '\n' || periodText.back() == ' '))
        periodText.remove_suffix(1);
    uint64_t quota = 0;
    uint64_t period = 0;
    const auto number = [](std::string_view text, uint64_t& value) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && end == text.data() + text.size();
    };
    if (quotaText == "max" || !number(quotaText, quota) || !number(periodText, period) || period == 0)
        return std::nullopt;
    // A part of a CPU more is no second CPU: two threads on 1.5 CPUs are
    // slower than the woven pass on one.
    const uint64_t whole = quota / period;
    return whole < 1 ? 1 : whole > 4096 ? 4096 : static_cast<int>(whole);
}

std::optional<int> cgroupQuotaCpus(std::string_view selfCgroup, std::string_view mountInfo, const ReadText& read)
{
    // The cgroup, as a path from the root of the v2 hierarchy.
    std::string path;
    {
        std::istringstream lines{std::string(selfCgroup)};
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("0::", 0) == 0)
                path = line.substr(3);
        }
    }
    if (path.empty() || path[0] != '/')
        return std::nullopt;
    // Where that hierarchy is mounted: a line
    // ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [OPTIONAL...] - cgroup2 SOURCE SUPER-OPTIONS
    // whose mount shows the hierarchy from ROOT down.
    std::string folder;
    std::string top;
    std::istringstream lines{std::string(mountInfo)};
    for (std::string line; folder.empty() && std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 5 || dash == fields.end() || dash + 1 == fields.end() || *(dash + 1) != "cgroup2")
            continue;
        const std::string root = unescaped(fields[3]);
        top = unescaped(fields[4]);
        std::string below = path;
        if (root != "/") {
            if (below.rfind(root, 0) != 0)
                continue;
            below = below.substr(root.size());
        }
        folder = top + (below == "/" ? "" : below);
    }
    if (folder.empty())
        return std::nullopt;
    // Each cgroup from this one up to the hierarchy's top (whose root has no
    // cpu.max) may set a quota; the least holds.
    std::optional<int> least;
    for (;;) {
        if (const auto text = read(folder + "/cpu.max")) {
            if (const auto granted = cpusOfQuota(*text); granted && (!least || *granted < *least))
                least = granted;
        }
        const size_t slash = folder.rfind('/');
        if (folder.size() <= top.size() || slash == std::string::npos || slash < top.size())
            break;
        folder.resize(slash);
    }
    return least;
}

} // namespace vorlet::stx
