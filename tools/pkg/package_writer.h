// Builds package files: the maintainer's side of the format, which the program itself never writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wide_string.h"

namespace tessaly::pkg {

// One file to pack: its entry name, folder prefix and content.
struct PackInput {
    WString strName;
    WString strFolder;
    std::vector<unsigned char> content;
};

// The bytes of a package holding the inputs in order, each stored with dwMethod (0 or 1). Tags
// and masks come from the content, so equal inputs give equal bytes. Returns false with a
// message in *pError when an input cannot be packed (a name or folder too long, a package of
// 4 GiB or more).
bool BuildPackage(const std::vector<PackInput>& inputs, uint32_t dwMethod,
                  std::vector<unsigned char>* pPackage, std::string* pError);

}  // namespace tessaly::pkg
