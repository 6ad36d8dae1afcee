#include "texts/refusal_text.h"

#include "texts/messages.h"

namespace tessaly::cli {

std::string HolderList(const std::vector<FileHolder>& holders) {
    std::string list;
    for (const FileHolder& holder : holders) {
        if (!list.empty())
            list += Msg(MessageId::ListSeparator);
        list += Msg(MessageId::HolderProcess,
                    {Utf8FromWide(holder.strName), std::to_string(holder.nProcessId)});
    }
    return list;
}

std::string RefusalText(const SaveRefused& refusal) {
    const std::string path = Utf8FromWide(refusal.m_strPath);
    switch (refusal.m_reason) {
        case Refusal::EmptyPath:
            // The path names the field that is empty.
            return Msg(refusal.m_strPath == u"source" ? MessageId::RefusalEmptySource
                                                      : MessageId::RefusalEmptyTarget);
        case Refusal::SourceIsBackup:
            return Msg(MessageId::RefusalSourceIsBackup, {path});
        case Refusal::SourceIsTemporary:
            return Msg(MessageId::RefusalSourceIsTemporary, {path});
        case Refusal::NoTargetFolder:
            return Msg(MessageId::RefusalNoTargetFolder, {path});
        case Refusal::Busy:
            return Msg(MessageId::RefusalBusy, {path});
        case Refusal::HeldOpen:
            return Msg(MessageId::RefusalHeldOpen, {path, HolderList(refusal.m_holders)});
        case Refusal::TargetInHistory:
            return Msg(MessageId::RefusalTargetInHistory, {path});
        case Refusal::TargetChanged:
            return Msg(MessageId::RefusalTargetChanged, {path});
        case Refusal::NothingToRestore:
            return Msg(MessageId::RestoreNothingToUndo, {path, path + ".bak"});
        case Refusal::DamagedKeptSave:
            return Msg(MessageId::RestoreDamagedKeptSave, {path});
        case Refusal::NotASaveOfTarget:
            return Msg(MessageId::RestoreNotWholeSave, {path});
    }
    return Msg(MessageId::RefusalOther);
}

}  // namespace tessaly::cli
