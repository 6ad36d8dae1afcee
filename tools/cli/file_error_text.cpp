/*
 * Words file errors and unusual file kinds for the console, following the current language.
 * FileErrorText either passes on the exception's own message or picks an English template by cause
 * and puts the path into it. SpecialFileWords instead takes its words from the message table,
 * where Msg looks them up. Nothing is stored between calls.
 */
#include "tools/cli/file_error_text.h"

#include "tools/cli/language.h"
#include "tools/cli/messages.h"
#include "tools/cli/text_format.h"

namespace tessaly::cli {

// Each template holds %1 exactly once, and its place in the sentence varies, so callers must fill
// it rather than append the path. The results are string literals and stay valid for the whole
// run.
const char* EnglishFileErrorTemplate(CFileException::Cause cause) {
    switch (cause) {
        case CFileException::none:
            return "No error occurred while accessing %1.";
        case CFileException::fileNotFound:
            return "%1 was not found.";
        case CFileException::badPath:
            return "The path %1 is not valid.";
        case CFileException::tooManyOpenFiles:
            return "Too many files are open to open %1.";
        case CFileException::accessDenied:
            return "Access to %1 was denied.";
        case CFileException::invalidFile:
            return "%1 is not a usable file.";
        case CFileException::badSeek:
            return "An error occurred while seeking in %1.";
        case CFileException::hardIO:
            return "A hardware I/O error occurred while accessing %1.";
        case CFileException::sharingViolation:
            return "%1 is in use by another program and cannot be accessed. Close the game or the "
                   "other program first.";
        case CFileException::lockViolation:
            return "A lock conflict occurred while accessing %1.";
        case CFileException::diskFull:
            return "The disk was full while accessing %1.";
        case CFileException::endOfFile:
            return "The end of %1 was reached unexpectedly.";
        case CFileException::saveTooShort:
            return "%1 is not a valid save: the file is shorter than 5 bytes.";
        case CFileException::saveTooLarge:
            return "%1 is not a valid save: the file is 4 GiB or larger.";
        case CFileException::outOfMemory:
            return "Not enough memory to read %1.";
        case CFileException::notAFile:
            return "%1 is not a regular file (a folder, pipe or device) and cannot be read or "
                   "written as a save.";
        case CFileException::linkRefused:
            return "%1 is a symbolic link; it is not read or written through, so that nothing "
                   "elsewhere is overwritten.";
        case CFileException::fileExists:
            return "%1 already exists.";
        // Shares the final return with any value outside the enumeration. Without a default label,
        // a compiler can warn when a new cause has no case here.
        case CFileException::genericException:
            break;
    }
    return "An unknown error occurred while accessing %1.";
}

std::string FileErrorText(const CFileException& e) {
    // Returns before the templates and the backup sentence below, so those shape the English text
    // only.
    if (CurrentLanguage() == Language::Chinese)
        return ConsoleText(e.GetErrorMessage());
    // For accessDenied on C:\a.sav this gives "Access to C:\a.sav was denied."
    std::string text =
        FillPlaceholders(EnglishFileErrorTemplate(e.m_cause), {Utf8FromWide(e.m_strFileName)});
    // The cause alone would read as if the save itself had failed. The operation shows that the
    // backup step did, so the player first learns that the target is unchanged, then why.
    if (e.m_operation == CFileException::opBackup)
        text = "The backup could not be made; the target save was not changed. " + text;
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
        // Both values end in the general wording, so a caller gets usable words even when no
        // special kind was recognised.
        case SpecialFile::none:
        case SpecialFile::other:
            break;
    }
    return Msg(MessageId::KindOther);
}

}  // namespace tessaly::cli
