/*
 * Builds saves whose bytes follow entirely from the arguments, and puts content into files or a
 * backup history, so that tests can compute what they expect.
 */
#include "tests/save_fixtures.h"

#include "convert/history/sha256.h"
#include "platform/file.h"

namespace tessaly::test {

// Needs a length of at least 5: at 5 the payload is empty and the check byte, 0xFF, sits at offset
// 4, just after the key.
Bytes MakeSave(Edition edition, uint32_t length, uint16_t key, unsigned char seed) {
    Bytes save(length + kBufferSlack);
    save[2] = static_cast<unsigned char>(key);
    save[3] = static_cast<unsigned char>(key >> 8);
    unsigned char sum = 0;
    for (uint32_t i = 4; i + 1 < length; ++i) {
        // Wraps modulo 256: seed 1 gives 149 at offset 4 and 4 at offset 7.
        save[i] = static_cast<unsigned char>(seed + i * 37);
        sum = static_cast<unsigned char>(sum + save[i]);
    }
    save[length - 1] = static_cast<unsigned char>(~sum);
    (edition == EDITION_EN ? EncodeSaveEn : EncodeSaveTc)(save.data(), length);
    save.resize(length);
    return save;
}

std::string KeptFileName(const Bytes& content, const char* szSuffix) {
    Sha256 hash;
    hash.Update(content.data(), content.size());
    return DigestHex(hash.Finish()) + szSuffix;
}

void PutFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    WriteFileBytes(path, bytes);
}

KeptSave KeepBytes(CBackupHistory& history, const WString& strTarget, const Bytes& bytes,
                   const WString& strCommand) {
    // Declared before the file, so the folder outlives the open handle that KeepFile reads.
    const TempDir scratch;
    PutFile(scratch / "kept", bytes);
    CFile file;
    file.OpenOrThrow(Wide(scratch / "kept"), CFile::modeRead);
    return history.KeepFile(strTarget, file, strCommand);
}

std::string Content(const fs::path& path) {
    if (!fs::exists(path))
        return "absent";
    if (fs::is_directory(path))
        return "folder";
    // An empty file gives an empty string, distinct from "absent".
    const Bytes bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace tessaly::test
