#include "platform/program_start.h"

namespace tessaly {

namespace {

// Whether the run-time would split the argument or take its quotes as its own: an empty
// argument vanishes unless quoted.
bool NeedsQuotes(const WString& strArg) {
    return strArg.empty() || strArg.find_first_of(u" \t\n\v\"") != WString::npos;
}

// One argument after the first, in quotes when it needs them.
void AppendArgument(const WString& strArg, WString* pLine) {
    if (!NeedsQuotes(strArg)) {
        *pLine += strArg;
        return;
    }
    *pLine += u'"';
    size_t nBackslashes = 0;
    for (const char16_t c : strArg) {
        if (c == u'\\') {
            ++nBackslashes;
            continue;
        }
        // Backslashes before a quote escape it, so they are doubled and the quote escaped.
        if (c == u'"')
            pLine->append(nBackslashes * 2 + 1, u'\\');
        else
            pLine->append(nBackslashes, u'\\');
        nBackslashes = 0;
        pLine->push_back(c);
    }
    // Those before the closing quote would escape it.
    pLine->append(nBackslashes * 2, u'\\');
    *pLine += u'"';
}

}  // namespace

WString WindowsCommandLine(const std::vector<WString>& args) {
    WString line;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i == 0) {
            // The run-time reads the program's name up to the next quote, backslashes and all;
            // a Windows path holds no quote.
            line += u'"' + args[0] + u'"';
            continue;
        }
        line += u' ';
        AppendArgument(args[i], &line);
    }
    return line;
}

}  // namespace tessaly
