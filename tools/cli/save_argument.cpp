#include "tools/cli/save_argument.h"

#include "tools/cli/commands.h"
#include "tools/cli/messages.h"

namespace tessaly::cli {

bool EditionFromName(const WString& strWord, Edition* pEdition) {
    if (strWord.size() != 2)
        return false;
    WString lower = strWord;
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    if (lower != u"en" && lower != u"tc")
        return false;
    *pEdition = lower == u"en" ? EDITION_EN : EDITION_TC;
    return true;
}

bool ResolveSaveArgument(const WString& arg, const SearchRoots& roots, std::ostream* pAnnounce,
                         std::ostream& err, WString* pPath) {
    Edition edition = EDITION_EN;
    if (!EditionFromName(arg, &edition)) {
        *pPath = arg;
        return true;
    }
    const std::vector<SaveLocation> locations = LocateSaves(roots);
    const EditionSaveChoice choice = ChooseEditionSave(locations, edition, pPath);
    if (choice != EditionSaveChoice::Chosen) {
        const std::string name = Utf8FromWide(arg);
        err << "tessaly-cli: "
            << Msg(choice == EditionSaveChoice::SeveralSaves ? MessageId::EditionSeveralSaves
                                                             : MessageId::EditionNoSave,
                   {EditionName(edition), name})
            << "\n";
        PrintLocatedSaves(locations, err);
        return false;
    }
    if (pAnnounce)
        *pAnnounce << Msg(MessageId::ConvertPickedSave,
                          {edition == EDITION_EN ? "EN" : "TC", Utf8FromWide(*pPath)})
                   << "\n";
    return true;
}

}  // namespace tessaly::cli
