// How the window says a file error: the string table's text for its cause, naming the file.
#pragma once

#include <windows.h>

#include "platform/file_exception.h"
#include "platform/wide_string.h"

namespace winui {

// The string resource (IDS_WINUI_FILE_...) of a cause's sentence, %1 where the path goes.
UINT FileErrorTextId(tessaly::CFileException::Cause cause);

// The message of a file error: string resource nTextId with the file's path in place of %1, after
// the note that the target was left alone when the backup failed.
tessaly::WString FileErrorMessage(const tessaly::CFileException& e, UINT nTextId);

}  // namespace winui
