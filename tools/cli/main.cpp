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

int wmain(int argc, wchar_t** argv) {
    // Messages are UTF-8; without this the console shows the Chinese texts as mojibake.
    ::SetConsoleOutputCP(CP_UTF8);
    tessaly::cli::SetLanguage(tessaly::cli::DetectLanguage());
    if (argc > 0)
        tessaly::cli::SetInvokedAs(
            tessaly::Utf8FromWide(reinterpret_cast<const char16_t*>(argv[0])));
    std::vector<tessaly::WString> args;
#ifdef TESSALY_FOLLOW_ONLY
    // tessaly-follow.exe EDITION ... is tessaly-cli.exe follow EDITION ..., without a console.
    args.emplace_back(u"follow");
#endif
    for (int i = 1; i < argc; ++i)
        args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    return tessaly::cli::Run(args, std::cout, std::cerr);
}
#else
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
