// Tessaly's words for file errors: the framework's sentence for each cause, and the window's own
// for a file that cannot be a save by its length.
#pragma once

#include <windows.h>

#include "platform/file_exception.h"

// The string resource that says the file error, %1 where the path goes.
UINT WindowFileErrorTextId(const tessaly::CFileException& e);
