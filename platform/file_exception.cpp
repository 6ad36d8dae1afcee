#include "platform/file_exception.h"

#include <utility>

namespace tessaly {

const char16_t* FileErrorTemplate(CFileException::Cause cause) {
    switch (cause) {
        case CFileException::none:
            return u"访问 %1 时没有发生错误。";
        case CFileException::fileNotFound:
            return u"没有找到 %1。";
        case CFileException::badPath:
            return u"%1 的路径无效。";
        case CFileException::tooManyOpenFiles:
            return u"打开的文件过多，无法打开 %1。";
        case CFileException::accessDenied:
            return u"拒绝访问 %1。";
        case CFileException::invalidFile:
            return u"%1 不是可用的文件。";
        case CFileException::badSeek:
            return u"在 %1 中定位时出错。";
        case CFileException::hardIO:
            return u"访问 %1 时发生硬件 I/O 错误。";
        case CFileException::sharingViolation:
            return u"%1 正被其他程序使用，无法访问。请先关闭游戏或其他程序。";
        case CFileException::lockViolation:
            return u"访问 %1 时遇到锁定冲突。";
        case CFileException::diskFull:
            return u"访问 %1 时磁盘已满。";
        case CFileException::endOfFile:
            return u"访问 %1 时意外到达文件末尾。";
        case CFileException::saveTooShort:
            return u"%1 不是有效的存档：文件不足 5 字节。";
        case CFileException::saveTooLarge:
            return u"%1 不是有效的存档：文件达到或超过 4 GiB。";
        case CFileException::outOfMemory:
            return u"内存不足，无法读入 %1。";
        case CFileException::notAFile:
            return u"%1 不是普通文件（而是文件夹、管道或设备），无法作为存档读写。";
        case CFileException::linkRefused:
            return u"%1 是符号链接，为免写到别处，不会通过它读写。";
        case CFileException::fileExists:
            return u"%1 已经存在。";
        case CFileException::genericException:
            break;
    }
    return u"访问 %1 时发生未知错误。";
}

const char* FileOperationName(CFileException::Operation operation) {
    switch (operation) {
        case CFileException::opOpen:
            return "open";
        case CFileException::opLength:
            return "length";
        case CFileException::opSeek:
            return "seek";
        case CFileException::opRead:
            return "read";
        case CFileException::opWrite:
            return "write";
        case CFileException::opClose:
            return "close";
        case CFileException::opBackup:
            return "backup";
        case CFileException::opDelete:
            return "delete";
        case CFileException::opRename:
            return "rename";
    }
    return "access";
}

CFileException::CFileException(Cause cause, Operation operation, WString strFileName,
                               int32_t lOsError)
    : m_cause(cause),
      m_operation(operation),
      m_strFileName(std::move(strFileName)),
      m_lOsError(lOsError),
      m_strWhat(Utf8FromWide(GetErrorMessage())) {}

WString CFileException::GetErrorMessage() const {
    WString text = FileErrorTemplate(m_cause);
    const WString placeholder = u"%1";
    const size_t at = text.find(placeholder);
    if (at != WString::npos)
        text.replace(at, placeholder.size(), m_strFileName);
    if (m_operation == opBackup)
        text = u"无法创建备份，目标存档未被改动。" + text;
    return text;
}

}  // namespace tessaly
