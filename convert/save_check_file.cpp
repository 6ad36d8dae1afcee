// The check of a save on disk, read a block at a time: the part of the check that needs the file
// layer, which the browser's build leaves out.
#include "convert/file_steps/save_buffer.h"
#include "convert/save_check.h"
#include "convert/save_length_exception.h"
#include "platform/file.h"

namespace tessaly {

SaveCheck CheckSaveFile(CFile& file) {
    file.Seek(0, CFile::begin);
    const uint64_t length = file.GetLength();
    CheckSaveLength(file.GetFilePath(), length);
    CSaveCheckStream check(static_cast<uint32_t>(length));
    ReadBlocks(file, length, [&check](const unsigned char* pBlock, uint32_t nBlock) {
        check.Take(pBlock, nBlock);
    });
    return check.Result();
}

SaveCheck CheckSaveFile(const WString& strPath) {
    CFile file;
    file.OpenOrThrow(strPath, CFile::modeRead);
    const SaveCheck check = CheckSaveFile(file);
    file.Close();
    return check;
}

}  // namespace tessaly
