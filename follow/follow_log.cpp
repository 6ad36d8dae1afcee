#include "follow/follow_log.h"

#include "platform/file.h"
#include "platform/file_system.h"

namespace tessaly {

const char16_t kFollowLogName[] = u"follow.log";
const char16_t kFollowLogOldName[] = u"follow.log.old";

namespace {

// Opens the log at its end: the existing file, or a new one.
void OpenForAppending(CFile& file, const WString& strPath) {
    if (!file.Open(strPath, CFile::modeWrite | CFile::modeNoFollow))
        file.OpenOrThrow(strPath, CFile::modeWrite | CFile::modeCreateNew | CFile::modeNoFollow);
    file.Seek(0, CFile::end);
}

}  // namespace

bool AppendFollowLog(const WString& strStateFolder, const std::string& line) {
    if (strStateFolder.empty())
        return false;
    const WString path = strStateFolder + u"/" + kFollowLogName;
    try {
        MakeFolders(strStateFolder, CFileException::opWrite);
        const std::optional<uint64_t> size = QueryFileSize(path);
        if (size && *size >= kFollowLogLimit)
            ReplaceFileWith(path, strStateFolder + u"/" + kFollowLogOldName);
        CFile file;
        OpenForAppending(file, path);
        const std::string text = line + "\n";
        file.Write(text.data(), static_cast<uint32_t>(text.size()));
        file.Close();
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

}  // namespace tessaly
