/*
 * Gives tests a disposable place on disk and puts back the process state they change. Folders and
 * environment variables are tied to object lifetime, so a test that leaves early through an
 * exception still cleans up. A global googletest environment uses the same folder type to redirect
 * saved history before the first test runs. Programs started on POSIX inherit that redirection
 * unless the caller passes an environment list of its own.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tessaly::test {

TempDir::TempDir() {
    std::random_device rd;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = base / ("tessaly-test-" + std::to_string(rd()));
        // False means the name is already taken, so another random number is tried; other failures
        // throw at once.
        if (fs::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken rights away from the folder, which would block its removal. Both calls
    // report through ec, so the destructor doesn't throw on a failure.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

namespace {

// Every kept save of the tests goes to a folder of their own, never into the user's history.
class HistoryInTemporaryFolder : public ::testing::Environment {
  public:
    void SetUp() override {
        m_folder = std::make_unique<TempDir>();
#ifdef _WIN32
        _wputenv_s(L"LOCALAPPDATA", m_folder->path().wstring().c_str());
#else
        ::setenv("XDG_STATE_HOME", m_folder->path().c_str(), 1);
#endif
    }
    void TearDown() override {
        m_folder.reset();
    }

  private:
    std::unique_ptr<TempDir> m_folder;
};

// Registration runs during static initialization, ahead of main; the variable exists only to
// trigger it. googletest owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const g_historyEnvironment =
    ::testing::AddGlobalTestEnvironment(new HistoryInTemporaryFolder);

}  // namespace

fs::path TempDir::operator/(const std::string& utf8Name) const {
    return m_path / fs::u8path(utf8Name);
}

namespace {

// Reads TZ again: the C library reads it once, not at every conversion.
void ReadTimeZone() {
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
}

// Sets or, for nullptr, removes a variable of this process's environment.
void PutEnv(const std::string& strName, const char* szValue) {
#ifdef _WIN32
    // On Windows an empty value removes the variable, so "" and nullptr have the same effect here.
    _putenv_s(strName.c_str(), szValue ? szValue : "");
#else
    if (szValue)
        setenv(strName.c_str(), szValue, 1);
    else
        unsetenv(strName.c_str());
#endif
}

}  // namespace

ScopedEnv::ScopedEnv(const char* szName, const char* szValue) : m_strName(szName) {
    const char* old = std::getenv(szName);
    // Kept apart from the value, so that a variable once set to "" is not mistaken for an unset
    // one.
    m_bWasSet = old != nullptr;
    m_strOldValue = old ? old : "";
    PutEnv(m_strName, szValue);
}

ScopedEnv::~ScopedEnv() {
    PutEnv(m_strName, m_bWasSet ? m_strOldValue.c_str() : nullptr);
}

ScopedTimeZone::ScopedTimeZone(const char* szTz) : m_tz(std::in_place, "TZ", szTz) {
    ReadTimeZone();
}

ScopedTimeZone::~ScopedTimeZone() {
    // Restored by hand, because the member's own destructor would run only after the reread below
    // and leave the C library on the test's zone.
    m_tz.reset();
    ReadTimeZone();
}

WString Wide(const fs::path& path) {
    return path.u16string();
}

Bytes ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.u8string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.u8string());
}

#ifndef _WIN32
ProgramRun RunProgram(const char* szPath, const std::vector<std::string>& args,
                      const std::vector<std::string>* pEnvironment) {
    int errPipe[2];
    if (pipe(errPipe) != 0)
        throw std::runtime_error("cannot make a pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(szPath)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // No terminal on either side, as for a program that a launcher or a file manager starts.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        if (pEnvironment) {
            std::vector<char*> envp;
            for (const std::string& e : *pEnvironment)
                envp.push_back(const_cast<char*>(e.c_str()));
            envp.push_back(nullptr);
            execve(szPath, argv.data(), envp.data());
        } else {
            execv(szPath, argv.data());
        }
        // Reached only when exec failed. _exit skips the exit handlers and stream buffers copied
        // from the parent by fork.
        _exit(127);
    }
    // While the parent held this end open, the read loop would never see end of file.
    close(errPipe[1]);
    ProgramRun run{-1, {}};
    char buffer[512];
    ssize_t n;
    // Drained before waitpid: a child blocked on a full pipe would never exit.
    while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0)
        run.strErr.append(buffer, static_cast<size_t>(n));
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit code 3 gives 3; an end by signal 9 gives -9.
    run.nExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return run;
}
#endif

}  // namespace tessaly::test
