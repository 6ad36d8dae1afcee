#include "texts/paste_command.h"

#include "texts/printable_text.h"

namespace tessaly::cli {

namespace {

constexpr char kProgramName[] = "tessaly-cli";

std::string g_strProgram = kProgramName;

#ifdef _WIN32
constexpr char kPathSeparators[] = "\\/";
constexpr char kPlainPunctuation[] = "\\/._-+,:=@";
#else
constexpr char kPathSeparators[] = "/";
constexpr char kPlainPunctuation[] = "/._-+,:=@%";
#endif

// Characters that the shell reads as themselves; a word of only these needs no quotes.
bool IsPlain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string(kPlainPunctuation).find(c) != std::string::npos ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

std::string ShellQuote(const std::string& utf8) {
#ifdef _WIN32
    return "\"" + utf8 + "\"";
#else
    std::string quoted = "'";
    for (char c : utf8) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted.push_back(c);
    }
    return quoted + "'";
#endif
}

void SetInvokedAs(const std::string& utf8Argv0) {
    if (utf8Argv0.find_first_of(kPathSeparators) == std::string::npos) {
        g_strProgram = kProgramName;
        return;
    }
    bool plain = true;
    for (char c : utf8Argv0)
        plain = plain && IsPlain(c);
    g_strProgram = plain ? utf8Argv0 : ShellQuote(utf8Argv0);
}

bool ShowsAsItIs(const std::string& utf8) {
    return PrintableText(WideFromUtf8(utf8)) == utf8;
}

std::string PasteCommand(const std::string& words, std::initializer_list<std::string> paths) {
    std::string command = g_strProgram + " " + words;
    for (const std::string& path : paths)
        command += " " + ShellQuote(path);
    return command;
}

}  // namespace tessaly::cli
