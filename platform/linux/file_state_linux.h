// What the POSIX file layer's parts share: a file's state from its stat.
#pragma once

#include <sys/stat.h>

#include "platform/file_identity.h"

namespace tessaly {

FileState StateOf(const struct stat& st);

}  // namespace tessaly
