#include "convert/backup_history.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "convert/block_worker.h"
#include "convert/file_replacement.h"
#include "convert/save_buffer.h"
#include "convert/save_length_exception.h"
#include "convert/sha256.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "platform/user_folders.h"

namespace tessaly {

namespace {

constexpr char16_t kIndexName[] = u"index.tsv";
constexpr char16_t kLockName[] = u"index.lock";
// The history's copy of a save is written under a fresh name beside this one.
constexpr char16_t kIncomingName[] = u"incoming";
// Another process keeping a save holds the index only for a moment.
constexpr uint32_t kIndexWaitMillis = 10000;

// The index holds one record a line, its fields cut by tabs; these escapes keep a path's own tabs
// and line breaks from cutting it.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

CheckedEdition EditionFromField(const std::string& field) {
    const std::optional<Edition> edition = EditionNamed(field);
    return edition ? AsChecked(*edition) : CheckedEdition::Unknown;
}

// One index line: time, edition, size, command, target, kept file's name.
struct IndexRecord {
    int64_t nTime = 0;
    CheckedEdition edition = CheckedEdition::Unknown;
    uint64_t nSize = 0;
    std::string strCommand;
    std::string strTarget;
    std::string strFile;
};

std::string FormatRecord(const IndexRecord& r) {
    return std::to_string(r.nTime) + "\t" + EditionKey(r.edition) + "\t" + std::to_string(r.nSize) +
           "\t" + Escape(r.strCommand) + "\t" + Escape(r.strTarget) + "\t" + Escape(r.strFile) +
           "\n";
}

// A line that does not parse (a hand edit, a foreign file) is skipped, not fatal.
bool ParseRecord(const std::string& line, IndexRecord* pRecord) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    if (fields.size() != 6 || fields[5].empty())
        return false;
    try {
        pRecord->nTime = std::stoll(fields[0]);
        pRecord->nSize = std::stoull(fields[2]);
    } catch (...) {
        return false;
    }
    pRecord->edition = EditionFromField(fields[1]);
    pRecord->strCommand = Unescape(fields[3]);
    pRecord->strTarget = Unescape(fields[4]);
    pRecord->strFile = Unescape(fields[5]);
    // Kept files are named by the history itself; a name with a path in it is not one of them.
    return pRecord->strFile.find_first_of("/\\:") == std::string::npos;
}

// The index's records, oldest first; an index that does not exist yet holds none.
std::vector<IndexRecord> ReadIndex(const WString& strIndex) {
    std::vector<IndexRecord> records;
    if (QueryPathKind(strIndex) == PathKind::Missing)
        return records;
    CFile file;
    file.OpenOrThrow(strIndex, CFile::modeRead | CFile::modeNoFollow);
    const uint64_t length = file.GetLength();
    if (length > UINT32_MAX)
        throw CFileException(CFileException::invalidFile, CFileException::opRead, strIndex);
    std::string text(static_cast<size_t>(length), '\0');
    if (file.Read(text.data(), static_cast<uint32_t>(length)) != length)
        throw CFileException(CFileException::endOfFile, CFileException::opRead, strIndex);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        IndexRecord record;
        if (ParseRecord(text.substr(start, end - start), &record))
            records.push_back(record);
        start = end + 1;
    }
    return records;
}

// Drops the records beyond the newest kKeptPerTarget of their target whose content another
// remaining record still keeps; answers the files that no record names any more.
std::set<std::string> Prune(std::vector<IndexRecord>* pRecords) {
    std::vector<IndexRecord>& records = *pRecords;
    std::map<std::string, size_t> newerOfTarget;
    std::map<std::string, size_t> recordsOfFile;
    for (const IndexRecord& r : records)
        ++recordsOfFile[r.strFile];
    std::vector<bool> drop(records.size(), false);
    for (size_t i = records.size(); i-- > 0;) {
        const IndexRecord& r = records[i];
        if (newerOfTarget[r.strTarget]++ < CBackupHistory::kKeptPerTarget)
            continue;
        if (recordsOfFile[r.strFile] > 1) {
            drop[i] = true;
            --recordsOfFile[r.strFile];
        }
    }
    std::vector<IndexRecord> kept;
    std::set<std::string> unnamed;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!drop[i])
            kept.push_back(records[i]);
        else if (recordsOfFile[records[i].strFile] == 0)
            unnamed.insert(records[i].strFile);
    }
    records.swap(kept);
    return unnamed;
}

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

WString AbsoluteSavePath(const WString& strPath) {
    const std::optional<WString> folder = ResolvePath(ParentFolder(strPath));
    if (!folder)
        return strPath;
    return JoinPath(*folder, FileNameOf(strPath));
}

CBackupHistory::CBackupHistory(WString strFolder)
    : m_strFolder(strFolder.empty() ? DefaultFolder() : std::move(strFolder)) {}

WString CBackupHistory::DefaultFolder() {
    const WString state = AppStateFolder();
    return state.empty() ? WString() : JoinPath(state, u"backups");
}

ContentSummary SummarizeFile(CFile& file, const BlockFunction& onBlock,
                             const BlockFunction& onBlockBeside) {
    file.Seek(0, CFile::begin);
    const uint64_t length = file.GetLength();
    CheckNotTooLarge(file.GetFilePath(), length);
    Sha256 hash;
    std::optional<CSaveCheckStream> check;
    if (length >= kMinSaveLength)
        check.emplace(static_cast<uint32_t>(length));
    // Hashing and checking on a second thread, while this one reads and hands the blocks on.
    std::vector<BlockFunction> works{[&](const unsigned char* pBlock, uint32_t nBlock) {
        hash.Update(pBlock, nBlock);
        if (check)
            check->Take(pBlock, nBlock);
    }};
    if (onBlockBeside)
        works.push_back(onBlockBeside);
    ReadBlocksBeside(file, length, works, [&](const unsigned char* pBlock, uint32_t nBlock) {
        if (onBlock)
            onBlock(pBlock, nBlock);
    });
    ContentSummary summary;
    summary.strDigest = DigestHex(hash.Finish());
    summary.nSize = length;
    if (check)
        summary.edition = check->Result().edition;
    return summary;
}

void CBackupHistory::MakeFolder() const {
    if (m_strFolder.empty())
        throw CFileException(CFileException::badPath, CFileException::opBackup, u"backups");
    MakeFolders(m_strFolder, CFileException::opBackup);
}

KeptSave CBackupHistory::Keep(const WString& strTarget, const unsigned char* pData,
                              uint32_t dwLength, const WString& strCommand) {
    MakeFolder();
    ContentSummary content;
    content.strDigest = Sha256Hex(pData, dwLength);
    content.nSize = dwLength;
    content.edition =
        dwLength >= kMinSaveLength ? CheckSave(pData, dwLength).edition : CheckedEdition::Unknown;
    // Written and flushed before the index is locked: the lock is held only for a moment.
    CFreshFile copy(JoinPath(m_strFolder, kIncomingName));
    copy.Reserve(dwLength);
    copy.Write(pData, dwLength);
    copy.Finish();
    return *Record(strTarget, content, strCommand, &copy);
}

KeptSave CBackupHistory::KeepFile(const WString& strTarget, CFile& file, const WString& strCommand,
                                  CFreshFile* pAlso, const KeepHooks& hooks) {
    MakeFolder();
    RemoveStrayFreshFiles(JoinPath(m_strFolder, kIncomingName));
    CFreshFile copy(JoinPath(m_strFolder, kIncomingName));
    copy.Reserve(file.GetLength());
    if (hooks.reserved)
        hooks.reserved();
    // The backup beside the save is written on a thread of its own: the two copies go out at once.
    BlockFunction writeAlso;
    if (pAlso)
        writeAlso = [pAlso](const unsigned char* pBlock, uint32_t nBlock) {
            pAlso->Write(pBlock, nBlock);
        };
    const ContentSummary content = SummarizeFile(
        file, [&copy](const unsigned char* pBlock, uint32_t nBlock) { copy.Write(pBlock, nBlock); },
        writeAlso);
    if (hooks.read)
        hooks.read();
    // Flushed before the index is locked: the lock is held only for a moment.
    copy.Finish();
    return *Record(strTarget, content, strCommand, &copy);
}

std::optional<KeptSave> CBackupHistory::KeepIfHeld(const WString& strTarget,
                                                   const ContentSummary& content,
                                                   const WString& strCommand) {
    if (m_strFolder.empty() || QueryPathKind(m_strFolder) != PathKind::Folder)
        return std::nullopt;
    return Record(strTarget, content, strCommand, nullptr);
}

std::optional<KeptSave> CBackupHistory::Record(const WString& strTarget,
                                               const ContentSummary& content,
                                               const WString& strCommand, CFreshFile* pCopy) {
    CFileLock lock;
    const WString strLock = JoinPath(m_strFolder, kLockName);
    // Where the file system keeps no locks, the index is written all the same.
    if (lock.Acquire(strLock, kIndexWaitMillis) == CFileLock::Result::Busy)
        throw CFileException(CFileException::lockViolation, CFileException::opBackup, strLock);

    // Identical content is stored once, under its digest.
    const std::string name = content.strDigest + ".sav";
    const WString strKept = JoinPath(m_strFolder, WideFromUtf8(name));
    if (QueryFileSize(strKept) != content.nSize) {
        if (!pCopy)
            return std::nullopt;
        pCopy->PutInPlaceOf(strKept);
    }

    KeptSave kept;
    kept.strPath = strKept;
    kept.strTarget = AbsoluteSavePath(strTarget);
    kept.edition = content.edition;
    kept.nSize = content.nSize;
    kept.nTime = Now();
    kept.strCommand = strCommand;
    kept.strDigest = content.strDigest;

    const WString strIndex = JoinPath(m_strFolder, kIndexName);
    RemoveStrayFreshFiles(strIndex);
    std::vector<IndexRecord> records = ReadIndex(strIndex);
    records.push_back(IndexRecord{kept.nTime, kept.edition, kept.nSize,
                                  Utf8FromWide(kept.strCommand), Utf8FromWide(kept.strTarget),
                                  name});
    const std::set<std::string> unnamed = Prune(&records);
    std::string text;
    for (const IndexRecord& r : records)
        text += FormatRecord(r);
    ReplaceFileContent(strIndex, reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<uint32_t>(text.size()), ReadOnlyFile::Replace);
    for (const std::string& file : unnamed)
        RemoveFile(JoinPath(m_strFolder, WideFromUtf8(file)));
    return kept;
}

std::vector<KeptSave> CBackupHistory::List(const WString& strTarget) const {
    std::vector<KeptSave> list;
    if (m_strFolder.empty())
        return list;
    const std::string target =
        strTarget.empty() ? std::string() : Utf8FromWide(AbsoluteSavePath(strTarget));
    const std::vector<IndexRecord> records = ReadIndex(JoinPath(m_strFolder, kIndexName));
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        if (!target.empty() && r->strTarget != target)
            continue;
        const std::string digest = r->strFile.substr(0, r->strFile.find('.'));
        list.push_back(KeptSave{JoinPath(m_strFolder, WideFromUtf8(r->strFile)),
                                WideFromUtf8(r->strTarget), r->edition, r->nSize, r->nTime,
                                WideFromUtf8(r->strCommand), digest});
    }
    return list;
}

}  // namespace tessaly
