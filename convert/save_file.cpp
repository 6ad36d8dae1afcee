#include "convert/save_file.h"

#include <cstring>
#include <memory>

#include "platform/file.h"
#include "platform/large_block.h"

namespace tessaly {

namespace {

// Extra zeroed bytes after the save's own, as every save buffer carries.
constexpr uint32_t kBufferSlack = 4096;

// Releases a save buffer's memory.
struct LargeBlockDeleter {
    void operator()(unsigned char* p) const noexcept { FreeLargeBlock(p); }
};

struct SaveBuffer {
    std::unique_ptr<unsigned char[], LargeBlockDeleter> pData;
    uint32_t dwLength = 0;
};

// The file is read into the buffer straight away and only the slack after it is zeroed: every
// byte is written once before the codec sees it.
SaveBuffer ReadSave(const WString& strPath) {
    CFile file;
    file.OpenOrThrow(strPath, CFile::modeRead);
    const uint64_t length = file.GetLength();
    CheckSaveLength(strPath, length);
    SaveBuffer buffer;
    buffer.dwLength = static_cast<uint32_t>(length);
    buffer.pData.reset(static_cast<unsigned char*>(
        AllocateLargeBlock(static_cast<size_t>(uint64_t{buffer.dwLength} + kBufferSlack))));
    if (!buffer.pData)
        throw CFileException(CFileException::outOfMemory, CFileException::opRead, strPath);
    std::memset(buffer.pData.get() + buffer.dwLength, 0, kBufferSlack);
    if (file.Read(buffer.pData.get(), buffer.dwLength) != buffer.dwLength)
        throw CFileException(CFileException::endOfFile, CFileException::opRead, strPath);
    file.Close();
    return buffer;
}

void WriteSave(const WString& strPath, const SaveBuffer& buffer) {
    CFile file;
    file.OpenOrThrow(strPath, CFile::modeWrite | CFile::modeCreate);
    file.Write(buffer.pData.get(), buffer.dwLength);
    file.Close();
}

}  // namespace

void CheckSaveLength(const WString& strPath, uint64_t nLength) {
    if (nLength < kMinSaveLength)
        throw CFileException(CFileException::saveTooShort, CFileException::opLength, strPath);
    if (nLength > UINT32_MAX)
        throw CFileException(CFileException::saveTooLarge, CFileException::opLength, strPath);
}

int DecodeSaveFile(WString strSource, WString strDestination, Edition edition) {
    SaveBuffer buffer = ReadSave(strSource);
    DecodeSave(edition, buffer.pData.get(), buffer.dwLength);
    ApplyInnerLayer(buffer.pData.get(), buffer.dwLength);
    WriteSave(strDestination, buffer);
    return 1;
}

int EncodeSaveFile(WString strSource, WString strDestination, Edition edition) {
    SaveBuffer buffer = ReadSave(strSource);
    ApplyInnerLayer(buffer.pData.get(), buffer.dwLength);
    EncodeSave(edition, buffer.pData.get(), buffer.dwLength);
    WriteSave(strDestination, buffer);
    return 1;
}

}  // namespace tessaly
