// tessaly-pkg's words for a file error: what went wrong with the file, in English.
#pragma once

#include <string>

#include "platform/file_exception.h"

namespace tessaly::pkg {

// What went wrong, without the file's name ("not found (open)", "access denied (write, system
// error 13)"); the caller puts the name in front.
std::string FileErrorWords(const CFileException& e);

}  // namespace tessaly::pkg
