// Vorlet — vorlet-cli: the progress line on standard error, which a long
// piece of work shows while it runs when standard error is a terminal.
// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vorlet::cli {

/**
 * The text of the progress line: "LABEL: DONE of TOTAL, P%, R MB/s, m:ss
 * left", without what is not known (the total of a pipe; the rate before
 * any time has passed), cut to fit columns - 1 (so that it never wraps,
 * and a carriage return always gets back to its start). A phase without
 * counts (uncounted) shows its label alone.
 */
std::string progressLine(const std::string& label, bool counted, uint64_t done, std::optional<uint64_t> total,
                         double seconds, size_t columns);

/**
 * Shows the progress line while the work runs, from a thread of its own:
 * first after about a second (quick work shows nothing), then four times
 * a second, and erases it at the end. Shows nothing at all when quiet or
 * when standard error is no terminal; counting then costs one atomic
 * addition per call. The work counts the bytes it has done from any
 * thread, or names a descriptor whose offset is the count (a read-back
 * that runs in the core).
 */
class Progress final {
public:
    explicit Progress(bool quiet);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    /** Starts a phase of the work: the count starts at 0; total where known. */
    void begin(const std::string& label, std::optional<uint64_t> total);
    /** Starts a phase that counts nothing ("writing to the disk"). */
    void beginUncounted(const std::string& label);
    /** Counts bytes done. */
    void add(uint64_t n) { m_done.fetch_add(n, std::memory_order_relaxed); }
    /** From now on the count is the offset of descriptor fd. */
    void follow(int fd) { m_followed.store(fd, std::memory_order_relaxed); }
    /** Ends the line: erased, and nothing shown after. Before any other message is printed. */
    void finish();

private:
    void run();
    void draw(bool erase);

    bool m_shown;
    std::atomic<uint64_t> m_done{0};
    std::atomic<int> m_followed{-1};
    std::mutex m_mutex; // the phase and the end
    std::condition_variable m_wake;
    bool m_ended = false;
    std::string m_label;
    bool m_counted = false;
    std::optional<uint64_t> m_total;
    std::chrono::steady_clock::time_point m_phaseStart;
    size_t m_drawn = 0; // the length of the line on the screen
    std::thread m_thread;
};

} // namespace vorlet::cli
