#include "winui/file_error_message.h"

#include "winui/window_text.h"
#include "winui/winui_resource.h"

namespace winui {

UINT FileErrorTextId(tessaly::CFileException::Cause cause) {
    using tessaly::CFileException;
    switch (cause) {
        case CFileException::none:
            return IDS_WINUI_FILE_NONE;
        case CFileException::fileNotFound:
            return IDS_WINUI_FILE_NOT_FOUND;
        case CFileException::badPath:
            return IDS_WINUI_FILE_BAD_PATH;
        case CFileException::tooManyOpenFiles:
            return IDS_WINUI_FILE_TOO_MANY_OPEN;
        case CFileException::accessDenied:
            return IDS_WINUI_FILE_ACCESS_DENIED;
        case CFileException::invalidFile:
            return IDS_WINUI_FILE_INVALID;
        case CFileException::badSeek:
            return IDS_WINUI_FILE_BAD_SEEK;
        case CFileException::hardIO:
            return IDS_WINUI_FILE_HARD_IO;
        case CFileException::sharingViolation:
            return IDS_WINUI_FILE_SHARING;
        case CFileException::lockViolation:
            return IDS_WINUI_FILE_LOCK;
        case CFileException::diskFull:
            return IDS_WINUI_FILE_DISK_FULL;
        case CFileException::endOfFile:
            return IDS_WINUI_FILE_END_OF_FILE;
        case CFileException::outOfMemory:
            return IDS_WINUI_FILE_OUT_OF_MEMORY;
        case CFileException::notAFile:
            return IDS_WINUI_FILE_NOT_A_FILE;
        case CFileException::linkRefused:
            return IDS_WINUI_FILE_LINK_REFUSED;
        case CFileException::fileExists:
            return IDS_WINUI_FILE_EXISTS;
        case CFileException::isFolder:
            return IDS_WINUI_FILE_IS_FOLDER;
        case CFileException::readOnlyFileSystem:
            return IDS_WINUI_FILE_READ_ONLY_DISK;
        case CFileException::readOnlyFile:
            return IDS_WINUI_FILE_READ_ONLY;
        case CFileException::isDevice:
            return IDS_WINUI_FILE_DEVICE;
        case CFileException::cloudOnly:
            return IDS_WINUI_FILE_CLOUD_ONLY;
        case CFileException::newFilesTaken:
            return IDS_WINUI_FILE_NEW_FILES_TAKEN;
        case CFileException::genericException:
            break;
    }
    return IDS_WINUI_FILE_GENERIC;
}

tessaly::WString FileErrorMessage(const tessaly::CFileException& e, UINT nTextId) {
    tessaly::WString text = FormatText(LoadResourceString(nTextId), {e.m_strFileName});
    if (e.m_operation == tessaly::CFileException::opBackup)
        text = LoadResourceString(IDS_WINUI_FILE_BACKUP_FAILED) + text;
    return text;
}

}  // namespace winui
