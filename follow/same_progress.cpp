/*
 * Tells whether one edition's save, converted in memory, equals the other edition's file byte for
 * byte. Sizes are compared first, then the source is recoded in its own buffer and checked against
 * the target block by block. A file error or lack of memory answers false, as a real difference
 * does.
 */
#include "follow/same_progress.h"

#include <cstring>
#include <new>
#include <vector>

#include "convert/codec/save_codec.h"
#include "convert/file_steps/save_buffer.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/regular_file.h"

namespace tessaly {

namespace {

// Whether the file at strPath holds exactly the bytes given, read a block at a time.
bool FileHolds(const WString& strPath, const unsigned char* pBytes, uint32_t dwLength) {
    CFile file;
    SpecialFile kind = SpecialFile::none;
    if (!OpenRegularFile(file, strPath, &kind) || file.GetLength() != dwLength)
        return false;
    std::vector<unsigned char> block(256 * 1024);
    uint32_t nDone = 0;
    while (const uint32_t n = file.Read(block.data(), static_cast<uint32_t>(block.size()))) {
        // Guards memcmp if the file grew after its length was checked: with dwLength 300000, the
        // first full block leaves 37856, and a longer second read is refused.
        if (n > dwLength - nDone || std::memcmp(block.data(), pBytes + nDone, n) != 0)
            return false;
        nDone += n;
    }
    // A file cut short meanwhile ends the loop early with every byte equal so far, so the count
    // decides.
    return nDone == dwLength;
}

}  // namespace

bool HoldSameProgress(const WString& strFrom, Edition from, const WString& strTo, Edition to) {
    const std::optional<uint64_t> fromSize = QueryFileSize(strFrom);
    const std::optional<uint64_t> toSize = QueryFileSize(strTo);
    // A missing target compares unequal here, since fromSize holds a value.
    if (!fromSize || fromSize != toSize || *fromSize < kMinSaveLength)
        return false;
    try {
        SaveBuffer save = ReadWholeSave(strFrom);
        // The steps of a conversion, as the conversion commands take them.
        DecodeSave(from, save.data(), save.dwLength);
        ApplyInnerLayer(save.data(), save.dwLength);
        ApplyInnerLayer(save.data(), save.dwLength);
        EncodeSave(to, save.data(), save.dwLength);
        return FileHolds(strTo, save.data(), save.dwLength);
    } catch (const CFileException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace tessaly
