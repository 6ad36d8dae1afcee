// Which edition a save belongs to, told by the checksum and check byte under each outer layer.
#pragma once

#include <cstdint>

#include "convert/save_codec.h"
#include "platform/wide_string.h"

namespace tessaly {

// How a save's fields fit once one edition's outer layer is removed.
struct OuterLayerFit {
    bool bChecksum = false;   // offsets 0-1 hold the checksum of the middle form
    bool bCheckByte = false;  // the last byte is the complement of the payload's 8-bit sum

    bool Whole() const { return bChecksum && bCheckByte; }
};

// The edition a save was found to hold.
enum class CheckedEdition { En, Tc, Unknown };

// What checking one save found.
struct SaveCheck {
    uint32_t dwLength = 0;
    uint16_t wKey = 0;
    OuterLayerFit en;
    OuterLayerFit tc;
    // En or Tc when that edition's layer fits whole and the other's does not; Unknown otherwise,
    // also in the (unlikely) case where both fit and the save cannot be told apart.
    CheckedEdition edition = CheckedEdition::Unknown;

    const OuterLayerFit& Fit(Edition e) const { return e == EDITION_EN ? en : tc; }
};

// "en", "tc" or "unknown": the edition's key in JSON and in the backup history's index.
const char* EditionKey(CheckedEdition edition);

// Checks a stored save of dwLength bytes (at least kMinSaveLength) held in memory; the bytes are
// not changed, each edition's layer is removed from a copy.
SaveCheck CheckSave(const unsigned char* pSave, uint32_t dwLength);

// Reads the file and checks it; raises CFileException when it cannot be read or cannot be a save
// (saveTooShort, saveTooLarge).
SaveCheck CheckSaveFile(const WString& strPath);

}  // namespace tessaly
