// Running a step of a test in a child process with a memory limit and a watchdog, so that an
// input which makes a tool balloon or hang fails the test instead of stalling the machine or CI.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tessaly::test {

// What a command printed and returned.
struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

// What became of the child that ran a command.
struct BoundedRun {
    ToolRun run;
    std::string strDeath;  // empty when the child returned; otherwise how it ended
};

// Runs body in a child process whose memory may grow by at most nMemoryBytes and which its
// watchdog kills after nWatchdogSeconds. Built with AddressSanitizer, which reserves terabytes of
// address space at start, the sanitizer's own limit on an allocation stands in for the memory
// limit (see the test program's sanitizer options).
BoundedRun RunBounded(const std::function<ToolRun()>& body, uint64_t nMemoryBytes,
                      unsigned nWatchdogSeconds);

}  // namespace tessaly::test
