// Saves built with the codec and folders of files, for the player commands' tests.
#pragma once

#include <cstdint>
#include <string>

#include "convert/codec/save_codec.h"
#include "convert/history/backup_history.h"
#include "tests/test_support.h"

namespace tessaly::test {

// A stored save of the edition: a consistent middle form (payload from the seed, its check byte)
// encoded with EncodeSaveEn or EncodeSaveTc, which writes the checksum.
Bytes MakeSave(Edition edition, uint32_t length, uint16_t key, unsigned char seed);

// Writes bytes to a file, creating the folders above it.
void PutFile(const fs::path& path, const Bytes& bytes);

// Keeps the bytes in the history as the content that strCommand replaced at strTarget.
KeptSave KeepBytes(CBackupHistory& history, const WString& strTarget, const Bytes& bytes,
                   const WString& strCommand);

// The name the backup history gives its copy of the content: the content's SHA-256 in hexadecimal,
// then the suffix.
std::string KeptFileName(const Bytes& content, const char* szSuffix = ".sav");

// The file's bytes, or "absent" when there is nothing and "folder" for a folder: lets a test
// compare where every save went in one expectation.
std::string Content(const fs::path& path);

}  // namespace tessaly::test
