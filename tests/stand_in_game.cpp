// A stand-in for the game that follow starts: writes down what it was given (its arguments, its
// environment and, when asked, its standard input) to the file $STAND_IN_RECORD, one item a line
// as "kind hex-of-the-bytes" (and whether SIGXFSZ is ignored), says a line on each output stream,
// whether the handle $STAND_IN_HANDLE names is open in it (Windows), and ends as $STAND_IN_EXIT
// says: a number is the exit code, "signal" ends it by SIGTERM (POSIX).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
extern char** environ;
#endif

namespace {

std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

void Record(FILE* file, const char* szKind, const std::string& bytes) {
    std::fprintf(file, "%s %s\n", szKind, Hex(bytes).c_str());
}

#ifdef _WIN32
// UTF-8 of a UTF-16 text, unpaired surrogates as U+FFFD: what the test compares.
std::string Utf8(const wchar_t* pszText) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, pszText, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n > 0 ? n : 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, pszText, -1, text.data(), n, nullptr, nullptr);
    text.resize(std::strlen(text.c_str()));
    return text;
}
#endif

#ifndef _WIN32
std::string ReadAll(FILE* stream) {
    std::string data;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        data.append(buffer, n);
    return data;
}
#endif

int Finish() {
    std::fputs("stand-in out\n", stdout);
    std::fflush(stdout);
    std::fputs("stand-in err\n", stderr);
    const char* szExit = std::getenv("STAND_IN_EXIT");
    const std::string exit = szExit ? szExit : "0";
#ifndef _WIN32
    if (exit == "signal") {
        std::signal(SIGTERM, SIG_DFL);
        std::raise(SIGTERM);
    }
#endif
    return std::atoi(exit.c_str());
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    const char* szRecord = std::getenv("STAND_IN_RECORD");
    FILE* file = szRecord ? std::fopen(szRecord, "wb") : nullptr;
    if (!file)
        return 99;
    for (int i = 1; i < argc; ++i)
        Record(file, "arg", Utf8(argv[i]));
    Record(file, "line", Utf8(::GetCommandLineW()));
    // A handle value that the test's own process holds as inheritable: open here only when it
    // was inherited.
    if (const char* szHandle = std::getenv("STAND_IN_HANDLE")) {
        DWORD flags = 0;
        const HANDLE handle = reinterpret_cast<HANDLE>(std::strtoull(szHandle, nullptr, 10));
        Record(file, "handle", ::GetHandleInformation(handle, &flags) ? "open" : "closed");
    }
    std::fclose(file);
    return Finish();
}
#else
int main(int argc, char** argv) {
    const char* szRecord = std::getenv("STAND_IN_RECORD");
    FILE* file = szRecord ? std::fopen(szRecord, "wb") : nullptr;
    if (!file)
        return 99;
    for (int i = 1; i < argc; ++i)
        Record(file, "arg", argv[i]);
    for (char** env = environ; *env; ++env)
        Record(file, "env", *env);
    // A launcher that left a signal ignored would change how the game ends.
    struct sigaction action {};
    sigaction(SIGXFSZ, nullptr, &action);
    Record(file, "sigxfsz", action.sa_handler == SIG_IGN ? "ignored" : "default");
    if (std::getenv("STAND_IN_READ_STDIN"))
        Record(file, "stdin", ReadAll(stdin));
    std::fclose(file);
    return Finish();
}
#endif
