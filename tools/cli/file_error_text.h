// The text of a file error on the command line, in the player's language.
#pragma once

#include <string>

#include "platform/file_exception.h"
#include "platform/regular_file.h"

namespace tessaly::cli {

// The cause's English sentence, with %1 where the file's path goes.
const char* EnglishFileErrorTemplate(CFileException::Cause cause);

// The error as the console shows it (UTF-8, LF line ends): in Chinese the window's own text, in
// English the same sentence from the English templates.
std::string FileErrorText(const CFileException& e);

// What stands at a path instead of a save file ("a folder", "文件夹"...), in the player's
// language.
const char* SpecialFileWords(SpecialFile kind);

}  // namespace tessaly::cli
