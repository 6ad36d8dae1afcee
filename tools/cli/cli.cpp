#include "tools/cli/cli.h"

#include <new>
#include <string>

#include "convert/conversion.h"
#include "platform/file_exception.h"

#ifndef TESSALY_VERSION
#define TESSALY_VERSION "0.0.0.0"
#endif

namespace tessaly::cli {

namespace {

constexpr char kUsage[] =
    "usage: tessaly-cli en-to-tc SOURCE TARGET\n"
    "       tessaly-cli tc-to-en SOURCE TARGET\n"
    "       tessaly-cli --help | --version\n";

constexpr char kHelp[] =
    "Converts a save between the English (EN) and Traditional Chinese (TC) editions.\n"
    "\n"
    "  en-to-tc SOURCE TARGET   SOURCE is the EN save, TARGET the TC save to write\n"
    "  tc-to-en SOURCE TARGET   SOURCE is the TC save, TARGET the EN save to write\n"
    "\n"
    "TARGET, when it exists, is first copied to TARGET.bak; TARGET.qordata is a\n"
    "temporary file that is deleted when the conversion ends well.\n"
    "Exit status: 0 converted, 1 a file could not be converted, 2 usage error.\n";

// The console wants LF; the dialog's texts carry CR LF.
std::string ConsoleText(const WString& text) {
    std::string utf8 = Utf8FromWide(text);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        out.push_back(utf8[i]);
    }
    return out;
}

int UsageError(std::ostream& err, const std::string& problem) {
    err << "tessaly-cli: " << problem << "\n" << kUsage;
    return kExitUsage;
}

int Convert(ConversionDirection direction, const WString& source, const WString& target,
            std::ostream& out, std::ostream& err) {
    try {
        ConvertSave(source, target, direction);
    } catch (const CFileException& e) {
        err << ConsoleText(e.GetErrorMessage()) << "\n";
        return kExitFailed;
    } catch (const std::bad_alloc&) {
        err << ConsoleText(u"内存不足，转换未完成。") << "\n";
        return kExitFailed;
    }
    out << ConsoleText(kCompletionMessage) << "\n";
    return kExitOk;
}

}  // namespace

int Run(const std::vector<WString>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        return UsageError(err, "no command given");
    const std::string command = Utf8FromWide(args[0]);
    if (command == "--help" || command == "-h") {
        out << kUsage << "\n" << kHelp;
        return kExitOk;
    }
    if (command == "--version") {
        out << "tessaly-cli " << TESSALY_VERSION << "\n";
        return kExitOk;
    }
    if (command == "en-to-tc" || command == "tc-to-en") {
        if (args.size() != 3)
            return UsageError(err, command + " takes SOURCE and TARGET");
        const auto direction =
            command == "en-to-tc" ? ConversionDirection::EnToTc : ConversionDirection::TcToEn;
        return Convert(direction, args[1], args[2], out, err);
    }
    return UsageError(err, "unknown command '" + command + "'");
}

}  // namespace tessaly::cli
