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

// Removes one stray fresh file unless a run under way holds it open.
void RemoveUnheld(const WString& strPath) {
    CFile stray;
    if (!stray.Open(strPath, CFile::modeWrite | CFile::modeNoFollow) || !stray.TryHoldAlone())
        return;
    // Closed first: Windows removes no file that is open without delete sharing.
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
    for (;;) {
        WString name = strPath + kFreshMark + RandomPart();
        if (QueryPathKind(name) == PathKind::Missing)
            return name;
    }
}

CFreshFile::CFreshFile(const WString& strBeside) {
    for (;;) {
        m_strPath = FreshNameBeside(strBeside);
        CFileException error(CFileException::none, CFileException::opOpen, m_strPath);
        if (m_file.Open(m_strPath, CFile::modeWrite | CFile::modeCreateNew | CFile::modeNoFollow,
                        &error)) {
            m_file.TryHoldAlone();
            return;
        }
        // Another process took the name in the meantime: another one.
        if (error.m_cause != CFileException::fileExists)
            throw error;
    }
}

CFreshFile::~CFreshFile() {
    m_file.Abort();
    // What was written under this name goes; nothing else had the name.
    if (!m_bPlaced)
        RemoveFile(m_strPath);
}

void CFreshFile::Reserve(uint64_t nLength) {
    m_file.Reserve(nLength);
}

void CFreshFile::Write(const unsigned char* pData, uint32_t nCount) {
    m_file.Write(pData, nCount);
}

bool CFreshFile::TakeOwnership(const FileStamp& replaced) {
    return GiveOwnership(m_file, replaced);
}

void CFreshFile::Finish() {
    // After the last write, which would set the time anew; a time that cannot be set is no
    // reason to fail.
    if (m_modifiedTime)
        GiveModifiedTime(m_file, *m_modifiedTime);
    m_file.Flush();
    m_file.Close();
}

void CFreshFile::PutInPlaceOf(const WString& strPath) {
    ReplaceFileWith(m_strPath, strPath);
    m_bPlaced = true;
}

WString FollowSaveLink(const WString& strPath) {
    if (QueryPathKind(strPath) != PathKind::Link)
        return strPath;
    return ResolvePath(strPath).value_or(strPath);
}

void RemoveStrayFreshFiles(const WString& strPath) {
    const WString folder = ParentFolder(strPath);
    const WString name = FileNameOf(strPath);
    const std::optional<std::vector<WString>> names = ListDirectory(folder);
    if (!names)
        return;
    for (const WString& entry : *names) {
        if (IsFreshNameOf(entry, name) || IsFreshNameOf(entry, name + u".bak"))
            RemoveUnheld(JoinPath(folder, entry));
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
    fresh.Finish();
    fresh.PutInPlaceOf(strPath);
    FlushFolder(ParentFolder(strPath));
}

}  // namespace tessaly
