#include "convert/save_file.h"

#include "convert/file_steps/save_buffer.h"
#include "platform/file.h"

namespace tessaly {

namespace {

void WriteSave(const WString& strPath, const SaveBuffer& buffer) {
    CFile file;
    file.OpenOrThrow(strPath, CFile::modeWrite | CFile::modeCreate);
    file.Write(buffer.data(), buffer.dwLength);
    file.Close();
}

}  // namespace

int DecodeSaveFile(WString strSource, WString strDestination, Edition edition) {
    SaveBuffer buffer = ReadWholeSave(strSource);
    DecodeSave(edition, buffer.data(), buffer.dwLength);
    ApplyInnerLayer(buffer.data(), buffer.dwLength);
    WriteSave(strDestination, buffer);
    return 1;
}

int EncodeSaveFile(WString strSource, WString strDestination, Edition edition) {
    SaveBuffer buffer = ReadWholeSave(strSource);
    ApplyInnerLayer(buffer.data(), buffer.dwLength);
    EncodeSave(edition, buffer.data(), buffer.dwLength);
    WriteSave(strDestination, buffer);
    return 1;
}

}  // namespace tessaly
