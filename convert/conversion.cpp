#include "convert/conversion.h"

#include "convert/save_file.h"
#include "platform/file_system.h"

namespace tessaly {

const char16_t kCompletionMessage[] = u"转换完成！\r\n请立即进游戏尝试读取，如有问题请立即还原！";
const char16_t kBackupSuffix[] = u".bak";
const char16_t kTemporarySuffix[] = u".qordata";

Edition SourceEdition(ConversionDirection direction) {
    return direction == ConversionDirection::EnToTc ? EDITION_EN : EDITION_TC;
}

Edition TargetEdition(ConversionDirection direction) {
    return direction == ConversionDirection::EnToTc ? EDITION_TC : EDITION_EN;
}

int ConvertSave(const WString& strSource, const WString& strTarget, ConversionDirection direction) {
    // A source that cannot be a save is refused before the target or its backup is touched;
    // one that cannot be looked at is left to the decode step, which names the real cause.
    uint64_t sourceLength = 0;
    if (QueryFileSize(strSource, &sourceLength))
        CheckSaveLength(strSource, sourceLength);

    const WString strBackup = strTarget + kBackupSuffix;
    const WString strTemporary = strTarget + kTemporarySuffix;
    if (PathExists(strTarget))
        CopyFileReplacing(strTarget, strBackup);
    DecodeSaveFile(strSource, strTemporary, SourceEdition(direction));
    EncodeSaveFile(strTemporary, strTarget, TargetEdition(direction));
    RemoveFile(strTemporary);
    return 1;
}

}  // namespace tessaly
