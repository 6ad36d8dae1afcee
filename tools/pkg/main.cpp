// Entry point of tessaly-pkg: hands the arguments, as UTF-16, to the command runner.
#include <iostream>
#include <vector>

#include "tools/pkg/pkg_cli.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    ::SetConsoleOutputCP(CP_UTF8);
    // extract writes an entry's bytes to stdout; text mode would turn LF into CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<tessaly::WString> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    return tessaly::pkg::Run(args, std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
    std::vector<tessaly::WString> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(tessaly::WideFromUtf8(argv[i]));
    return tessaly::pkg::Run(args, std::cout, std::cerr);
}
#endif
