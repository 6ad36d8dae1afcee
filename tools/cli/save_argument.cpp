#include "tools/cli/save_argument.h"

#include "locate/save_pairing.h"
#include "texts/messages.h"
#include "tools/cli/commands.h"

namespace tessaly::cli {

std::optional<Edition> EditionFromName(const WString& strWord) {
    WString lower = strWord;
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return EditionNamed(Utf8FromWide(lower));
}

bool ResolveSaveArgument(const WString& arg, const SearchRoots& roots, std::ostream* pAnnounce,
                         std::ostream& err, WString* pPath) {
    const std::optional<Edition> named = EditionFromName(arg);
    if (!named) {
        *pPath = arg;
        return true;
    }
    const Edition edition = *named;
    const SaveSearch search = SearchSaves(roots);
    const std::vector<SaveLocation>& locations = search.locations;
    const EditionSaveChoice choice = ChooseEditionSave(locations, edition, pPath);
    if (choice != EditionSaveChoice::Chosen) {
        const std::string name = Utf8FromWide(arg);
        err << "tessaly-cli: "
            << Msg(choice == EditionSaveChoice::SeveralSaves ? MessageId::EditionSeveralSaves
                                                             : MessageId::EditionNoSave,
                   {EditionName(edition), name})
            << "\n";
        PrintLocatedSaves(search, err);
        return false;
    }
    if (pAnnounce)
        *pAnnounce << Msg(MessageId::ConvertPickedSave,
                          {FactsOf(edition).szLabel, Utf8FromWide(*pPath)})
                   << "\n";
    return true;
}

}  // namespace tessaly::cli
