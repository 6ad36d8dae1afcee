#include "convert/file_replacement.h"

#include <chrono>
#include <random>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace tessaly {

namespace {

// Eight hexadecimal digits that differ from run to run and between processes. One generator a
// thread: a conversion makes its fresh files on several threads at once.
WString RandomPart() {
    thread_local std::mt19937 generator = [] {
        std::random_device device;
        const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        std::seed_seq seed{device(), device(), static_cast<unsigned>(now),
                           static_cast<unsigned>(now >> 32)};
        return std::mt19937(seed);
    }();
    const uint32_t value = generator();
    WString text;
    for (int shift = 28; shift >= 0; shift -= 4)
        text += u"0123456789abcdef"[(value >> shift) & 15];
    return text;
}

}  // namespace

WString FreshNameBeside(const WString& strPath, const char16_t* szSuffix) {
    for (;;) {
        WString name = strPath + u"." + RandomPart() + szSuffix;
        if (QueryPathKind(name) == PathKind::Missing)
            return name;
    }
}

CFreshFile::CFreshFile(const WString& strBeside, const char16_t* szSuffix) {
    for (;;) {
        m_strPath = FreshNameBeside(strBeside, szSuffix);
        CFileException error(CFileException::none, CFileException::opOpen, m_strPath);
        if (m_file.Open(m_strPath, CFile::modeWrite | CFile::modeCreateNew | CFile::modeNoFollow,
                        &error))
            return;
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
    SyncFolder(ParentFolder(strPath));
}

}  // namespace tessaly
