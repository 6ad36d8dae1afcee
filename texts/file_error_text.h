// The text of a file error on the command line, in the player's language.
#pragma once

#include <string>

#include "platform/file_exception.h"
#include "platform/regular_file.h"

namespace tessaly::cli {

// The error as the console shows it (UTF-8), in the current language: the cause's sentence (or,
// for a file that cannot be a save by its length, that reason) naming the file, after a note
// that the target was left alone when the backup failed.
std::string FileErrorText(const CFileException& e);

// The likely cause of a file error that a feature of Windows often brings, and what to do, in the
// player's language, to follow the error's sentence: for access denied to a file inside the
// documents folder (strDocuments; empty when there is none), Controlled folder access; for a
// sharing violation, a sync program such as OneDrive. Empty for any other error or place.
// FileErrorText adds it on Windows only.
std::string WindowsFileErrorHint(CFileException::Cause cause, const WString& strPath,
                                 const WString& strDocuments);

// What stands at a path instead of a save file ("a folder", "文件夹"...), in the player's
// language.
const char* SpecialFileWords(SpecialFile kind);

}  // namespace tessaly::cli
