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

// What stands at a path instead of a save file ("a folder", "文件夹"...), in the player's
// language.
const char* SpecialFileWords(SpecialFile kind);

}  // namespace tessaly::cli
