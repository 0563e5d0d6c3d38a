// Vorlet — vorlet-cli: the progress line.
// SPDX-License-Identifier: MIT
#include "cli/progress.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "cli/console.h"

namespace vorlet::cli {

namespace {

// Quick work shows nothing; longer work shows the line from then on, this
// often.
constexpr auto FIRST_DRAW = std::chrono::milliseconds(1000);
// A line, once shown, is redrawn at this interval, four times a second, until finish().
constexpr auto REDRAW = std::chrono::milliseconds(250);
// The width assumed where the terminal does not tell its own.
constexpr size_t DEFAULT_COLUMNS = 80;

// Sizes under 1024 bytes are shown exactly; larger ones are divided by 1024 until under 1024 or at
// TiB, with one decimal: 1536 gives "1.5 KiB", 3221225472 gives "3.0 GiB".
std::string sizeText(uint64_t bytes)
{
    char text[32];
    if (bytes < 1024) {
        std::snprintf(text, sizeof text, "%" PRIu64 " B", bytes);
        return text;
    }
    const char* const units[] = {"KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes) / 1024;
    size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

std::string durationText(double seconds)
{
    // Rounded to the whole second; under an hour as m:ss, else h:mm:ss: 89.6 gives "1:30", 3725.4
    // gives "1:02:05".
    const auto s = static_cast<uint64_t>(seconds + 0.5);
    char text[32];
    if (s < 3600)
        std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64, s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64 ":%02" PRIu64, s / 3600, s / 60 % 60, s % 60);
    return text;
}

// The offset of descriptor fd, where it has one.
std::optional<uint64_t> offsetOf(int fd)
{
#ifdef _WIN32
    const int64_t at = ::_lseeki64(fd, 0, SEEK_CUR);
#else
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
#endif
    // A pipe or terminal has no offset, and lseek fails there; draw() then keeps the added count.
    if (at < 0)
        return std::nullopt;
    return static_cast<uint64_t>(at);
}

} // namespace

std::string progressLine(const std::string& label, bool counted, uint64_t done, std::optional<uint64_t> total,
                         double seconds, size_t columns)
{
    std::string line = "vorlet-cli: " + label;
    if (counted) {
        line += ": " + sizeText(done);
        if (total) {
            // Computed in long double so that 100 * done cannot overflow; capped at 100 when done
            // passes total, and an empty total shows 100%: 512 of 2048 gives 25.
            const auto percent = *total == 0 ? 100
                                             : std::min<uint64_t>(100, static_cast<uint64_t>(100.0L * done / *total));
            line += " of " + sizeText(*total) + ", " + std::to_string(percent) + "%";
        }
        // Before 0.05 seconds the rate would rest on too little time to mean anything, so neither
        // rate nor time left is shown.
        if (seconds >= 0.05) {
            const double rate = static_cast<double>(done) / seconds;
            char text[32];
            std::snprintf(text, sizeof text, ", %.1f MB/s", rate / 1e6);
            line += text;
            // Only with 0 < done <= total: the rate is then above zero and total - done cannot
            // wrap.
            if (total && done > 0 && done <= *total)
                line += ", " + durationText(static_cast<double>(*total - done) / rate) + " left";
        }
    }
    // A width of 0 means the terminal gave none; 80 columns then allow 79 characters.
    const size_t width = (columns ? columns : DEFAULT_COLUMNS) - 1;
    if (line.size() > width)
        line.resize(width);
    return line;
}

Progress::Progress(bool quiet) : m_shown(!quiet && standardErrorIsTerminal())
{
    m_phaseStart = std::chrono::steady_clock::now();
    // The thread exists only when the line is shown, so finish() has something to join only then.
    if (m_shown)
        m_thread = std::thread([this] { run(); });
}

Progress::~Progress()
{
    finish();
}

void Progress::begin(const std::string& label, std::optional<uint64_t> total)
{
    const std::lock_guard lock(m_mutex);
    m_label = label;
    m_counted = true;
    m_total = total;
    // A descriptor followed in the previous phase no longer stands for this phase's count.
    m_followed.store(-1, std::memory_order_relaxed);
    m_done.store(0, std::memory_order_relaxed);
    m_phaseStart = std::chrono::steady_clock::now();
}

void Progress::beginUncounted(const std::string& label)
{
    const std::lock_guard lock(m_mutex);
    m_label = label;
    m_counted = false;
    m_total.reset();
    // The count and the start time are left as they are: an uncounted line shows neither.
    m_followed.store(-1, std::memory_order_relaxed);
}

void Progress::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        // The destructor calls finish() again; the flag makes that second call return at once.
        if (m_ended)
            return;
        m_ended = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void Progress::run()
{
    std::unique_lock lock(m_mutex);
    // Ended within the first second, nothing was drawn, so there is nothing to erase.
    if (m_wake.wait_for(lock, FIRST_DRAW, [this] { return m_ended; }))
        return;
    for (;;) {
        draw(false);
        if (m_wake.wait_for(lock, REDRAW, [this] { return m_ended; }))
            break;
    }
    draw(true);
}

// With m_mutex held: the line again, over the last one, or spaces over it.
void Progress::draw(bool erase)
{
    std::string text = "\r";
    size_t length = 0;
    if (!erase) {
        const int fd = m_followed.load(std::memory_order_relaxed);
        uint64_t done = m_done.load(std::memory_order_relaxed);
        // The descriptor's offset replaces the added count; where it has none, the count stands.
        if (fd >= 0)
            done = offsetOf(fd).value_or(done);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_phaseStart).count();
        const std::string line = progressLine(m_label, m_counted, done, m_total, seconds, standardErrorColumns());
        text += line;
        length = line.size();
    }
    // Spaces over what is left of a longer line before; back to the start
    // when erasing, so that the next message starts there.
    if (m_drawn > length)
        text.append(m_drawn - length, ' ');
    if (erase)
        text += '\r';
    // Recorded so that the next draw knows how many characters of this line to cover with spaces.
    m_drawn = length;
    printError(text);
}

} // namespace vorlet::cli
