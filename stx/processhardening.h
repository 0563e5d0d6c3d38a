// Vorlet — keeping this process's memory to itself: no core image of it,
// no other process of the user reading it. Both programs call it first
// thing at start-up.
// SPDX-License-Identifier: MIT
#pragma once

namespace vorlet::stx {

/**
 * Turns off what would copy this process's memory elsewhere.
 *
 * POSIX: no core file (RLIMIT_CORE 0, soft and hard) and, on Linux, not
 * dumpable (PR_SET_DUMPABLE 0), which also keeps debuggers of the same user
 * from attaching and other processes from reading /proc/<pid>/mem.
 * Windows: no Windows Error Reporting dialog or dump of a crash (a crash
 * reports its exception code on standard error and ends the process), and a
 * process security descriptor that grants other processes of the user no
 * reading or writing of its memory, no thread injection and no handle
 * duplication.
 *
 * Every step is best effort: a refusal leaves the program running.
 */
void hardenProcess();

} // namespace vorlet::stx
