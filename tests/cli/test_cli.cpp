// Vorlet tests — vorlet-cli end to end, run as a user runs it: round trips
// checked against an independent implementation of the format, passwords
// from a file, a descriptor and a terminal, wrong passwords, usage errors,
// failing inputs and outputs, names in any script, digests, and bounded
// memory.
//
// The program under test is the Linux build's, or, when VORLET_CLI_EXE names
// a Windows vorlet-cli.exe, that one, run under Wine through
// scripts/wine-run.sh in the prefix VORLET_CLI_WINEPREFIX. The bytes it
// writes must be the same; where the system's own words differ (error
// texts), each platform's are expected.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fcntl.h>
#include <openssl/evp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "reference_stx.h"
#include "testdata.h"
#include "testfiles.h"

namespace {

using testdata::Bytes;
using testdata::readFile;
using testdata::toBytes;
using testdata::uniformRandomBytes;
using testdata::writeFile;

// The command that starts the program under test, and whether it is the
// Windows one.
struct Program {
    std::vector<std::string> command;
    bool wine = false;
};

const Program& program()
{
    static const Program p = [] {
        const char* exe = std::getenv("VORLET_CLI_EXE");
        if (!exe || !*exe)
            return Program{{VORLET_CLI}, false};
        const char* prefix = std::getenv("VORLET_CLI_WINEPREFIX");
        if (!prefix || !*prefix)
            throw std::runtime_error("VORLET_CLI_EXE needs VORLET_CLI_WINEPREFIX");
        // The prefix is made on the first run (some 20 s). Then one Wine
        // server, and the system processes Wine starts with it, run for the
        // whole suite with their output nowhere: started by a test's run,
        // they would hold its pipes open, and the run would wait for them to
        // go. The suite's end stops them (see WineServer).
        const std::string wine = std::string(VORLET_WINE_RUN) + " '" + prefix + "' '" + exe + "' --version";
        const std::string setup = wine + " && export WINEPREFIX='" + prefix +
            "' && wineserver -k; wineserver -w; wineserver -p600 && " + wine;
        if (std::system(("(" + setup + ") </dev/null >/dev/null 2>&1").c_str()) != 0)
            throw std::runtime_error("cannot start Wine for " + std::string(exe));
        return Program{{VORLET_WINE_RUN, prefix, exe}, true};
    }();
    return p;
}

bool underWine()
{
    return program().wine;
}

// Stops the suite's Wine server and its processes at the end.
class WineServer final : public testing::Environment {
public:
    void TearDown() override
    {
        if (underWine()) {
            const std::string stop = std::string("WINEPREFIX='") + std::getenv("VORLET_CLI_WINEPREFIX") +
                "' wineserver -k";
            [[maybe_unused]] const int status = std::system((stop + " </dev/null >/dev/null 2>&1").c_str());
        }
    }
};
[[maybe_unused]] testing::Environment* const g_wineServer = testing::AddGlobalTestEnvironment(new WineServer);

// The system's text for an error as the program under test words it: Linux's
// strerror(), or Wine's message for the Windows error code (Windows itself
// words some of them differently).
std::string systemText(int posixError, const char* wineText)
{
    return underWine() ? wineText : std::strerror(posixError);
}

struct Result {
    int exitCode = -1;
    Bytes out;
    std::string err;
    long maxRssKiB = 0;
    double seconds = 0;
};

struct RunOptions {
    Bytes input = {};                         // standard input
    std::optional<std::string> fd5 = {};      // bytes readable on descriptor 5, then its end
    std::optional<rlim_t> fileSizeLimit = {}; // RLIMIT_FSIZE of the child
    std::optional<uid_t> user = {};           // run as this user (and group of the same number): root only
    int timeoutSeconds = 60;
    int holdInputMs = 0; // standard input stays open this long after its bytes, so the run lasts
};

// Runs vorlet-cli in a new session (so it has no terminal to ask on), feeds
// standard input, collects standard output and error, and kills it if it
// runs past the time limit (a hang is a failure, not a stuck test).
// In a child process: becomes vorlet-cli with these arguments.
[[noreturn]] void execCli(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& word : program().command)
        argv.push_back(const_cast<char*>(word.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// A vorlet-cli started in a new session whose standard input is a pipe
// the test writes to and keeps open, so the tool stays busy for as long as
// the test likes; stdout and stderr are the test's own.
struct PipedCli {
    pid_t pid;
    int input; // the pipe's write end, the test's to close
};

PipedCli startCliReadingPipe(const std::vector<std::string>& args)
{
    int input[2];
    if (::pipe(input))
        throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        ::dup2(input[0], 0);
        ::close(input[0]);
        ::close(input[1]);
        execCli(args);
    }
    ::close(input[0]);
    return {pid, input[1]};
}

Result run(const std::vector<std::string>& args, const RunOptions& options = {})
{
    int in[2], out[2], err[2], five[2] = {-1, -1};
    if (::pipe(in) || ::pipe(out) || ::pipe(err) || (options.fd5 && ::pipe(five)))
        throw std::runtime_error("pipe");
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        if (options.fd5)
            ::dup2(five[0], 5);
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != 5 || !options.fd5)
                ::close(fd);
        }
        if (options.fileSizeLimit) {
            rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.user && (::setgid(*options.user) != 0 || ::setuid(*options.user) != 0))
            ::_exit(126);
        ::signal(SIGPIPE, SIG_DFL);
        execCli(args);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (options.fd5) {
        ::close(five[0]);
        [[maybe_unused]] auto n = ::write(five[1], options.fd5->data(), options.fd5->size());
        ::close(five[1]);
    }
    ::signal(SIGPIPE, SIG_IGN);

    Result result;
    size_t written = 0;
    int inFd = in[1];
    // When standard input, all written, is closed (never: it is still being
    // written, or closed).
    using Clock = std::chrono::steady_clock;
    const auto never = Clock::time_point::max();
    auto closeInputAt = never;
    if (options.input.empty() && options.holdInputMs == 0) {
        ::close(inFd);
        inFd = -1;
    } else {
        ::fcntl(inFd, F_SETFL, O_NONBLOCK);
        if (options.input.empty())
            closeInputAt = start + std::chrono::milliseconds(options.holdInputMs);
    }
    bool outOpen = true, errOpen = true;
    const auto deadline = start + std::chrono::seconds(options.timeoutSeconds);
    while (outOpen || errOpen) {
        const auto now = Clock::now();
        if (closeInputAt != never && now >= closeInputAt) {
            ::close(inFd);
            inFd = -1;
            closeInputAt = never;
        }
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
        const bool writing = inFd >= 0 && closeInputAt == never;
        const auto until = std::min(deadline, closeInputAt);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
        const int ready = now >= deadline ? 0 : ::poll(fds, writing ? 3 : 2, static_cast<int>(left));
        if (ready == 0 && closeInputAt != never && now < deadline)
            continue;
        if (ready == 0) {
            ::kill(pid, SIGKILL);
            result.err += "\n[killed: still running after the time limit]";
            break;
        }
        char buffer[65536];
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP))) {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                outOpen = false;
            else
                result.out.insert(result.out.end(), buffer, buffer + n);
        }
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            const ssize_t n = ::read(err[0], buffer, sizeof buffer);
            if (n <= 0)
                errOpen = false;
            else
                result.err.append(buffer, static_cast<size_t>(n));
        }
        if (writing && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(inFd, options.input.data() + written, options.input.size() - written);
            if (n > 0)
                written += static_cast<size_t>(n);
            if (n >= 0 && written == options.input.size() && options.holdInputMs > 0) {
                closeInputAt = Clock::now() + std::chrono::milliseconds(options.holdInputMs);
            } else if (n < 0 || written == options.input.size()) {
                ::close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0)
        ::close(inFd);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.maxRssKiB = usage.ru_maxrss;
    return result;
}

std::string md5Hex(const Bytes& data)
{
    unsigned char digest[16];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    char hex[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", digest[i]);
        out += hex;
        if (i % 4 == 3 && i != 15)
            out += '-';
    }
    return out;
}

const std::string WRONG = "Incorrect Password - Please open file again!";

// A name in double quotes, as messages show a name without control
// characters.
std::string inQuotes(const std::string& name)
{
    std::string text = "\"";
    text += name;
    text += '"';
    return text;
}

// The message of a wrong password for the input shown as name.
std::string wrongPassword(const std::string& name)
{
    return "vorlet-cli: " + name + ": " + WRONG + "\n";
}

class Cli : public testing::Test {
protected:
    testdata::TempDir dir{"vorlet-cli"};
    std::string pwFile(const std::string& content, const std::string& name = "pw")
    {
        writeFile(dir.path(name), toBytes(content));
        return dir.path(name);
    }
};

TEST_F(Cli, RoundTripsThroughFilesAndPipesMatchTheIndependentFormat)
{
    std::mt19937 rng(42);
    const std::string pw = pwFile("correct horse\n");
    for (size_t length : {size_t(0), size_t(5), size_t(8192), size_t(100003), size_t(5 * 1024 * 1024 + 7)}) {
        SCOPED_TRACE("length " + std::to_string(length));
        const Bytes text = uniformRandomBytes(rng, length);
        const Bytes expected = reference::encryptFile("correct horse", text);
        writeFile(dir.path("plain"), text);

        // Files in and out.
        Result r = run({"encrypt", "--password-file", pw, "-o", dir.path("doc.stx"), dir.path("plain")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.out.empty());
        ASSERT_TRUE(readFile(dir.path("doc.stx")) == expected);
        r = run({"decrypt", "--password-file", pw, "-o", dir.path("back"), dir.path("doc.stx")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(readFile(dir.path("back")) == text);

        // Standard input and output ("-" and left out).
        r = run({"encrypt", "--password-file", pw, "-"}, {.input = text});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.out == expected);
        r = run({"decrypt", "--password-file=" + pw, "-o", "-"}, {.input = expected});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.out == text);
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"back", "doc.stx", "plain", "pw"})) << "temporary files left";
}

TEST_F(Cli, TextPassesUnchanged)
{
    const std::string pw = pwFile("pw\n");
    const Bytes text = toBytes("line\r\nlone LF\nlone CR\rno newline at the end \xE2\x82\xAC \xFF");
    const Result enc = run({"encrypt", "--password-file", pw}, {.input = text});
    ASSERT_EQ(enc.exitCode, 0) << enc.err;
    const Result dec = run({"decrypt", "--password-file", pw}, {.input = enc.out});
    ASSERT_EQ(dec.exitCode, 0) << dec.err;
    EXPECT_EQ(dec.out, text);
}

// Names in any script pass whole: into the files read and written (a new
// one and a replaced one), the password file, digest's line and a message.
// The Windows program takes them as UTF-16 from its command line to the
// file system.
TEST_F(Cli, NamesInAnyScript)
{
    const std::string name = dir.path("Gr\xC3\xBC\xC3\x9F"
                                      "e \xE6\x9D\xB1\xE4\xBA\xAC"); // "Grüße 東京"
    const Bytes text = toBytes("Gr\xC3\xBC\xC3\x9F"
                               "e aus T\xC5\x8Dky\xC5\x8D\r\n");
    writeFile(name + ".txt", text);
    writeFile(name + ".pw", toBytes("pw\n"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new files" : "replaced files");
        Result r = run({"encrypt", "--password-file", name + ".pw", "-o", name + ".stx", name + ".txt"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readFile(name + ".stx"), reference::encryptFile("pw", text));
        r = run({"decrypt", "--password-file", name + ".pw", "-o", name + ".out", name + ".stx"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readFile(name + ".out"), text);
    }
    Result r = run({"check", "--password-file", name + ".pw", name + ".stx"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = run({"digest", name + ".txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::string(r.out.begin(), r.out.end()), md5Hex(text) + "  " + name + ".txt\n");
    r = run({"decrypt", "--password-file", name + ".pw", name + " 2.stx"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "vorlet-cli: cannot open \"" + name + " 2.stx\": " + systemText(ENOENT, "File not found.") + "\n");
    const std::string base = std::filesystem::path(name).filename().string();
    EXPECT_EQ(dir.names(), (std::vector<std::string>{base + ".out", base + ".pw", base + ".stx", base + ".txt"}));
}

TEST_F(Cli, PasswordFileAndDescriptorTakeTheFirstLine)
{
    // File content -> the password it stands for.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain\n", "plain"},
        {"crlf\r\nsecond line\n", "crlf"},
        {"no newline", "no newline"},
        {"\n", ""},
        {"\r\n", ""},
        {" spaces kept \n", " spaces kept "},
        {"tab\tand more\n", "tab\tand more"},
        // A lone CR ends the line as LF and CR LF do.
        {"lone cr\r", "lone cr"},
        {"\r", ""},
        {"cr\rsecond line\r", "cr"},
    };
    for (const auto& [content, password] : cases) {
        SCOPED_TRACE(testing::PrintToString(content));
        const Bytes file = reference::encryptFile(password, toBytes("secret text"));
        writeFile(dir.path("doc.stx"), file);
        Result r = run({"decrypt", "--password-file", pwFile(content), dir.path("doc.stx")});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, toBytes("secret text"));
        r = run({"decrypt", "--password-fd", "0", dir.path("doc.stx")}, {.input = toBytes(content)});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, toBytes("secret text"));
        // Wine hands a Windows program only the three standard descriptors.
        if (!underWine()) {
            r = run({"decrypt", "--password-fd", "5", dir.path("doc.stx")}, {.fd5 = content});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.out, toBytes("secret text"));
        }
    }
}

// A source that ends before it gives a byte (an exhausted descriptor, a
// process substitution whose program failed, an empty file) is no password:
// it fails, and nothing is written, rather than encrypt under the empty one.
TEST_F(Cli, PasswordSourcesThatGiveNothingAreRefused)
{
    writeFile(dir.path("plain"), toBytes("text"));
    writeFile(dir.path("doc.stx"), reference::encryptFile("", toBytes("text")));
    const std::string empty = pwFile("", "empty");
    const std::string noLine = "it ended before its first line (an empty password is an empty line)\n";
    struct Case {
        std::vector<std::string> args;
        RunOptions options;
        std::string message;
        bool posixOnly;
    };
    const std::vector<Case> cases = {
        {{"encrypt", "--password-file", empty, "-o", dir.path("out"), dir.path("plain")},
         {},
         "the password file \"" + empty + "\": " + noLine,
         false},
        {{"decrypt", "--password-file", empty, "-o", dir.path("out"), dir.path("doc.stx")},
         {},
         "the password file \"" + empty + "\": " + noLine,
         false},
        {{"encrypt", "--password-fd", "0", "-o", dir.path("out")}, {}, "from descriptor 0: " + noLine, false},
        // 3</dev/null, and <(false): a pipe whose writer is gone.
        {{"encrypt", "--password-fd", "5", "-o", dir.path("out"), dir.path("plain")},
         {.fd5 = ""},
         "from descriptor 5: " + noLine,
         true},
        {{"encrypt", "--password-file", "/dev/fd/5", "-o", dir.path("out"), dir.path("plain")},
         {.fd5 = ""},
         "the password file \"/dev/fd/5\": " + noLine,
         true},
        {{"encrypt", "--password-file", "/dev/null", "-o", dir.path("out"), dir.path("plain")},
         {},
         "the password file \"/dev/null\": " + noLine,
         true},
        {{"check", "--password-fd", "5", dir.path("doc.stx")}, {.fd5 = ""}, "from descriptor 5: " + noLine, true},
    };
    for (const auto& c : cases) {
        if (c.posixOnly && underWine())
            continue;
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Result r = run(c.args, c.options);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(r.err.starts_with("vorlet-cli: cannot read the password ")) << r.err;
        EXPECT_TRUE(r.err.ends_with(c.message)) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(std::filesystem::exists(dir.path("out")));
    }
}

// A FIFO given as the password file is read as a stream: its writer may come
// after the program has started.
TEST_F(Cli, PasswordFifoWaitsForItsWriter)
{
    if (underWine())
        GTEST_SKIP() << "no FIFOs for a Windows program";
    ASSERT_EQ(::mkfifo(dir.path("pw.fifo").c_str(), 0600), 0);
    writeFile(dir.path("plain"), toBytes("text"));
    bool readerWaited = false;
    std::thread lateWriter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Without a reader waiting the open fails (ENXIO) rather than block.
        for (int i = 0; i < 100 && !readerWaited; ++i) {
            const int fd = ::open(dir.path("pw.fifo").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                readerWaited = true;
                [[maybe_unused]] auto n = ::write(fd, "late\n", 5);
                ::close(fd);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    });
    const Result r = run(
        {"encrypt", "--password-file", dir.path("pw.fifo"), "-o", dir.path("doc.stx"), dir.path("plain")},
        {.timeoutSeconds = 20});
    lateWriter.join();
    EXPECT_TRUE(readerWaited) << "nobody waited for the password on the FIFO";
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(dir.path("doc.stx")), reference::encryptFile("late", toBytes("text")));
}

// Anyone can open a file made under the empty password: encrypt makes one
// only when told to, however the password came; such files still open.
TEST_F(Cli, EmptyPasswordOnlyWhenAllowed)
{
    writeFile(dir.path("plain"), toBytes("text"));
    const std::string pw = pwFile("\n");
    Result r = run({"encrypt", "--password-file", pw, "-o", dir.path("doc.stx"), dir.path("plain")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "vorlet-cli: the password is empty: anyone could open the file, so nothing was written "
              "(give --allow-empty-password to encrypt under it all the same)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path("doc.stx")));
    r = run({"encrypt", "--password-fd", "0"}, {.input = toBytes("\ntext")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty());

    r = run({"encrypt", "--allow-empty-password", "--password-file", pw, "-o", dir.path("doc.stx"), dir.path("plain")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(dir.path("doc.stx")), reference::encryptFile("", toBytes("text")));
    r = run({"decrypt", "--password-file", pw, dir.path("doc.stx")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, toBytes("text"));
    r = run({"check", "--password-file", pw, dir.path("doc.stx")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// Whatever follows the password's line break on the descriptor is the
// input, to its first byte, whichever line break it was.
TEST_F(Cli, PasswordAndInputShareStandardInput)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"pw\nthe text", "the text"}, {"pw\r\nthe text", "the text"},     {"pw\rthe text", "the text"},
        {"pw\r\r\n", "\r\n"},         {"pw\r\n\nthe text", "\nthe text"}, {"pw\rx", "x"},
    };
    for (const auto& [given, text] : cases) {
        SCOPED_TRACE(testing::PrintToString(given));
        const Result r = run({"encrypt", "--password-fd", "0"}, {.input = toBytes(given)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, reference::encryptFile("pw", toBytes(text)));
    }
}

// --password-fd names a descriptor the program was given: one that is not
// open is refused before anything is opened, read or written (else the
// input, opened first, would take its number and give the password).
// --password-file - reads standard input, which cannot then be the input.
TEST_F(Cli, PasswordDescriptorsAndStandardInput)
{
    writeFile(dir.path("plain"), toBytes("text"));
    writeFile(dir.path("doc.stx"), reference::encryptFile("pw", toBytes("text")));
    const std::string out = dir.path("out");
    struct Case {
        std::vector<std::string> args;
        RunOptions options;
        int exitCode;
        std::string err; // the whole of standard error
    };
    const std::string notOpen = "vorlet-cli: --password-fd 3: descriptor 3 is not open\n";
    const std::string stdinTwice = "vorlet-cli: --password-file - reads standard input, so the input must be a file\n"
                                   "Try 'vorlet-cli --help' for more information.\n";
    const std::vector<Case> cases = {
        {{"encrypt", "--password-fd", "3", "-o", out, dir.path("plain")}, {}, 2, notOpen},
        {{"decrypt", "--password-fd", "3", "-o", out, dir.path("doc.stx")}, {}, 2, notOpen},
        {{"check", "--password-fd", "3", dir.path("doc.stx")}, {}, 2, notOpen},
        {{"encrypt", "--password-fd=3", "-o", out}, {.input = toBytes("pw\ntext")}, 2, notOpen},
        {{"encrypt", "--password-fd", "9", "-o", out, dir.path("plain")},
         {},
         2,
         "vorlet-cli: --password-fd 9: descriptor 9 is not open\n"},
        {{"encrypt", "--password-file", "-", "-o", out}, {.input = toBytes("pw\n")}, 2, stdinTwice},
        {{"decrypt", "--password-file", "-", "-"}, {.input = toBytes("pw\n")}, 2, stdinTwice},
        {{"check", "--password-file", "-", "-"}, {.input = toBytes("pw\n")}, 2, stdinTwice},
        {{"encrypt", "--password-file", "-", "-o", out, dir.path("plain")}, {.input = toBytes("pw\n")}, 0, ""},
        {{"decrypt", "--password-file", "-", "-o", out, dir.path("doc.stx")}, {.input = toBytes("pw\r")}, 0, ""},
        {{"check", "-q", "--password-file", "-", dir.path("doc.stx")}, {.input = toBytes("pw")}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::filesystem::remove(out);
        const Result r = run(c.args, c.options);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.empty());
        if (c.exitCode != 0) {
            EXPECT_FALSE(std::filesystem::exists(out));
        } else if (c.args[0] != "check") {
            EXPECT_TRUE(readFile(out) == readFile(dir.path(c.args[0] == "encrypt" ? "doc.stx" : "plain")));
        }
    }
}

TEST_F(Cli, UnicodePasswordAlsoOpensAWindows1252File)
{
    writeFile(dir.path("legacy.stx"),
              reference::encryptFile("Gr\xFC\xDF"
                                     "e",
                                     toBytes("old file")));
    const Result r = run({"decrypt", "--password-file",
                          pwFile("Gr\xC3\xBC\xC3\x9F"
                                 "e\n"),
                          dir.path("legacy.stx")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, toBytes("old file"));
}

// The password typed on a terminal (a pseudo-terminal here, which Wine
// makes the Windows program's console): no echo, asked twice for encrypt,
// two different entries refused.
struct TerminalRun {
    int exitCode = -1;
    std::string screen; // what the terminal shows, without control sequences
    std::string raw;    // every byte written to the terminal
};

// Standard input of a run on the terminal: the terminal itself, or a pipe
// that gives these bytes and stays open for a while after them.
struct TerminalInput {
    std::optional<Bytes> piped;
    int holdMs = 0;
};

// The text a terminal shows, without its control sequences (Wine's console
// draws each character between sequences that hide and show the cursor, and
// a space as "erase, move right").
std::string withoutControlSequences(const std::string& screen)
{
    std::string text;
    for (size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] != '\x1B') {
            text += screen[i];
        } else if (i + 1 < screen.size() && screen[i + 1] == '[') {
            for (i += 2; i < screen.size() && !(screen[i] >= '@' && screen[i] <= '~'); ++i) {
            }
        }
    }
    return text;
}

TerminalRun runOnTerminal(const std::vector<std::string>& args, const std::vector<std::string>& answers,
                          const TerminalInput& input = {})
{
    int pipe[2] = {-1, -1};
    if (input.piped && ::pipe(pipe) != 0)
        throw std::runtime_error("pipe");
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        if (input.piped) {
            ::dup2(pipe[0], 0);
            ::close(pipe[0]);
            ::close(pipe[1]);
        }
        execCli(args);
    }
    std::thread feeder;
    if (input.piped) {
        ::close(pipe[0]);
        feeder = std::thread([&, fd = pipe[1]] {
            ::signal(SIGPIPE, SIG_IGN);
            [[maybe_unused]] auto n = ::write(fd, input.piped->data(), input.piped->size());
            std::this_thread::sleep_for(std::chrono::milliseconds(input.holdMs));
            ::close(fd);
        });
    }
    TerminalRun result;
    std::string& raw = result.raw;
    size_t answered = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline || ::poll(&p, 1, 30000) <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break; // EIO once the child has gone
        raw.append(buffer, static_cast<size_t>(n));
        result.screen = withoutControlSequences(raw);
        // Answer each prompt once it is on the screen, a moment later as a
        // person would: Wine's console takes the terminal over (no echo, raw
        // keys) just after it shows the prompt, and what comes before that
        // the terminal itself would echo.
        const size_t prompts = [&] {
            size_t count = 0;
            for (size_t at = 0; (at = result.screen.find("assword:", at)) != std::string::npos; ++at)
                ++count;
            return count;
        }();
        while (answered < prompts && answered < answers.size()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Enter sends CR, as on a real terminal.
            const std::string line = answers[answered++] + "\r";
            [[maybe_unused]] auto w = ::write(master, line.data(), line.size());
        }
    }
    ::close(master);
    if (feeder.joinable())
        feeder.join();
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

TEST_F(Cli, PasswordFromTheTerminalWithoutEcho)
{
    writeFile(dir.path("plain"), toBytes("typed"));
    TerminalRun t = runOnTerminal({"encrypt", "-o", dir.path("doc.stx"), dir.path("plain")},
                                  {"s3cret typed", "s3cret typed"});
    ASSERT_EQ(t.exitCode, 0) << t.screen;
    EXPECT_EQ(t.screen.find("s3cret"), std::string::npos) << "the password was echoed: " << t.screen;
    EXPECT_NE(t.screen.find("Repeat password:"), std::string::npos) << t.screen;
    EXPECT_EQ(readFile(dir.path("doc.stx")), reference::encryptFile("s3cret typed", toBytes("typed")));

    t = runOnTerminal({"decrypt", "-o", dir.path("back"), dir.path("doc.stx")}, {"s3cret typed"});
    ASSERT_EQ(t.exitCode, 0) << t.screen;
    EXPECT_EQ(readFile(dir.path("back")), toBytes("typed"));

    t = runOnTerminal({"encrypt", "-o", dir.path("other.stx"), dir.path("plain")}, {"one", "two"});
    EXPECT_EQ(t.exitCode, 1) << t.screen;
    EXPECT_NE(t.screen.find("differ"), std::string::npos) << t.screen;
    EXPECT_FALSE(std::filesystem::exists(dir.path("other.stx")));
}

// A password chosen at the terminal is told how long offline guessing would
// take, with a warning below a day; one from a file is not (a script chose
// it). A program built without the estimator (the Windows one, where its
// sources are not at hand) says nothing of it.
TEST_F(Cli, TypedPasswordShowsItsStrength)
{
    writeFile(dir.path("plain"), toBytes("typed"));
    const struct {
        const char* password;
        const char* line;
        bool warned;
    } cases[] = {
        {"password", "vorlet-cli: offline guessing: less than a second\n", true},
        {"xqvbrmkw", "vorlet-cli: offline guessing: about 3 hours\n", true},
        {"trophy gravel mosaic unfold", "vorlet-cli: offline guessing: centuries\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        const TerminalRun t = runOnTerminal({"encrypt", "-o", dir.path("doc.stx"), dir.path("plain")},
                                            {c.password, c.password});
        ASSERT_EQ(t.exitCode, 0) << t.screen;
        EXPECT_EQ(readFile(dir.path("doc.stx")), reference::encryptFile(c.password, toBytes("typed")));
        // The terminal shows CR LF for each line break.
        std::string screen = t.screen;
        std::erase(screen, '\r');
        const bool estimates = underWine() ? screen.find("guessing") != std::string::npos : VORLET_CLI_ESTIMATES;
        if (!estimates) {
            EXPECT_EQ(screen.find("guessing"), std::string::npos) << screen;
            continue;
        }
        EXPECT_NE(screen.find(c.line), std::string::npos) << screen;
        EXPECT_EQ(screen.find("vorlet-cli: warning: this password would be found within a day") != std::string::npos,
                  c.warned)
            << screen;
    }
    const TerminalRun t = runOnTerminal(
        {"encrypt", "--password-file", pwFile("password\n"), "-o", dir.path("given.stx"), dir.path("plain")}, {});
    ASSERT_EQ(t.exitCode, 0) << t.screen;
    EXPECT_EQ(t.screen.find("guessing"), std::string::npos) << t.screen;
    EXPECT_EQ(t.screen.find("warning"), std::string::npos) << t.screen;
}

// Encrypted bytes never go to a terminal (nobody can read them there, and
// they may steer it); decrypted text may.
TEST_F(Cli, EncryptRefusesToWriteToATerminal)
{
    const std::string pw = pwFile("pw\n");
    writeFile(dir.path("plain"), toBytes("text"));
    writeFile(dir.path("doc.stx"), reference::encryptFile("pw", toBytes("the decrypted text")));
    for (const auto& args :
         {std::vector<std::string>{"encrypt", "--password-file", pw, dir.path("plain")},
          std::vector<std::string>{"encrypt", "--password-file", pw, "-o", "-", dir.path("plain")}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const TerminalRun t = runOnTerminal(args, {});
        EXPECT_EQ(t.exitCode, 2) << t.screen;
        EXPECT_NE(t.screen.find("vorlet-cli: refusing to write encrypted bytes to the terminal"), std::string::npos)
            << t.screen;
    }
    const TerminalRun t = runOnTerminal({"decrypt", "--password-file", pw, dir.path("doc.stx")}, {});
    EXPECT_EQ(t.exitCode, 0) << t.screen;
    EXPECT_NE(t.screen.find("the decrypted text"), std::string::npos) << t.screen;
}

// Work of more than a second shows how far it is on standard error when
// that is a terminal, and the line is erased at the end; nothing with
// --quiet, nothing when standard error is a pipe, nothing amid decrypted
// text on the terminal. Standard input is a pipe
// held open, so the run lasts whatever the machine's speed.
TEST_F(Cli, ProgressShowsOnATerminalOnly)
{
    const std::string pw = pwFile("pw\n");
    const Bytes text(300000, 'x');
    const TerminalInput slow{text, 1500};
    const std::vector<std::string> args{"encrypt", "--password-file", pw, "-o", dir.path("doc.stx")};
    TerminalRun t = runOnTerminal(args, {}, slow);
    ASSERT_EQ(t.exitCode, 0) << t.screen;
    EXPECT_EQ(readFile(dir.path("doc.stx")), reference::encryptFile("pw", text));
    EXPECT_NE(t.screen.find("vorlet-cli: encrypting: 293.0 KiB, "), std::string::npos) << t.screen;
    EXPECT_NE(t.screen.find(" MB/s"), std::string::npos) << t.screen;
    if (!underWine()) {
        // The last thing written: spaces over the line, between two returns.
        const size_t end = t.raw.rfind('\r');
        const size_t start = end == std::string::npos || end == 0 ? std::string::npos : t.raw.rfind('\r', end - 1);
        ASSERT_NE(start, std::string::npos) << t.raw;
        EXPECT_EQ(end, t.raw.size() - 1) << t.raw;
        EXPECT_GT(end - start, 30u) << t.raw;
        EXPECT_EQ(t.raw.find_first_not_of(' ', start + 1), end) << t.raw;
    }

    std::vector<std::string> quiet = args;
    quiet.insert(quiet.begin() + 1, "--quiet");
    t = runOnTerminal(quiet, {}, slow);
    ASSERT_EQ(t.exitCode, 0) << t.screen;
    EXPECT_EQ(t.screen.find("encrypting"), std::string::npos) << t.screen;

    const Result r = run(args, {.input = text, .holdInputMs = 1500});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(r.seconds, 1.4);
    EXPECT_EQ(r.err, "");

    // Text decrypted to the terminal is not mixed with the line.
    t = runOnTerminal({"decrypt", "--password-file", pw}, {}, {reference::encryptFile("pw", text), 1500});
    ASSERT_EQ(t.exitCode, 0) << t.screen;
    EXPECT_NE(t.screen.find("xxxxxxxx"), std::string::npos);
    EXPECT_EQ(t.screen.find("decrypting"), std::string::npos);
}

// Ctrl+Z at the prompt stops the program with the terminal echoing again,
// for the shell; continued, it asks again, without echo. The program runs
// as a shell would run it: its own process group, in the foreground, under
// a parent in the same session (the system does not stop an orphaned
// group).
TEST_F(Cli, StoppedAtThePromptTheTerminalEchoesAgain)
{
    if (underWine())
        GTEST_SKIP() << "job control is a POSIX terminal's";
    writeFile(dir.path("plain"), toBytes("typed"));
    int pidPipe[2];
    ASSERT_EQ(::pipe(pidPipe), 0);
    int master = -1;
    const pid_t shell = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (shell == 0) {
        const pid_t job = ::fork();
        if (job == 0) {
            ::setpgid(0, 0);
            ::signal(SIGTTOU, SIG_IGN);
            ::tcsetpgrp(0, ::getpid());
            ::signal(SIGTTOU, SIG_DFL);
            execCli({"encrypt", "-o", dir.path("doc.stx"), dir.path("plain")});
        }
        ::setpgid(job, job);
        [[maybe_unused]] auto n = ::write(pidPipe[1], &job, sizeof job);
        int status = 0;
        while (::waitpid(job, &status, WUNTRACED) == job && WIFSTOPPED(status)) {
        }
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    ::close(pidPipe[1]);
    pid_t job = -1;
    ASSERT_EQ(::read(pidPipe[0], &job, sizeof job), static_cast<ssize_t>(sizeof job));
    ::close(pidPipe[0]);

    std::string screen;
    // Reads what the terminal shows until done() or five seconds.
    const auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0)
                    screen.append(buffer, static_cast<size_t>(n));
            }
        }
        return done();
    };
    const auto prompts = [&] {
        size_t count = 0;
        for (size_t at = 0; (at = screen.find("assword:", at)) != std::string::npos; ++at)
            ++count;
        return count;
    };
    const auto echoes = [&] {
        termios t{};
        ::tcgetattr(master, &t);
        return (t.c_lflag & ECHO) != 0;
    };
    const auto state = [&] {
        std::ifstream stat("/proc/" + std::to_string(job) + "/stat");
        std::string text;
        std::getline(stat, text);
        const size_t close = text.rfind(')');
        return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
    };
    const auto type = [&](const std::string& keys) {
        [[maybe_unused]] auto n = ::write(master, keys.data(), keys.size());
    };

    ASSERT_TRUE(until([&] { return prompts() == 1; })) << screen;
    EXPECT_FALSE(echoes());
    type("\x1A"); // Ctrl+Z
    EXPECT_TRUE(until([&] { return state() == 'T'; })) << "not stopped: " << state();
    EXPECT_TRUE(echoes()) << "stopped with the echo off";
    ::kill(job, SIGCONT);
    EXPECT_TRUE(until([&] { return prompts() == 2 && !echoes(); })) << screen;
    type("s3cret\r");
    ASSERT_TRUE(until([&] { return prompts() == 3; })) << screen;
    type("s3cret\r");
    int status = 0;
    until([&] { return ::waitpid(shell, &status, WNOHANG) == shell; });
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << screen;
    EXPECT_EQ(screen.find("s3cret"), std::string::npos) << screen;
    EXPECT_EQ(readFile(dir.path("doc.stx")), reference::encryptFile("s3cret", toBytes("typed")));
}

// Every message starts with "vorlet-cli:" and names what it concerns; a name
// that could steer the terminal (a title sequence, a line break) is shown
// escaped, and no control character but line breaks reaches standard
// error.
TEST_F(Cli, MessagesNameTheirPathEscaped)
{
    const std::string pw = pwFile("wrong\n");
    const std::string title = dir.path("a\x1B]0;owned\x07"
                                       "b");
    const std::string titleShown = inQuotes(dir.path("a\\033]0;owned\\007b"));
    const std::string broken = dir.path("line\nbreak.stx");
    if (!underWine())
        writeFile(broken, reference::encryptFile("right", toBytes("text")));
    struct Case {
        std::vector<std::string> args;
        std::string start; // how standard error starts
        bool posixOnly;
    };
    const std::vector<Case> cases = {
        {{"decrypt", "--password-file", pw, title}, "vorlet-cli: cannot open " + titleShown + ": ", false},
        {{"digest", title}, "vorlet-cli: cannot open " + titleShown + ": ", false},
        {{"check", "--password-file", title, dir.path("x")},
         "vorlet-cli: cannot open the password file " + titleShown + ": ",
         false},
        {{"frobnicate\x1B[2J"}, "vorlet-cli: unknown command \"frobnicate\\033[2J\"\n", false},
        {{"decrypt", "--password-file", pw, broken}, wrongPassword(inQuotes(dir.path("line\\nbreak.stx"))), true},
        {{"encrypt", "--password-file", pw, "-o", "/dev/full", dir.path("pw")},
         "vorlet-cli: cannot write \"/dev/full\": No space left on device\n",
         true},
    };
    for (const auto& c : cases) {
        if (c.posixOnly && underWine())
            continue;
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Result r = run(c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.starts_with(c.start)) << r.err;
        EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end(), [](char ch) { return ch >= 0x20 || ch < 0 || ch == '\n'; }))
            << r.err;
    }
    // digest's lines are data for programs, but on a terminal such a name is
    // escaped as well.
    if (!underWine()) {
        const std::string clear = dir.path("x\x1B[2Jy");
        writeFile(clear, toBytes("abc"));
        const TerminalRun t = runOnTerminal({"digest", clear}, {});
        EXPECT_EQ(t.exitCode, 0) << t.screen;
        EXPECT_NE(t.raw.find("90015098-3CD24FB0-D6963F7D-28E17F72  " + inQuotes(dir.path("x\\033[2Jy"))),
                  std::string::npos)
            << t.raw;
        EXPECT_EQ(t.raw.find('\x1B'), std::string::npos) << t.raw;
    }
}

TEST_F(Cli, NoTerminalAndNoPasswordOptionIsAUsageError)
{
    writeFile(dir.path("plain"), toBytes("x"));
    const Result r = run({"encrypt", "-o", dir.path("doc.stx"), dir.path("plain")});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("--password-file"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path("doc.stx")));
}

TEST_F(Cli, WrongPasswordWritesNothing)
{
    writeFile(dir.path("doc.stx"), reference::encryptFile("right", toBytes("the text")));
    writeFile(dir.path("existing"), toBytes("must stay"));
    const std::string pw = pwFile("wrong\n");

    const std::string doc = inQuotes(dir.path("doc.stx"));
    Result r = run({"decrypt", "--password-file", pw, "-o", dir.path("existing"), dir.path("doc.stx")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, wrongPassword(doc));
    EXPECT_EQ(readFile(dir.path("existing")), toBytes("must stay"));

    r = run({"decrypt", "--password-file", pw, "-o", dir.path("new"), dir.path("doc.stx")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path("new")));

    r = run({"decrypt", "--password-file", pw}, {.input = readFile(dir.path("doc.stx"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, wrongPassword("standard input"));
    EXPECT_TRUE(r.out.empty()) << "standard output must stay empty";

    r = run({"check", "--password-file", pw, dir.path("doc.stx")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, wrongPassword(doc));
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"doc.stx", "existing", "pw"}));
}

// A right password says nothing about the text, and check says so, unless
// told to be quiet.
TEST_F(Cli, CheckSaysItVerifiesThePasswordOnly)
{
    writeFile(dir.path("doc.stx"), reference::encryptFile("right", toBytes("the text")));
    const std::string pw = pwFile("right\n");
    Result r = run({"check", "--password-file", pw, dir.path("doc.stx")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::string(r.out.begin(), r.out.end()),
              inQuotes(dir.path("doc.stx")) +
                  ": the password is right. Only the password was checked: a .stx file carries no integrity "
                  "protection, and a damaged or altered file decrypts to damaged text without an error.\n");
    EXPECT_TRUE(r.err.empty()) << r.err;
    r = run({"check", "-q", "--password-file", pw, dir.path("doc.stx")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
}

// A stream that never ends is still judged by its first 32 bytes; a FIFO
// nobody writes to and an empty device end at once.
TEST_F(Cli, InputsThatAreDevicesOrFifosNeverHang)
{
    const std::string pw = pwFile("pw\n");
    ::mkfifo(dir.path("fifo").c_str(), 0600);
    struct Case {
        std::vector<std::string> args;
        std::string inError;
    };
    const std::vector<Case> cases = {
        {{"decrypt", "--password-file", pw, "/dev/zero"}, WRONG},
        {{"check", "--password-file", pw, "/dev/zero"}, WRONG},
        {{"decrypt", "--password-file", pw, dir.path("fifo")}, "Read beyond end of file"},
        {{"decrypt", "--password-file", pw, "/dev/null"}, "Read beyond end of file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Result r = run(c.args, {.timeoutSeconds = 20});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// A file that cannot be opened or read (missing, behind a name that is no
// folder, a folder itself, a missing password file, a descriptor that is not
// open) is named in the message with the system's reason, exit status 1,
// and nothing is written.
TEST_F(Cli, UnreadableFilesSayWhichAndWhy)
{
    const std::string pw = pwFile("pw\n");
    std::filesystem::create_directory(dir.path("folder"));
    writeFile(dir.path("plain"), toBytes("text"));
    const std::string folder = dir.path("folder");
    const std::string missing = dir.path("missing");
    const std::string notAFolder = dir.path("plain") + "/inside";
    const std::string isAFolder = systemText(EISDIR, "Access denied.");
    const std::string noFile = systemText(ENOENT, "File not found.");
    const std::string noPath = systemText(ENOTDIR, "Path not found.");
    struct Case {
        std::vector<std::string> args;
        std::string message; // the whole of standard error
    };
    const std::vector<Case> cases = {
        {{"decrypt", "--password-file", pw, folder}, "\"" + folder + "\": " + isAFolder},
        {{"encrypt", "--password-file", pw, "-o", dir.path("out"), folder}, "\"" + folder + "\": " + isAFolder},
        {{"digest", folder}, "\"" + folder + "\": " + isAFolder},
        {{"decrypt", "--password-file", pw, "-o", dir.path("out"), missing},
         "cannot open \"" + missing + "\": " + noFile},
        {{"check", "--password-file", pw, missing}, "cannot open \"" + missing + "\": " + noFile},
        {{"digest", notAFolder}, "cannot open \"" + notAFolder + "\": " + noPath},
        {{"encrypt", "--password-file", missing, "-o", dir.path("out"), dir.path("plain")},
         "cannot open the password file \"" + missing + "\": " + noFile},
        {{"encrypt", "--password-file", folder, "-o", dir.path("out"), dir.path("plain")},
         "the password file \"" + folder + "\": " + isAFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Result r = run(c.args, {.timeoutSeconds = 20});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(r.err.starts_with("vorlet-cli: cannot ")) << r.err;
        EXPECT_TRUE(r.err.ends_with(c.message + "\n")) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"folder", "plain", "pw"}));
}

TEST_F(Cli, ShortFileSaysWhichAndWhy)
{
    const Bytes file = reference::encryptFile("pw", {});
    writeFile(dir.path("short.stx"), Bytes(file.begin(), file.begin() + 31));
    const Result r = run({"decrypt", "--password-file", pwFile("pw"), "-o", dir.path("out"), dir.path("short.stx")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("short.stx"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Read beyond end of file"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path("out")));
}

// Process substitution hands over a path like /dev/fd/5 that names a pipe.
TEST_F(Cli, ReadsAPipeNamedByPath)
{
    const Bytes file = reference::encryptFile("pw", toBytes("through a pipe"));
    const Result r = run({"decrypt", "--password-file", pwFile("pw"), "/dev/fd/5"},
                         {.fd5 = std::string(file.begin(), file.end())});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, toBytes("through a pipe"));
}

// A write that fails part-way (the file-size limit standing in for a full
// disk) leaves the old OUT byte for byte as it was and no temporary file.
TEST_F(Cli, FailedWriteLeavesTheOldOutputAlone)
{
    std::mt19937 rng(5);
    writeFile(dir.path("plain"), uniformRandomBytes(rng, 3 * 1024 * 1024));
    writeFile(dir.path("doc.stx"), toBytes("the previous version"));
    const std::string pw = pwFile("pw");
    Result r;
    // The limit would hold for the Wine server that a run may start as well.
    if (!underWine()) {
        r = run({"encrypt", "--password-file", pw, "-o", dir.path("doc.stx"), dir.path("plain")},
                {.fileSizeLimit = 1024 * 1024});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("doc.stx"), std::string::npos) << r.err;
        EXPECT_EQ(readFile(dir.path("doc.stx")), toBytes("the previous version"));
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"doc.stx", "plain", "pw"}));

        r = run({"encrypt", "--password-file", pw, "-o", "/dev/full"}, {.input = toBytes("text")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    }

    r = run({"encrypt", "--password-file", pw, "-o", dir.path("no/such/folder/x.stx")}, {.input = toBytes("t")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "vorlet-cli: cannot create \"" + dir.path("no/such/folder/x.stx") +
                  "\": " + systemText(ENOENT, "Path not found.") + "\n");
}

// Interrupted while writing, it leaves neither a temporary file nor a
// changed OUT behind.
TEST_F(Cli, InterruptLeavesNoTemporaryFile)
{
    writeFile(dir.path("doc.stx"), toBytes("previous"));
    const std::string pw = pwFile("pw");
    const PipedCli cli = startCliReadingPipe({"encrypt", "--password-file", pw, "-o", dir.path("doc.stx")});
    const pid_t pid = cli.pid;
    const int input = cli.input;
    // Some input, and the pipe left open: the tool is busy writing OUT.
    const std::string some(100000, 'x');
    [[maybe_unused]] auto n = ::write(input, some.data(), some.size());
    bool temporarySeen = false;
    for (int i = 0; i < 500 && !temporarySeen; ++i) {
        temporarySeen = dir.names().size() > 2;
        ::usleep(10000);
    }
    EXPECT_TRUE(temporarySeen) << "no temporary file appeared";
    ::kill(pid, SIGINT);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(input);
    if (underWine()) {
        // Wine turns SIGINT into Ctrl+C for a console program, which then
        // ends with STATUS_CONTROL_C_EXIT (0xC000013A): exit status 0x3A.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0x3A) << status;
    } else {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    }
    // The Windows program deletes its temporary file while it is still open
    // (shared for deletion), so the file goes once the system has closed the
    // ended program's handles: under Wine, a moment after the process is
    // gone.
    const std::vector<std::string> left{"doc.stx", "pw"};
    for (int i = 0; i < 500 && underWine() && dir.names() != left; ++i)
        ::usleep(10000);
    EXPECT_EQ(dir.names(), left);
    EXPECT_EQ(readFile(dir.path("doc.stx")), toBytes("previous"));
}

// Decrypted text is its owner's alone, in a new file whatever the umask, and
// in a replaced one too, which says so; encrypted files are made as usual,
// and a replaced one keeps its bits.
TEST_F(Cli, PlaintextOutputIsOwnerOnly)
{
    if (underWine())
        GTEST_SKIP() << "POSIX permission bits";
    writeFile(dir.path("doc.stx"), reference::encryptFile("pw", toBytes("secret")));
    writeFile(dir.path("plain"), toBytes("secret"));
    writeFile(dir.path("shared"), toBytes("old"));
    ::chmod(dir.path("shared").c_str(), 0644);
    writeFile(dir.path("shared.stx"), toBytes("old"));
    ::chmod(dir.path("shared.stx").c_str(), 0664);
    const std::string pw = pwFile("pw\n");
    const mode_t oldMask = ::umask(022);
    const auto modeOf = [&](const std::string& name) {
        struct stat st { };
        return ::stat(dir.path(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    Result r = run({"decrypt", "--password-file", pw, "-o", dir.path("new"), dir.path("doc.stx")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(modeOf("new"), 0600u);
    r = run({"decrypt", "--password-file", pw, "-o", dir.path("shared"), dir.path("doc.stx")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(modeOf("shared"), 0600u);
    EXPECT_EQ(r.err,
              "vorlet-cli: \"" + dir.path("shared") +
                  "\" holds decrypted text, so it is now for its owner alone: mode 0600 (it was 0644)\n");
    EXPECT_EQ(readFile(dir.path("shared")), toBytes("secret"));
    r = run({"decrypt", "--password-file", pw, "-o", dir.path("shared"), dir.path("doc.stx")});
    EXPECT_EQ(r.err, "") << "nothing to tell the second time";
    r = run({"encrypt", "--password-file", pw, "-o", dir.path("new.stx"), dir.path("plain")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(modeOf("new.stx"), 0644u);
    r = run({"encrypt", "--password-file", pw, "-o", dir.path("shared.stx"), dir.path("plain")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(modeOf("shared.stx"), 0664u);
    ::umask(oldMask);
}

// Where OUT's folder takes no new file, OUT could only be overwritten in
// place, and an interruption would damage it: refused, saying why, unless
// --in-place is given. Permission bits do not bind root, so the tool runs as
// another user here.
TEST_F(Cli, WritesInPlaceOnlyWhenTold)
{
    if (underWine() || ::geteuid() != 0)
        GTEST_SKIP() << "needs POSIX permission bits and root";
    const uid_t user = 65534;
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_EQ(::mkdir(dir.path("locked").c_str(), 0755), 0);
    writeFile(dir.path("doc.stx"), reference::encryptFile("pw", toBytes("secret")));
    writeFile(dir.path("plain"), toBytes("secret"));
    const std::string pw = pwFile("pw\n");
    for (const char* name : {"doc.stx", "plain", "pw"})
        ::chmod(dir.path(name).c_str(), 0644);
    const std::string out = dir.path("locked/out");
    const Bytes before(50000, 'o'); // longer than what is written: cut at the end
    writeFile(out, before);
    ASSERT_EQ(::chown(out.c_str(), user, user), 0);
    ASSERT_EQ(::chmod(out.c_str(), 0644), 0);

    for (const char* command : {"decrypt", "encrypt"}) {
        SCOPED_TRACE(command);
        const std::string in = dir.path(std::string(command) == "decrypt" ? "doc.stx" : "plain");
        Result r = run({command, "--password-file", pw, "-o", out, in}, {.user = user});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err,
                  "vorlet-cli: cannot create \"" + out +
                      "\": its folder takes no new file, so it could only be written in place, and an "
                      "interrupted write would leave it damaged (give --in-place to write it so all the same)\n");
        EXPECT_EQ(readFile(out), before);
    }
    Result r = run({"decrypt", "--in-place", "--password-file", pw, "-o", out, dir.path("doc.stx")}, {.user = user});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(out), toBytes("secret"));
    struct stat st { };
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_NE(r.err.find("mode 0600 (it was 0644)"), std::string::npos) << r.err;
    r = run({"encrypt", "--password-file", pw, "--in-place", "-o", out, dir.path("plain")}, {.user = user});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(out), reference::encryptFile("pw", toBytes("secret")));
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path("locked"))->path().filename(), "out");
    EXPECT_EQ(run({"digest", "--in-place", out}).exitCode, 2) << "only encrypt and decrypt write a file";
}

// An output whose name is as long as the file system takes, in any script:
// the temporary file's name beside it stays within the limit too. (Wine's
// renaming cuts some names of many two-byte characters short, depending on
// the folder's length, whatever program renames them: not under Wine.)
TEST_F(Cli, WritesNamesUpToTheLimit)
{
    writeFile(dir.path("doc.stx"), reference::encryptFile("pw", toBytes("long")));
    const std::string pw = pwFile("pw\n");
    std::vector<std::string> names{std::string(255, 'n')};
    if (!underWine()) {
        names.emplace_back();
        for (int i = 0; i < 127; ++i)
            names.back() += "\xD0\x96"; // Ж: two bytes
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        const Result r = run({"decrypt", "--password-file", pw, "-o", dir.path(name), dir.path("doc.stx")});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readFile(dir.path(name)), toBytes("long"));
    }
    EXPECT_EQ(dir.names().size(), 2 + names.size());
}

// A decrypt killed outright leaves its temporary file (plaintext); the next
// run to the same output removes it and says so.
TEST_F(Cli, NextRunRemovesTheLeftoverOfAKilledOne)
{
    // SIGKILL reaches the Wine loader, not surely the Windows program behind
    // it; the Windows writer's removal of leftovers is tested in stx_tests.
    if (underWine())
        GTEST_SKIP() << "no SIGKILL for a Windows program";
    std::mt19937 rng(3);
    const Bytes text = uniformRandomBytes(rng, 4 * 1024 * 1024);
    const Bytes file = reference::encryptFile("pw", text);
    writeFile(dir.path("doc.stx"), file);
    const std::string pw = pwFile("pw\n");
    const PipedCli cli = startCliReadingPipe({"decrypt", "--password-file", pw, "-o", dir.path("out")});
    const pid_t pid = cli.pid;
    const int input = cli.input;
    // All but the end of the file, and the pipe left open: the tool is busy
    // writing OUT (the pipe takes the bytes as the tool reads them).
    ::signal(SIGPIPE, SIG_IGN); // the write ends when the tool is killed
    std::thread feeder([&] { [[maybe_unused]] auto n = ::write(input, file.data(), file.size() - 1000); });
    std::string leftover;
    for (int i = 0; i < 1000 && leftover.empty(); ++i) {
        for (const auto& name : dir.names()) {
            if (name.starts_with(".out.") && std::filesystem::file_size(dir.path(name)) > 0)
                leftover = name;
        }
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    feeder.join();
    ::close(input);
    ASSERT_FALSE(leftover.empty()) << "no temporary file appeared";
    ASSERT_EQ(dir.names(), (std::vector<std::string>{leftover, "doc.stx", "pw"})) << "the killed run left no file";

    const Result r = run({"decrypt", "--password-file", pw, "-o", dir.path("out"), dir.path("doc.stx")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err,
              "vorlet-cli: removed \"" + dir.path(leftover) + "\", left behind by an earlier run to \"" +
                  dir.path("out") + "\" that was interrupted\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"doc.stx", "out", "pw"}));
    EXPECT_TRUE(readFile(dir.path("out")) == text);
}

// Another user's link in a shared folder (sticky, writable by everyone) is
// not followed, as the system would not follow it: neither decrypt nor
// encrypt writes through it. Only root can give a link to another user.
TEST_F(Cli, LinksOfOthersInSharedFoldersAreNotFollowed)
{
    if (underWine() || ::geteuid() != 0)
        GTEST_SKIP() << "needs POSIX links and root";
    ASSERT_EQ(::mkdir(dir.path("sticky").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.path("sticky").c_str(), 01777), 0);
    writeFile(dir.path("theirs"), toBytes("the other user's file"));
    ASSERT_EQ(::chown(dir.path("theirs").c_str(), 65534, 65534), 0);
    const std::string link = dir.path("sticky/notes.txt");
    ASSERT_EQ(::symlink(dir.path("theirs").c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    writeFile(dir.path("secret.stx"), reference::encryptFile("pw", toBytes("plaintext")));
    writeFile(dir.path("plain"), toBytes("plaintext"));
    const std::string pw = pwFile("pw\n");
    const std::string why = "cannot create \"" + link +
        "\": it is a symbolic link in a shared folder (sticky and "
        "writable by everyone) that belongs neither to you nor to the folder's owner, and such "
        "a link is not followed\n";
    for (const auto& args :
         {std::vector<std::string>{"decrypt", "--password-file", pw, "-o", link, dir.path("secret.stx")},
          std::vector<std::string>{"encrypt", "--password-file", pw, "-o", link, dir.path("plain")}}) {
        SCOPED_TRACE(args[0]);
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "vorlet-cli: " + why);
        EXPECT_EQ(readFile(dir.path("theirs")), toBytes("the other user's file"));
        EXPECT_EQ(std::filesystem::directory_iterator(dir.path("sticky"))->path().filename(), "notes.txt");
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
}

// Another user's FIFO in a shared folder is not written to, though its
// reader waits: that user would get the decrypted text.
TEST_F(Cli, FifosOfOthersInSharedFoldersAreNotWritten)
{
    if (underWine() || ::geteuid() != 0)
        GTEST_SKIP() << "needs POSIX FIFOs and root";
    ASSERT_EQ(::mkdir(dir.path("sticky").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.path("sticky").c_str(), 01777), 0);
    const std::string fifo = dir.path("sticky/plain.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_EQ(::chown(fifo.c_str(), 65534, 65534), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    writeFile(dir.path("secret.stx"), reference::encryptFile("pw", toBytes("plaintext")));
    const Result r = run({"decrypt", "--password-file", pwFile("pw\n"), "-o", fifo, dir.path("secret.stx")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "vorlet-cli: cannot create \"" + fifo +
                  "\": it is a FIFO, device or socket in a shared folder (sticky and writable by everyone) "
                  "that belongs neither to you nor to the folder's owner, and such a file is not written to\n");
    char got[16];
    EXPECT_LE(::read(reader, got, sizeof got), 0) << "the FIFO's reader got text";
    ::close(reader);
}

// While it runs, no core image of it can be written and (Linux) it is not
// dumpable, so no debugger or other process of the user reads its memory:
// its /proc entries then belong to root, not to the user running it.
TEST_F(Cli, RunsWithoutCoreImagesAndNotDumpable)
{
    if (underWine())
        GTEST_SKIP() << "a Linux process's limits and /proc entries";
    int password[2];
    ASSERT_EQ(::pipe(password), 0);
    ::chmod(dir.path().c_str(), 0777);
    const std::string plain = dir.path("plain");
    writeFile(plain, toBytes("text"));
    ::chmod(plain.c_str(), 0644);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The pipe's ends may have any numbers, 5 among them.
        const int readEnd = ::fcntl(password[0], F_DUPFD, 10);
        ::close(password[0]);
        ::close(password[1]);
        ::dup2(readEnd, 5);
        ::close(readEnd);
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(126);
        execCli({"encrypt", "--password-fd", "5", "-o", dir.path("out.stx"), plain});
    }
    ::close(password[0]);
    // It waits for its password, hardened by then; until it has hardened
    // itself it still shows the limits it inherited and belongs to its user,
    // so this looks until both have changed or five seconds have passed.
    const std::string proc = "/proc/" + std::to_string(pid);
    std::string coreLine;
    std::string soft, hard;
    struct stat st { };
    bool statted = false;
    for (int i = 0; i < 500; ++i) {
        // Its name, once the fork has become vorlet-cli ("exe" is not
        // readable by everyone once the process is no longer dumpable).
        std::ifstream commFile(proc + "/comm");
        std::string comm;
        std::getline(commFile, comm);
        if (comm.starts_with("vorlet-cli")) {
            std::ifstream limits(proc + "/limits");
            for (std::string line; std::getline(limits, line);)
                if (line.rfind("Max core file size", 0) == 0)
                    coreLine = line;
            std::istringstream words(coreLine.substr(coreLine.empty() ? 0 : std::strlen("Max core file size")));
            soft.clear();
            hard.clear();
            words >> soft >> hard;
            statted = ::stat((proc + "/status").c_str(), &st) == 0;
            if (soft == "0" && hard == "0" && statted && st.st_uid == 0)
                break;
        }
        ::usleep(10000);
    }
    std::ifstream statusFile(proc + "/status");
    std::string uidLine;
    for (std::string line; std::getline(statusFile, line);)
        if (line.rfind("Uid:", 0) == 0)
            uidLine = line;
    ::signal(SIGPIPE, SIG_IGN); // a run that ended early shows in its status
    [[maybe_unused]] auto n = ::write(password[1], "pw\n", 3);
    ::close(password[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(soft, "0") << coreLine;
    EXPECT_EQ(hard, "0") << coreLine;
    ASSERT_TRUE(statted);
    EXPECT_NE(uidLine.find("65534"), std::string::npos) << uidLine;
    EXPECT_EQ(st.st_uid, 0u) << "the /proc entries of a dumpable process belong to its user";
}

// encrypt reads the file back before it replaces the old one; --no-verify
// skips that and writes the same bytes; only encrypt takes it.
TEST_F(Cli, EncryptVerifiesUnlessToldNot)
{
    const std::string pw = pwFile("pw");
    std::mt19937 rng(4);
    const Bytes text = uniformRandomBytes(rng, 300000);
    writeFile(dir.path("plain"), text);
    for (const bool verify : {true, false}) {
        std::vector<std::string> args{"encrypt", "--password-file", pw, "-o", dir.path("doc.stx"), dir.path("plain")};
        if (!verify)
            args.insert(args.begin() + 1, "--no-verify");
        const Result r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readFile(dir.path("doc.stx")), reference::encryptFile("pw", text));
    }
    // To standard output nothing can be read back: written as ever.
    const Result r = run({"encrypt", "--password-file", pw, dir.path("plain")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, reference::encryptFile("pw", text));
    EXPECT_EQ(run({"decrypt", "--no-verify", "--password-file", pw, dir.path("doc.stx")}).exitCode, 2);
}

TEST_F(Cli, OutputMayReplaceItsOwnInput)
{
    writeFile(dir.path("doc"), toBytes("plain text, encrypted over itself"));
    const std::string pw = pwFile("pw");
    const Result r = run({"encrypt", "--password-file", pw, "-o", dir.path("doc"), dir.path("doc")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(dir.path("doc")), reference::encryptFile("pw", toBytes("plain text, encrypted over itself")));
}

TEST_F(Cli, DigestPrintsTheIntegrityValueOfEachFile)
{
    writeFile(dir.path("abc"), toBytes("abc"));
    writeFile(dir.path("empty"), {});
    std::mt19937 rng(9);
    const Bytes big = uniformRandomBytes(rng, 1000003);
    writeFile(dir.path("big"), big);

    Result r = run({"digest", dir.path("abc"), dir.path("empty"), dir.path("big")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // RFC 1321's examples, then OpenSSL's digest of the large file.
    const std::string expected = "90015098-3CD24FB0-D6963F7D-28E17F72  " + dir.path("abc") + "\n" +
        "D41D8CD9-8F00B204-E9800998-ECF8427E  " + dir.path("empty") + "\n" + md5Hex(big) + "  " + dir.path("big") +
        "\n";
    EXPECT_EQ(std::string(r.out.begin(), r.out.end()), expected);

    r = run({"digest", dir.path("missing"), "-"}, {.input = toBytes("abc")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(std::string(r.out.begin(), r.out.end()), "90015098-3CD24FB0-D6963F7D-28E17F72  -\n");
    EXPECT_NE(r.err.find(dir.path("missing")), std::string::npos) << r.err;
}

TEST_F(Cli, UsageErrorsExitTwo)
{
    const std::string pw = pwFile("pw");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"encrypt", "--password", "pw"},
        {"encrypt", "--password-file", pw, "--password-fd", "0"},
        {"encrypt", "--password-file", pw, "a", "b"},
        {"encrypt", "-o"},
        {"encrypt", "-o", "x", "-o", "y", "--password-file", pw},
        {"check", "--password-file", pw},
        {"check", "-o", "x", "--password-file", pw, "f"},
        {"digest"},
        {"digest", "--password-file", pw, "f"},
        {"decrypt", "--password-fd", "five"},
    };
    for (const auto& args : cases) {
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args) << "\n" << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    Result r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    const std::string help(r.out.begin(), r.out.end());
    for (const char* words : {"vorlet-cli decrypt [-o OUT] [PASSWORD] [IN]", "No integrity protection",
                              "decrypts, without an error, to damaged text", "check verifies the password only"})
        EXPECT_NE(help.find(words), std::string::npos) << words;
    r = run({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(std::string(r.out.begin(), r.out.end()), "vorlet-cli 1.0\n");
}

// Streaming: memory stays far below the size of the data.
TEST_F(Cli, MemoryStaysBounded)
{
    std::mt19937 rng(1);
    const size_t size = 48 * 1024 * 1024;
    writeFile(dir.path("plain"), uniformRandomBytes(rng, size));
    const std::string pw = pwFile("pw");
    Result r = run({"encrypt", "--password-file", pw, "-o", dir.path("doc.stx"), dir.path("plain")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_LT(r.maxRssKiB, 32 * 1024) << "encrypt";
    r = run({"decrypt", "--password-file", pw, "-o", dir.path("back"), dir.path("doc.stx")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_LT(r.maxRssKiB, 32 * 1024) << "decrypt";
    EXPECT_TRUE(readFile(dir.path("back")) == readFile(dir.path("plain")));
}

} // namespace
