// The two file steps: a whole save read from disk, passed through the codec, written out.
#pragma once

#include "convert/codec/save_codec.h"
#include "platform/wide_string.h"

namespace tessaly {

// Reads a stored save, removes the edition's outer layer and the inner layer, writes the plain
// form to strDestination. Returns 1; raises CFileException on any failure.
int DecodeSaveFile(WString strSource, WString strDestination, Edition edition);

// Reads a plain form, applies the inner layer and the edition's outer layer with a fresh
// checksum, writes the stored save to strDestination. Returns 1; raises CFileException.
int EncodeSaveFile(WString strSource, WString strDestination, Edition edition);

}  // namespace tessaly
