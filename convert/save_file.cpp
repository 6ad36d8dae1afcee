#include "convert/save_file.h"

#include <memory>
#include <new>

#include "platform/file.h"

namespace tessaly {

namespace {

// Extra zeroed bytes after the save's own, as every save buffer carries.
constexpr uint32_t kBufferSlack = 4096;

struct SaveBuffer {
    std::unique_ptr<unsigned char[]> pData;
    uint32_t dwLength = 0;
};

SaveBuffer ReadSave(const WString& strPath) {
    CFile file;
    file.OpenOrThrow(strPath, CFile::modeRead);
    const uint64_t length = file.GetLength();
    CheckSaveLength(strPath, length);
    SaveBuffer buffer;
    buffer.dwLength = static_cast<uint32_t>(length);
    buffer.pData.reset(
        new (std::nothrow) unsigned char[uint64_t{buffer.dwLength} + kBufferSlack]());
    if (!buffer.pData)
        throw CFileException(CFileException::outOfMemory, CFileException::opRead, strPath);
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
