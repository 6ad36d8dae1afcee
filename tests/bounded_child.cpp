/*
 * Runs a test step in a forked child and brings its ToolRun back through a pipe. The child sets
 * its alarm and memory limit, runs the body, then writes the result as text with length prefixes.
 * The parent reads to end of file, reaps the child and turns its wait status into strDeath, or
 * decodes the bytes when the exit status is 0.
 */
#include "tests/bounded_child.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define TESSALY_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSALY_TEST_ASAN 1
#endif
#endif

namespace tessaly::test {

namespace {

// Loops because write may accept only part of the bytes.
void WriteAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            _exit(120);
        done += static_cast<size_t>(n);
    }
}

// The child's result as lengths and bytes: code, out, err.
std::string Encode(const ToolRun& run) {
    // Code 0, out "hi" and an empty err become "0\n2\nhi0\n"; the lengths let the texts hold
    // newlines themselves.
    return std::to_string(run.code) + "\n" + std::to_string(run.out.size()) + "\n" + run.out +
           std::to_string(run.err.size()) + "\n" + run.err;
}

// Both lambdas advance the shared position, so the reads must follow Encode's order. On failure
// pRun may be partly filled.
bool Decode(const std::string& bytes, ToolRun* pRun) {
    size_t at = 0;
    const auto number = [&](long long* pValue) {
        const size_t eol = bytes.find('\n', at);
        if (eol == std::string::npos)
            return false;
        *pValue = std::stoll(bytes.substr(at, eol - at));
        at = eol + 1;
        return true;
    };
    const auto text = [&](std::string* pText) {
        long long size = 0;
        // The sign is checked before the cast, which would turn a negative size into a huge one.
        if (!number(&size) || size < 0 || bytes.size() - at < static_cast<size_t>(size))
            return false;
        *pText = bytes.substr(at, static_cast<size_t>(size));
        at += static_cast<size_t>(size);
        return true;
    };
    long long code = 0;
    if (!number(&code) || !text(&pRun->out) || !text(&pRun->err))
        return false;
    pRun->code = static_cast<int>(code);
    return at == bytes.size();
}

void LimitMemory(uint64_t nMemoryBytes) {
#ifdef TESSALY_TEST_ASAN
    (void)nMemoryBytes;
#else
    // What the process has mapped now, plus the growth allowed.
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    // With 1000 pages of 4096 bytes and 1000000 allowed, the limit is 5096000 bytes.
    const uint64_t limit = pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)) + nMemoryBytes;
    const rlimit rl{limit, limit};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &rl) != 0)
        _exit(121);
#endif
}

}  // namespace

BoundedRun RunBounded(const std::function<ToolRun()>& body, uint64_t nMemoryBytes,
                      unsigned nWatchdogSeconds) {
    BoundedRun result;
    int fds[2];
    if (::pipe(fds) != 0) {
        result.strDeath = "no pipe";
        return result;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(nWatchdogSeconds);  // SIGALRM ends the child: a hang cannot outlast it
        LimitMemory(nMemoryBytes);
        ToolRun run;
        try {
            run = body();
        } catch (...) {
            _exit(122);
        }
        WriteAll(fds[1], Encode(run));
        // _exit skips the exit handlers and stdio buffers inherited from the parent.
        _exit(0);
    }
    ::close(fds[1]);
    std::string bytes;
    char buffer[65536];
    // Drain before waiting: a child blocked on a full pipe would never exit.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    // The pid test comes first, since waitpid with -1 would wait for any child.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        result.strDeath = "the child could not be started or waited for";
        return result;
    }
    if (WIFSIGNALED(status)) {
        result.strDeath = WTERMSIG(status) == SIGALRM
                              ? "hung: its watchdog killed it"
                              : "killed by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        // 120 means the result could not be written, 121 no memory limit, 122 an exception from
        // body.
        result.strDeath = "died with exit status " + std::to_string(WEXITSTATUS(status));
    } else if (!Decode(bytes, &result.run)) {
        result.strDeath = "returned no readable result";
    }
    return result;
}

}  // namespace tessaly::test
