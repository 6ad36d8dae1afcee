#include "locate/launcher_file.h"

#include <new>

#include "platform/file.h"

namespace tessaly {

LauncherFile ReadLauncherFile(const WString& strPath) {
    LauncherFile result;
    try {
        CFile file;
        CFileException error(CFileException::none, CFileException::opOpen, strPath);
        if (!OpenRegularFile(file, strPath, &result.kind, &error)) {
            if (result.kind != SpecialFile::none)
                result.outcome = LauncherFile::notAFile;
            else if (error.m_cause == CFileException::fileNotFound)
                result.outcome = LauncherFile::missing;
            else
                result.error = error;
            return result;
        }
        // Read to the end, not to the length the file claims: some files (in /proc, say) claim
        // none and hold much.
        std::string text(kMaxLauncherFileSize + 1, '\0');
        size_t length = 0;
        while (length < text.size()) {
            const uint32_t got =
                file.Read(text.data() + length, static_cast<uint32_t>(text.size() - length));
            if (got == 0)
                break;
            length += got;
        }
        if (length > kMaxLauncherFileSize) {
            result.outcome = LauncherFile::tooLarge;
            return result;
        }
        text.resize(length);
        result.text = std::move(text);
        result.outcome = length == 0 ? LauncherFile::empty : LauncherFile::read;
    } catch (const CFileException& e) {
        result.error = e;
    } catch (const std::bad_alloc&) {
        result.error = CFileException(CFileException::outOfMemory, CFileException::opRead, strPath);
    }
    return result;
}

}  // namespace tessaly
