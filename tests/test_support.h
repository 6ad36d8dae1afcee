// Temporary folders and whole-file helpers shared by the file-level tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/wide_string.h"

namespace tessaly::test {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return m_path; }
    fs::path operator/(const std::string& utf8Name) const;

  private:
    fs::path m_path;
};

// Sets an environment variable, or unsets it for nullptr, until the end of the scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* szName, const char* szValue);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string m_strName;
    bool m_bWasSet;
    std::string m_strOldValue;
};

// The local time zone, a POSIX TZ string such as "CST-8", for the scope.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* szTz);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::optional<ScopedEnv> m_tz;
};

WString Wide(const fs::path& path);
Bytes ReadFileBytes(const fs::path& path);
void WriteFileBytes(const fs::path& path, const Bytes& bytes);

#ifndef _WIN32
// What a program that RunProgram ran came to.
struct ProgramRun {
    int nExitCode;  // minus the signal's number when a signal ended it
    std::string strErr;
};

// Runs the program at szPath with raw byte arguments, in this process's environment or, when
// pEnvironment is given, in that one only ("NAME=value" each); its stdin is empty and its stdout
// dropped, neither a terminal.
ProgramRun RunProgram(const char* szPath, const std::vector<std::string>& args,
                      const std::vector<std::string>* pEnvironment = nullptr);
#endif

}  // namespace tessaly::test
