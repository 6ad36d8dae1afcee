// Entry point of tessaly-cli (and on Windows of tessaly-follow, its follow command as a program
// without a console): picks the player's language, then hands the arguments, as UTF-16, to the
// command runner.
#include <iostream>
#include <string>
#include <vector>

#include "platform/interruption.h"
#include "texts/language.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "tools/cli/cli.h"

#ifdef _WIN32
#include <windows.h>

#include <cwchar>

#include "tools/cli/console_output.h"

namespace {

// Puts a stream's output through a console-aware buffer for as long as it lives, and the stream's
// own buffer back at its end, before the stream is flushed at the program's exit.
class CConsoleStream {
  public:
    CConsoleStream(std::ostream& stream, DWORD nStdHandle)
        : m_stream(stream), m_output(nStdHandle), m_pOwn(stream.rdbuf(&m_output)) {}
    ~CConsoleStream() {
        m_stream.flush();
        m_stream.rdbuf(m_pOwn);
    }
    CConsoleStream(const CConsoleStream&) = delete;
    CConsoleStream& operator=(const CConsoleStream&) = delete;

  private:
    std::ostream& m_stream;
    tessaly::cli::CConsoleOutput m_output;
    std::streambuf* m_pOwn;
};

// An argument as the window takes a path field's text: Explorer's "Copy as path" puts quotes
// around a path, which a Windows file name can hold nowhere; spaces around them go too. Only an
// argument quoted at both ends: any other is the player's own.
tessaly::WString WithoutSurroundingQuotes(const wchar_t* pszArgument) {
    const tessaly::WString text(reinterpret_cast<const char16_t*>(pszArgument));
    const size_t begin = text.find_first_not_of(u" \t");
    const size_t last = text.find_last_not_of(u" \t");
    if (begin == tessaly::WString::npos || last == begin || text[begin] != u'"' ||
        text[last] != u'"')
        return text;
    return text.substr(begin + 1, last - begin - 1);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The console shows the messages as UTF-16 whatever its code page, which stays as it was.
    const CConsoleStream out(std::cout, STD_OUTPUT_HANDLE);
    const CConsoleStream errors(std::cerr, STD_ERROR_HANDLE);
    tessaly::RemoveFilesOnInterruption();
    tessaly::cli::SetLanguage(tessaly::cli::DetectLanguage());
    if (argc > 0)
        tessaly::cli::SetInvokedAs(
            tessaly::Utf8FromWide(reinterpret_cast<const char16_t*>(argv[0])));
    std::vector<tessaly::WString> args;
#ifdef TESSALY_FOLLOW_ONLY
    // tessaly-follow.exe EDITION ... is tessaly-cli.exe follow EDITION ..., without a console.
    args.emplace_back(u"follow");
#endif
    // What follows "--" is the game's command for follow, handed on as it came.
    bool bGameCommand = false;
    for (int i = 1; i < argc; ++i) {
        bGameCommand = bGameCommand || std::wcscmp(argv[i], L"--") == 0;
        args.push_back(bGameCommand ? tessaly::WString(reinterpret_cast<const char16_t*>(argv[i]))
                                    : WithoutSurroundingQuotes(argv[i]));
    }
    return tessaly::cli::Run(args, std::cout, std::cerr);
}
#else
#include <unistd.h>

#include <csignal>

int main(int argc, char** argv) {
    // A write past the file-size limit then fails with EFBIG and is reported, instead of the
    // process dying silently half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    tessaly::RemoveFilesOnInterruption();
    tessaly::cli::SetLanguage(tessaly::cli::DetectLanguage());
    if (argc > 0)
        tessaly::cli::SetInvokedAs(argv[0]);
    // follow hands the game's command over byte for byte, in whatever encoding it came.
    if (argc > 1 && std::string(argv[1]) == "follow")
        return tessaly::cli::RunFollowCommandLine(std::vector<std::string>(argv + 2, argv + argc),
                                                  tessaly::SystemSearchRoots(), std::cout,
                                                  std::cerr);
    // A launch option whose command word cannot be read still starts the game after "--", its
    // words byte for byte.
    const std::vector<std::string> native(argv + 1, argv + argc);
    if (argc > 1 && !tessaly::cli::IsCommandWord(argv[1]) &&
        tessaly::cli::StartsAGameAfterDashes(native))
        return tessaly::cli::RunUnreadLaunch(native, tessaly::SystemSearchRoots(), std::cout,
                                             std::cerr);
    // Double-clicked in a file manager: no terminal shows the output, so a window does. A
    // terminal on the input is a player at one, who reads the usage through a pipe.
    if (argc == 1 && !::isatty(STDIN_FILENO) && !::isatty(STDOUT_FILENO))
        return tessaly::cli::RunSetupWindow(tessaly::SystemSearchRoots(), std::cout);
    std::vector<tessaly::WString> args;
    for (int i = 1; i < argc; ++i) {
        // Paths are byte strings here; one that is not UTF-8 would reach the system mangled.
        if (!tessaly::IsValidUtf8(argv[i])) {
            std::cerr << "tessaly-cli: "
                      << tessaly::cli::Msg(tessaly::cli::MessageId::ArgumentNotUtf8,
                                           {std::to_string(i)})
                      << "\n";
            return tessaly::cli::kExitUsage;
        }
        args.push_back(tessaly::WideFromUtf8(argv[i]));
    }
    return tessaly::cli::Run(args, std::cout, std::cerr);
}
#endif
