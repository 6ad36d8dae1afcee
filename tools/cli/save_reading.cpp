#include "tools/cli/save_reading.h"

#include <new>

#include "platform/file.h"
#include "texts/file_error_text.h"

namespace tessaly::cli {

SaveReading ReadAndCheckSave(const WString& strPath, uint64_t nMaxLength) {
    SaveReading reading;
    try {
        CFile file;
        CFileException error(CFileException::none, CFileException::opOpen, strPath);
        if (!OpenRegularFile(file, strPath, &reading.kind, &error)) {
            if (reading.kind != SpecialFile::none) {
                reading.outcome = SaveReading::notAFile;
                return reading;
            }
            throw error;
        }
        reading.nLength = file.GetLength();
        if (reading.nLength > nMaxLength) {
            reading.outcome = SaveReading::tooLarge;
            return reading;
        }
        reading.check = CheckSaveFile(file);
        file.Close();
        reading.outcome = SaveReading::checked;
    } catch (const CFileException& e) {
        reading.strError = FileErrorText(e);
    } catch (const std::bad_alloc&) {
        reading.strError = FileErrorText(
            CFileException(CFileException::outOfMemory, CFileException::opRead, strPath));
    }
    return reading;
}

}  // namespace tessaly::cli
