// tessaly-cli check SAVE [--json]: the edition a save belongs to and whether it is whole.
#include <cstdint>
#include <cstdio>

#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/save_reading.h"
#include "tools/cli/text_format.h"
#include "tools/common/printable_text.h"

namespace tessaly::cli {

namespace {

// The first line of the text output: what the save is.
const char* Verdict(const SaveCheck& check) {
    switch (check.edition) {
        case CheckedEdition::En:
            return "a whole save of the English edition (EN)";
        case CheckedEdition::Tc:
            return "a whole save of the Traditional Chinese edition (TC)";
        case CheckedEdition::Unknown:
            break;
    }
    if (check.en.Whole() && check.tc.Whole())
        return "fits both editions: its edition cannot be told";
    return "not a whole save of either edition: damaged, or not a save of this game";
}

// One field's result in words.
const char* Matches(bool b) {
    return b ? "matches" : "does not match";
}

// {"checksum":...,"check_byte":...} of one edition.
std::string FitJson(const OuterLayerFit& fit) {
    return std::string("{\"checksum\":") + (fit.bChecksum ? "true" : "false") +
           ",\"check_byte\":" + (fit.bCheckByte ? "true" : "false") + "}";
}

}  // namespace

int RunCheck(const std::vector<WString>& args, std::ostream& out, std::ostream& err) {
    const Arguments split = SplitArguments(args, true, false);
    if (!split.strUnknownOption.empty())
        return UsageError(err, "check does not take " + split.strUnknownOption);
    if (split.positional.size() != 1)
        return UsageError(err, "check takes one SAVE");
    const WString& path = split.positional[0];
    // Any length a save can have is read; what is not a regular file is not opened for reading.
    const SaveReading reading = ReadAndCheckSave(path, UINT64_MAX);
    if (reading.outcome == SaveReading::notAFile) {
        err << PrintableText(path) << ": " << SpecialFileText(reading.kind)
            << ", not a save file: it was not read\n";
        return kExitFailed;
    }
    if (reading.outcome != SaveReading::checked) {
        err << reading.strError << "\n";
        return kExitFailed;
    }
    const SaveCheck& check = reading.check;
    if (split.bJson) {
        out << "{\"path\":" << JsonString(Utf8FromWide(path)) << ",\"length\":" << check.dwLength
            << ",\"key\":" << check.wKey << ",\"edition\":\"" << EditionKey(check.edition)
            << "\",\"en\":" << FitJson(check.en) << ",\"tc\":" << FitJson(check.tc) << "}\n";
    } else {
        char key[8];
        std::snprintf(key, sizeof key, "0x%04X", static_cast<unsigned>(check.wKey));
        out << Utf8FromWide(path) << ": " << Verdict(check) << "\n"
            << "  length " << check.dwLength << " bytes, key " << key << "\n"
            << "  EN layer: checksum " << Matches(check.en.bChecksum) << ", check byte "
            << Matches(check.en.bCheckByte) << "\n"
            << "  TC layer: checksum " << Matches(check.tc.bChecksum) << ", check byte "
            << Matches(check.tc.bCheckByte) << "\n";
    }
    return check.edition == CheckedEdition::Unknown ? kExitFailed : kExitOk;
}

}  // namespace tessaly::cli
