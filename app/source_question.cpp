#include "app/source_question.h"

#include <optional>

#include "app/window_texts.h"
#include "res/resource.h"
#include "winui/message_box.h"
#include "winui/window_text.h"

namespace {

using tessaly::WString;
using winui::FormatText;
using winui::LoadResourceString;

// The string of each refusal; %1 is the path it names.
UINT RefusalTextId(const tessaly::SaveRefused& refusal) {
    switch (refusal.m_reason) {
        case tessaly::Refusal::EmptyPath:
            return refusal.m_strPath == u"source" ? IDS_REFUSED_EMPTY_SOURCE
                                                  : IDS_REFUSED_EMPTY_TARGET;
        case tessaly::Refusal::SourceIsBackup:
            return IDS_REFUSED_SOURCE_IS_BACKUP;
        case tessaly::Refusal::SourceIsTemporary:
            return IDS_REFUSED_SOURCE_IS_TEMPORARY;
        case tessaly::Refusal::NoTargetFolder:
            return IDS_REFUSED_NO_TARGET_FOLDER;
        case tessaly::Refusal::Busy:
            return IDS_REFUSED_BUSY;
        case tessaly::Refusal::HeldOpen:
            return IDS_REFUSED_HELD_OPEN;
        case tessaly::Refusal::TargetInHistory:
            return IDS_REFUSED_TARGET_IN_HISTORY;
        case tessaly::Refusal::TargetChanged:
            return IDS_REFUSED_TARGET_CHANGED;
        case tessaly::Refusal::NothingToRestore:
            return IDS_RESTORE_NOTHING;
        case tessaly::Refusal::DamagedKeptSave:
            return IDS_RESTORE_DAMAGED;
        case tessaly::Refusal::NotASaveOfTarget:
            return IDS_RESTORE_NOT_WHOLE;
    }
    return IDS_NOTHING_CHANGED;
}

}  // namespace

bool AskToConvertDoubtfulSource(const WString& strSource, const tessaly::SaveCheck& check,
                                tessaly::ConversionDirection direction) {
    // Asked only when the source is not a whole save of its edition: an edition found is another.
    const tessaly::Edition source = tessaly::SourceEdition(direction);
    const std::optional<tessaly::Edition> other = tessaly::KnownEdition(check.edition);
    const WString text = other ? FormatText(LoadResourceString(IDS_SOURCE_OTHER_EDITION),
                                            {strSource, EditionLabel(*other), EditionLabel(source)})
                               : FormatText(LoadResourceString(IDS_SOURCE_NOT_WHOLE),
                                            {strSource, EditionLabel(source)});
    return winui::AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

WString RefusalMessage(const tessaly::SaveRefused& refusal) {
    return FormatText(LoadResourceString(RefusalTextId(refusal)), {refusal.m_strPath}) +
           LoadResourceString(IDS_NOTHING_CHANGED);
}
