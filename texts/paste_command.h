// Commands that the player can paste into the shell: the program as it was started, then the
// command's words and quoted paths.
#pragma once

#include <initializer_list>
#include <string>

namespace tessaly::cli {

// A word quoted for this system's shell: in single quotes, each ' written as '\'' (POSIX); in
// double quotes on Windows, where no path holds one.
std::string ShellQuote(const std::string& utf8);

// Remembers how the program was started (argv[0]), so that the commands it prints run the same
// program: a path is kept, quoted where the shell needs it; a bare name becomes "tessaly-cli".
void SetInvokedAs(const std::string& utf8Argv0);

// True when the text shows on a terminal as it is: it holds no line break, escape or other
// character that PrintableText writes as an escape. A path that does cannot be shown in a
// command both safely and exactly.
bool ShowsAsItIs(const std::string& utf8);

// The program, the command's words as they are, then each path quoted.
std::string PasteCommand(const std::string& words, std::initializer_list<std::string> paths);

}  // namespace tessaly::cli
