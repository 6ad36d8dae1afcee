#include "texts/file_error_text.h"

#include "convert/save_length_exception.h"
#include "texts/language.h"
#include "texts/messages.h"
#include "texts/text_format.h"

#ifdef _WIN32
#include <optional>

#include "platform/file_system.h"
#include "platform/path_names.h"
#include "platform/user_folders.h"
#endif

namespace tessaly::cli {

namespace {

// A sentence in each language, %1 where the file's path goes.
struct FileErrorWords {
    const char* szEnglish;
    const char* szChinese;  // Simplified
    const char* szTraditional = nullptr;

    const char* Localized() const { return InCurrentLanguage(szEnglish, szChinese, szTraditional); }
};

FileErrorWords CauseWords(CFileException::Cause cause) {
    switch (cause) {
        case CFileException::none:
            return {"No error occurred while accessing %1.", "访问 %1 时没有发生错误。",
                    "存取 %1 時沒有發生錯誤。"};
        case CFileException::fileNotFound:
            return {"%1 was not found.", "没有找到 %1。", "找不到 %1。"};
        case CFileException::badPath:
            return {"The path %1 is not valid.", "%1 的路径无效。", "%1 的路徑無效。"};
        case CFileException::tooManyOpenFiles:
            return {"Too many files are open to open %1.", "打开的文件过多，无法打开 %1。",
                    "開啟的檔案過多，無法開啟 %1。"};
        case CFileException::accessDenied:
            return {"Access to %1 was denied.", "拒绝访问 %1。", "存取 %1 遭到拒絕。"};
        case CFileException::invalidFile:
            return {"%1 is not a usable file.", "%1 不是可用的文件。", "%1 不是可用的檔案。"};
        case CFileException::badSeek:
            return {"An error occurred while seeking in %1.", "在 %1 中定位时出错。",
                    "在 %1 中搜尋位置時發生錯誤。"};
        case CFileException::hardIO:
            return {"A hardware I/O error occurred while accessing %1.",
                    "访问 %1 时发生硬件 I/O 错误。", "存取 %1 時發生硬體 I/O 錯誤。"};
        case CFileException::sharingViolation:
            return {
                "%1 is in use by another program and cannot be accessed. Close the game or "
                "the other program first.",
                "%1 正被其他程序使用，无法访问。请先关闭游戏或其他程序。",
                "%1 正被其他程式使用，無法存取。請先關閉遊戲或其他程式。"};
        case CFileException::lockViolation:
            return {"A lock conflict occurred while accessing %1.", "访问 %1 时遇到锁定冲突。",
                    "存取 %1 時發生鎖定衝突。"};
        case CFileException::diskFull:
            return {"The disk was full while accessing %1.", "访问 %1 时磁盘已满。",
                    "存取 %1 時磁碟已滿。"};
        case CFileException::endOfFile:
            return {"The end of %1 was reached unexpectedly.", "访问 %1 时意外到达文件末尾。",
                    "存取 %1 時意外到達檔案結尾。"};
        case CFileException::outOfMemory:
            return {"Not enough memory to read %1.", "内存不足，无法读入 %1。",
                    "記憶體不足，無法讀取 %1。"};
        case CFileException::notAFile:
            return {
                "%1 is not a regular file (a folder, pipe or device) and cannot be read or "
                "written as a save.",
                "%1 不是普通文件（而是文件夹、管道或设备），无法作为存档读写。",
                "%1 不是一般檔案（而是資料夾、管道或裝置），無法當作存檔讀寫。"};
        case CFileException::linkRefused:
            return {
                "%1 is a symbolic link; it is not read or written through, so that nothing "
                "elsewhere is overwritten.",
                "%1 是符号链接，为免写到别处，不会通过它读写。",
                "%1 是符號連結，為了避免寫到別處，不會透過它讀寫。"};
        case CFileException::fileExists:
            return {"%1 already exists.", "%1 已经存在。", "%1 已經存在。"};
        case CFileException::isFolder:
            return {"%1 is a folder, not a file.", "%1 是文件夹，不是文件。",
                    "%1 是資料夾，不是檔案。"};
        case CFileException::readOnlyFileSystem:
            return {"%1 is on a read-only disk or file system and cannot be written.",
                    "%1 所在的磁盘或文件系统是只读的，无法写入。",
                    "%1 所在的磁碟或檔案系統是唯讀的，無法寫入。"};
        case CFileException::readOnlyFile:
            return {
                "%1 has its Read-only attribute set and cannot be written. Right-click it → "
                "Properties, untick Read-only, then try again.",
                "%1 设置了“只读”属性，无法写入。请右键单击它 → 属性，取消勾选“只读”，"
                "然后再试一次。",
                "%1 設定了「唯讀」屬性，無法寫入。請以滑鼠右鍵按一下它 → 內容，取消勾選"
                "「唯讀」，然後再試一次。"};
        case CFileException::isDevice:
            return {
                "%1 is a name Windows keeps for a device (such as NUL, CON or COM1); in no "
                "folder is it a file. Choose another path for the save.",
                "%1 是 Windows 留给设备的名称（如 NUL、CON、COM1），在任何文件夹中都不是"
                "文件。请给存档选一个别的路径。",
                "%1 是 Windows 保留給裝置的名稱（如 NUL、CON、COM1），在任何資料夾中都不是"
                "檔案。請為存檔選擇別的路徑。"};
        case CFileException::cloudOnly:
            return {
                "%1 is kept only in the cloud, and its sync program (such as OneDrive) cannot "
                "fetch it now. Connect to the internet and let the sync program run, or "
                "right-click it and choose \"Always keep on this device\", then try again.",
                "%1 只保存在云端，同步程序（如 OneDrive）现在无法下载它。请连上网络并让同步"
                "程序运行，或右键单击它并选择“始终保留在此设备上”，然后再试一次。",
                "%1 只存放在雲端，同步程式（如 OneDrive）現在無法下載它。請連上網路並讓同步"
                "程式執行，或以滑鼠右鍵按一下它並選擇「永遠保留在此裝置上」，然後再試一次。"};
        case CFileException::newFilesTaken:
            return {
                "No new file could be made in the folder %1: each one was turned at once into "
                "a link or another file by another program (a sync or security program). "
                "Pause that program for this folder, then try again.",
                "无法在文件夹 %1 中创建新文件：每个新文件都立即被其他程序（同步或安全软件）"
                "变成了链接或别的文件。请让该程序暂停处理这个文件夹，然后再试一次。",
                "無法在資料夾 %1 中建立新檔案：每個新檔案都立即被其他程式（同步或安全軟體）"
                "變成了連結或別的檔案。請讓該程式暫停處理這個資料夾，然後再試一次。"};
        case CFileException::genericException:
            break;
    }
    return {"An unknown error occurred while accessing %1.", "访问 %1 时发生未知错误。",
            "存取 %1 時發生不明的錯誤。"};
}

FileErrorWords SaveLengthWords(CSaveLengthException::Fault fault) {
    switch (fault) {
        case CSaveLengthException::Fault::tooShort:
            return {"%1 is not a valid save: the file is shorter than 5 bytes.",
                    "%1 不是有效的存档：文件不足 5 字节。",
                    "%1 不是有效的存檔：檔案不到 5 個位元組。"};
        case CSaveLengthException::Fault::tooLarge:
            break;
    }
    return {"%1 is not a valid save: the file is 4 GiB or larger.",
            "%1 不是有效的存档：文件达到或超过 4 GiB。",
            "%1 不是有效的存檔：檔案達到或超過 4 GiB。"};
}

constexpr FileErrorWords kBackupFailed = {
    "The backup could not be made; the target save was not changed. ",
    "无法创建备份，目标存档未被改动。", "無法建立備份，目標存檔沒有變更。"};

constexpr FileErrorWords kControlledFolderAccess = {
    " On Windows this is often Controlled folder access (ransomware protection), which keeps "
    "programs it does not know from writing in the Documents folder. Allow them in Windows "
    "Security → Virus & threat protection → Ransomware protection → Manage ransomware protection "
    "→ Allow an app through Controlled folder access: add tessaly-cli.exe and Tessaly.exe, then "
    "try again.",
    "在 Windows 上，这通常是“受控制文件夹的访问”（勒索软件防护）不让它不认识的程序写入“文档”"
    "文件夹。请在 Windows 安全中心 → 病毒和威胁防护 → 勒索软件防护 → 管理勒索软件防护 → "
    "允许应用通过受控制文件夹访问 中添加 tessaly-cli.exe 和 Tessaly.exe，然后再试一次。",
    "在 Windows 上，這通常是「受控資料夾存取權」（勒索軟體防護）不讓它不認識的程式寫入「文件」"
    "資料夾。請在 Windows 安全性 → 病毒與威脅防護 → 勒索軟體防護 → 管理勒索軟體防護 → "
    "允許應用程式通過受控資料夾存取權 中加入 tessaly-cli.exe 和 Tessaly.exe，然後再試一次。"};

constexpr FileErrorWords kSyncProgram = {
    " A sync program such as OneDrive may also hold it for a moment after the game saves: let it "
    "finish syncing, then try again.",
    "OneDrive 等同步程序也可能在游戏存档后短暂占用它：请等同步完成后再试一次。",
    "OneDrive 等同步程式也可能在遊戲存檔後短暫佔用它：請等同步完成後再試一次。"};

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// Windows' names match whatever the case of their ASCII letters.
char16_t FoldCase(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameCharacter(char16_t a, char16_t b) {
    return (IsSeparator(a) && IsSeparator(b)) || FoldCase(a) == FoldCase(b);
}

// Whether strPath names something below strFolder, both full paths.
bool LiesInFolder(const WString& strPath, WString strFolder) {
    while (!strFolder.empty() && IsSeparator(strFolder.back()))
        strFolder.pop_back();
    if (strFolder.empty() || strPath.size() <= strFolder.size() + 1 ||
        !IsSeparator(strPath[strFolder.size()]))
        return false;
    for (size_t i = 0; i < strFolder.size(); ++i)
        if (!SameCharacter(strPath[i], strFolder[i]))
            return false;
    return true;
}

#ifdef _WIN32
// The path as the system takes it: one relative to the current folder made full through its
// folder, which exists where the file may not.
WString FullPath(const WString& strPath) {
    const std::optional<WString> strFolder = ResolvePath(ParentFolder(strPath));
    return strFolder ? JoinPath(*strFolder, FileNameOf(strPath)) : strPath;
}
#endif

}  // namespace

std::string WindowsFileErrorHint(CFileException::Cause cause, const WString& strPath,
                                 const WString& strDocuments) {
    if (cause == CFileException::accessDenied && LiesInFolder(strPath, strDocuments))
        return kControlledFolderAccess.Localized();
    if (cause == CFileException::sharingViolation)
        return kSyncProgram.Localized();
    return {};
}

std::string FileErrorText(const CFileException& e) {
    const auto* pLength = dynamic_cast<const CSaveLengthException*>(&e);
    const char* szTemplate =
        pLength ? SaveLengthWords(pLength->m_fault).Localized() : CauseWords(e.m_cause).Localized();
    std::string text = FillPlaceholders(szTemplate, {Utf8FromWide(e.m_strFileName)});
    if (e.m_operation == CFileException::opBackup)
        text = kBackupFailed.Localized() + text;
#ifdef _WIN32
    text += WindowsFileErrorHint(e.m_cause, FullPath(e.m_strFileName), DocumentsFolder());
#endif
    return text;
}

const char* SpecialFileWords(SpecialFile kind) {
    switch (kind) {
        case SpecialFile::folder:
            return Msg(MessageId::KindFolder);
        case SpecialFile::fifo:
            return Msg(MessageId::KindFifo);
        case SpecialFile::device:
            return Msg(MessageId::KindDevice);
        case SpecialFile::socket:
            return Msg(MessageId::KindSocket);
        case SpecialFile::none:
        case SpecialFile::other:
            break;
    }
    return Msg(MessageId::KindOther);
}

}  // namespace tessaly::cli
