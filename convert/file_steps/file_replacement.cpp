#include "convert/file_steps/file_replacement.h"

#include <chrono>
#include <optional>
#include <random>
#include <vector>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace tessaly {

namespace {

// Hexadecimal digits in a fresh name: 16.7 million names, tried again when taken.
constexpr int kFreshDigits = 6;
// Fresh names tried before giving up: a name taken by chance is tried again, but a folder where
// every new file turns at once into something else (a link, another file) must end the run.
constexpr int kFreshNameTries = 16;
constexpr char16_t kFreshMark[] = u".~";
// The fresh names of earlier versions: ".", eight digits, ".new".
constexpr int kEarlierDigits = 8;
constexpr char16_t kEarlierSuffix[] = u".new";

bool IsHexDigits(const WString& strText, size_t nAt, size_t nCount) {
    if (strText.size() < nAt + nCount)
        return false;
    for (size_t i = nAt; i < nAt + nCount; ++i) {
        const char16_t c = strText[i];
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// True when strName is a fresh name that a run made beside the file named strBase.
bool IsFreshNameOf(const WString& strName, const WString& strBase) {
    if (strName.compare(0, strBase.size(), strBase) != 0)
        return false;
    const WString rest = strName.substr(strBase.size());
    const WString mark = kFreshMark;
    if (rest.size() == mark.size() + kFreshDigits && rest.compare(0, mark.size(), mark) == 0)
        return IsHexDigits(rest, mark.size(), kFreshDigits);
    const WString suffix = kEarlierSuffix;
    return rest.size() == 1 + kEarlierDigits + suffix.size() && rest[0] == u'.' &&
           IsHexDigits(rest, 1, kEarlierDigits) &&
           rest.compare(1 + kEarlierDigits, suffix.size(), suffix) == 0;
}

// A fresh file unchanged this long is taken for a leftover where no lock tells: a run changes its
// fresh file (writes, flushes, gives it an owner and a time), then puts it in place within seconds
// (its longest wait, the history's lock, is 10 s), and a quarter of an hour is far beyond that
// even on the slowest card.
constexpr int64_t kLeftoverSeconds = 15 * 60;

// True when the open file was last changed long enough ago to be no run's under way. Judged by
// the time of its last change, which no run can set back: the time a run gives its copy of a save
// (that save's own, perhaps years ago) says nothing of when the copy was made. Where the system
// does not tell that time, the file may be a live run's, and it stays.
bool LongUnchanged(const CFile& file) {
    const std::optional<FileStamp> stamp = QueryFileStamp(file);
    const int64_t nNow = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    return stamp && stamp->nChangedSeconds != 0 && nNow - stamp->nChangedSeconds > kLeftoverSeconds;
}

// Removes one stray fresh file unless a run under way holds it open (where the file system keeps
// no locks: unless it was changed lately). It is removed while it is held, so that a run which
// has just created it (and not yet taken hold of it) finds it gone once it does; Windows removes
// no file that is open without delete sharing, and there no run can open a fresh file that
// another has open, so it is closed first there.
void RemoveUnheld(const WString& strPath) {
    CFile stray;
    if (!stray.Open(strPath, CFile::modeWrite | CFile::modeNoFollow))
        return;
    switch (stray.TryHoldAlone()) {
        case CFile::Hold::Held:
            break;
        case CFile::Hold::Busy:
            return;
        case CFile::Hold::Unguarded:
            if (!LongUnchanged(stray))
                return;
            break;
    }
    if (RemoveFile(strPath))
        return;
    stray.Abort();
    RemoveFile(strPath);
}

// Hexadecimal digits that differ from run to run and between processes. One generator a
// thread: a conversion makes its fresh files on several threads at once.
WString RandomPart() {
    thread_local std::mt19937 generator = [] {
        std::random_device device;
        const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        std::seed_seq seed{device(), device(), static_cast<unsigned>(now),
                           static_cast<unsigned>(now >> 32)};
        return std::mt19937(seed);
    }();
    const auto value = static_cast<uint32_t>(generator());
    WString text;
    for (int shift = 4 * (kFreshDigits - 1); shift >= 0; shift -= 4)
        text += u"0123456789abcdef"[(value >> shift) & 15];
    return text;
}

}  // namespace

WString FreshNameBeside(const WString& strPath) {
    WString name;
    for (int i = 0; i < kFreshNameTries; ++i) {
        name = strPath + kFreshMark + RandomPart();
        if (QueryPathKind(name) == PathKind::Missing)
            break;
    }
    // Every name taken: the creation of the last one fails, naming the cause.
    return name;
}

CFreshFile::CFreshFile(const WString& strBeside, const WString& strFor)
    : m_strFor(strFor.empty() ? strBeside : strFor) {
    for (int i = 0;; ++i) {
        m_strPath = FreshNameBeside(strBeside);
        // Named for removal before it exists: an interruption between its creation and a later
        // registration would leave it behind.
        m_removedOnInterruption.Register(m_strPath);
        CFileException error(CFileException::none, CFileException::opOpen, m_strPath);
        if (m_file.Open(m_strPath, CFile::modeWrite | CFile::modeCreateNew | CFile::modeNoFollow,
                        &error)) {
            m_removedOnInterruption.Created();
            // Between its creation and its hold, another run's sweep may have taken the file for
            // a stray and removed it (it holds it while it does): the file is the run's own only
            // when it is held (or nothing can be, and no sweep removes it either) and still has
            // its name.
            if (m_file.TryHoldAlone() != CFile::Hold::Busy &&
                QueryPathKind(m_strPath) == PathKind::File &&
                QueryFileIdentity(m_strPath) == m_file.GetIdentity()) {
                // Its own from here on: a run killed from now on leaves nothing of it (Windows).
                m_file.RemoveOnClose();
                return;
            }
            // What this try made goes: by its handle where the system can (Windows), else by its
            // name while that still leads to it (a link or another file there is not its own).
            m_file.RemoveOnClose();
            const bool bStillOwn = QueryPathKind(m_strPath) == PathKind::File &&
                                   QueryFileIdentity(m_strPath) == m_file.GetIdentity();
            m_file.Abort();
            if (bStillOwn)
                RemoveFile(m_strPath);
            m_removedOnInterruption.Unregister();
            if (i + 1 >= kFreshNameTries)
                throw CFileException(CFileException::newFilesTaken, CFileException::opOpen,
                                     ParentFolder(m_strPath));
            continue;
        }
        m_removedOnInterruption.Unregister();
        if (error.m_cause != CFileException::fileExists &&
            error.m_cause != CFileException::linkRefused)
            ThrowForWhatItIsMadeFor(error);
        // Another process took the name in the meantime, or turned the new file into a link at
        // once (which the opening removed again): another name, a few times.
        if (i + 1 >= kFreshNameTries)
            throw CFileException(CFileException::newFilesTaken, CFileException::opOpen,
                                 ParentFolder(m_strPath), error.m_lOsError);
    }
}

CFreshFile::~CFreshFile() {
    m_file.Abort();
    // What was written under this name goes; nothing else had the name.
    if (!m_bPlaced)
        RemoveFile(m_strPath);
}

void CFreshFile::ThrowForWhatItIsMadeFor(const CFileException& e) const {
    // The file's own faults are plain file errors; only the name changes.
    CFileException named(e);
    if (named.m_strFileName == m_strPath)
        named.m_strFileName = m_strFor;
    throw named;
}

void CFreshFile::Reserve(uint64_t nLength) {
    try {
        m_file.Reserve(nLength);
    } catch (const CFileException& e) {
        ThrowForWhatItIsMadeFor(e);
    }
}

void CFreshFile::Write(const unsigned char* pData, uint32_t nCount) {
    try {
        m_file.Write(pData, nCount);
    } catch (const CFileException& e) {
        ThrowForWhatItIsMadeFor(e);
    }
}

bool CFreshFile::CopyOwnership(const FileStamp& replaced) {
    return GiveOwnership(m_file, replaced);
}

void CFreshFile::FlushToDisk() {
    // After the last write, which would set the time anew; a time that cannot be set is no
    // reason to fail.
    if (m_modifiedTime)
        GiveModifiedTime(m_file, *m_modifiedTime);
    try {
        m_file.Flush();
    } catch (const CFileException& e) {
        ThrowForWhatItIsMadeFor(e);
    }
}

void CFreshFile::PutInPlaceOf(const WString& strPath) {
    // Held until now, so that no sweep takes it for a stray while it waits (for the history's
    // lock); renamed by its handle where the system allows, which keeps it removed on close until
    // it has its place.
    try {
        m_file.CloseInPlaceOf(strPath);
    } catch (const CFileException& e) {
        ThrowForWhatItIsMadeFor(e);
    }
    m_bPlaced = true;
    m_removedOnInterruption.Unregister();
}

bool CFreshFile::Discard() {
    m_file.Abort();
    m_bPlaced = true;  // nothing more for the destructor to do
    m_removedOnInterruption.Unregister();
    return RemoveFile(m_strPath) || QueryPathKind(m_strPath) == PathKind::Missing;
}

WString FollowSaveLink(const WString& strNamed) {
    // "save.dat." and "save.dat" are one file on Windows: every name beside it comes from one.
    const WString strPath = SystemPathName(strNamed);
    if (QueryPathKind(strPath) != PathKind::Link)
        return strPath;
    if (const std::optional<WString> file = ResolvePath(strPath))
        return *file;
    // A link to a file not made yet (a save on a card the game has not written): the save is
    // made where the link leads, and the link stays. Links to links are read to their end.
    constexpr int kMostLinks = 40;
    WString at = strPath;
    for (int i = 0; i < kMostLinks && QueryPathKind(at) == PathKind::Link; ++i) {
        const std::optional<WString> to = ReadLinkTarget(at);
        if (!to || to->empty())
            return strPath;
        at = IsAbsolutePath(*to) ? *to : JoinPath(ParentFolder(at), *to);
    }
    if (QueryPathKind(at) != PathKind::Missing)
        return strPath;
    const std::optional<WString> folder = ResolvePath(ParentFolder(at));
    return folder ? JoinPath(*folder, FileNameOf(at)) : at;
}

CFileLock::Result LockSave(CFileLock& lock, const WString& strSave, const WString& strLockPath,
                           uint32_t nWaitMillis) {
    try {
        return lock.Acquire(strLockPath, nWaitMillis);
    } catch (const CFileException& e) {
        if (e.m_cause != CFileException::readOnlyFileSystem)
            throw;
        throw CFileException(e.m_cause, e.m_operation, strSave, e.m_lOsError);
    }
}

bool ReleaseLock(CFileLock& lock, const WString& strLockPath,
                 const std::optional<FileIdentity>& held) {
    lock.Release();
    return !held || QueryFileIdentity(strLockPath) != held;
}

void RemoveStrayFreshFiles(const std::vector<WString>& strPaths) {
    if (strPaths.empty())
        return;
    const WString folder = ParentFolder(strPaths.front());
    const std::optional<std::vector<WString>> names = ListDirectory(folder);
    if (!names)
        return;
    for (const WString& entry : *names) {
        for (const WString& strPath : strPaths) {
            if (IsFreshNameOf(entry, FileNameOf(strPath))) {
                RemoveUnheld(JoinPath(folder, entry));
                break;
            }
        }
    }
}

void PrepareReplacement(const WString& strPath, ReadOnlyFile readOnly) {
    if (readOnly == ReadOnlyFile::Replace && IsWriteProtected(strPath)) {
        MakeWritable(strPath);
    } else if (readOnly == ReadOnlyFile::Refuse && QueryPathKind(strPath) == PathKind::File) {
        // A rename would replace a file that may not be written (on POSIX), or one that another
        // program holds: the file is opened for writing first, unchanged, so that the system
        // names the real cause.
        CFile probe;
        probe.OpenOrThrow(strPath, CFile::modeWrite);
        probe.Close();
    }
}

void ReplaceFileContent(const WString& strPath, const unsigned char* pData, uint32_t dwLength,
                        ReadOnlyFile readOnly) {
    PrepareReplacement(strPath, readOnly);
    CFreshFile fresh(strPath);
    fresh.Write(pData, dwLength);
    fresh.FlushToDisk();
    fresh.PutInPlaceOf(strPath);
    FlushFolder(ParentFolder(strPath));
}

}  // namespace tessaly
