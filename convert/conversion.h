// A whole conversion of one edition's save over the other's, with backup and temporary file.
#pragma once

#include "convert/save_codec.h"
#include "platform/wide_string.h"

namespace tessaly {

enum class ConversionDirection {
    EnToTc,  // the English save is the source, the Traditional Chinese save the target
    TcToEn,
};

// Shown when a conversion has ended well.
extern const char16_t kCompletionMessage[];

// Suffixes appended to the whole target path.
extern const char16_t kBackupSuffix[];     // ".bak"
extern const char16_t kTemporarySuffix[];  // ".qordata"

Edition SourceEdition(ConversionDirection direction);
Edition TargetEdition(ConversionDirection direction);

// Backs up the target (when it exists), decodes the source into the temporary file beside the
// target, encodes that over the target and deletes it. Returns 1; raises CFileException and
// then runs no later step.
int ConvertSave(const WString& strSource, const WString& strTarget, ConversionDirection direction);

}  // namespace tessaly
