// Handing this process over to another program, as a launch wrapper does: the program gets its
// arguments exactly as they came, this process's environment and standard streams, and its exit
// code becomes this process's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/wide_string.h"

namespace tessaly {

#ifdef _WIN32
using NativeArgument = WString;  // UTF-16 as wmain got it, unpaired surrogates and all
#else
using NativeArgument = std::string;  // bytes as main got them, in any encoding
#endif

// Runs args[0] (looked up in PATH when it names no folder) with args: on POSIX in this process's
// place (exec), so that it comes back only when the program could not be started; on Windows as
// a child that it waits for. Returns the program's exit code; none when it could not be started,
// with the system's error code in *pOsError.
std::optional<int> RunProgramInPlace(const std::vector<NativeArgument>& args, int32_t* pOsError);

// This program's own file, as the system names it; empty when the system does not tell.
WString OwnProgramPath();

// Closes the console window that Windows opened for this process alone (a console program started
// by a launcher such as Steam), so that it does not stay open beside the game; nothing elsewhere.
void CloseOwnConsoleWindow();

// The command line that hands args to a Windows program unchanged, when its C run-time parses it
// (the Microsoft C rules: quotes around an argument with a blank or a quote, each quote inside
// after a backslash, backslashes doubled only before a quote); the first argument, the program,
// in quotes of its own, as the system reads it.
WString WindowsCommandLine(const std::vector<WString>& args);

}  // namespace tessaly
