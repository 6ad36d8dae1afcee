#include "convert/history/backup_history.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "convert/file_steps/block_worker.h"
#include "convert/file_steps/file_replacement.h"
#include "convert/file_steps/save_buffer.h"
#include "convert/history/history_index.h"
#include "convert/history/sha256.h"
#include "convert/save_length_exception.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/interruption.h"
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

// Raises accessDenied naming strFolder when it exists yet cannot be listed: a history that cannot
// be read is not an empty one.
void RequireListable(const WString& strFolder) {
    if (PathExists(strFolder) && !ListDirectory(strFolder))
        throw CFileException(CFileException::accessDenied, CFileException::opRead, strFolder);
}

// The index's lines, oldest first; an index that does not exist yet holds none. One that the
// folder lists but that cannot be looked at (a folder that may be listed, not searched) is an
// error naming the folder, as is a folder that cannot be listed.
std::vector<IndexLine> ReadIndex(const WString& strIndex) {
    if (QueryPathKind(strIndex) == PathKind::Missing) {
        const WString strFolder = ParentFolder(strIndex);
        RequireListable(strFolder);
        const std::vector<WString> names =
            ListDirectory(strFolder).value_or(std::vector<WString>());
        if (std::find(names.begin(), names.end(), FileNameOf(strIndex)) != names.end())
            throw CFileException(CFileException::accessDenied, CFileException::opRead, strFolder);
        return {};
    }
    CFile file;
    file.OpenOrThrow(strIndex, CFile::modeRead | CFile::modeNoFollow);
    const uint64_t length = file.GetLength();
    if (length > UINT32_MAX)
        throw CFileException(CFileException::invalidFile, CFileException::opRead, strIndex);
    std::string text(static_cast<size_t>(length), '\0');
    if (file.Read(text.data(), static_cast<uint32_t>(length)) != length)
        throw CFileException(CFileException::endOfFile, CFileException::opRead, strIndex);
    return ParseIndex(text);
}

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

WString AbsoluteSavePath(const WString& strPath) {
    // A save named by a link is the file it leads to.
    if (QueryPathKind(strPath) == PathKind::Link)
        if (const std::optional<WString> file = ResolvePath(strPath))
            return *file;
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

bool IsKeptSaveName(const WString& strFileName) {
    constexpr size_t kDigits = 64;
    static constexpr char16_t kExtension[] = u".sav";
    if (strFileName.size() != kDigits + 4 || strFileName.compare(kDigits, 4, kExtension) != 0)
        return false;
    for (size_t i = 0; i < kDigits; ++i) {
        const char16_t c = strFileName[i];
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

KeptFileProof ProveKeptSave(const WString& strPath, std::optional<uint64_t> nSize) {
    KeptFileProof proof;
    switch (QueryPathKind(strPath)) {
        case PathKind::Missing:
            proof.state = KeptFileState::Missing;
            return proof;
        case PathKind::File:
            break;
        case PathKind::Link:
        case PathKind::Folder:
        case PathKind::Other:
            proof.state = KeptFileState::NotAFile;
            return proof;
    }
    // Opened without following a link: one put in its place since is refused, not read.
    CFile file;
    CFileException error(CFileException::none, CFileException::opOpen, strPath);
    if (!file.Open(strPath, CFile::modeRead | CFile::modeNoFollow, &error)) {
        switch (error.m_cause) {
            case CFileException::fileNotFound:
                proof.state = KeptFileState::Missing;
                break;
            case CFileException::linkRefused:
            case CFileException::notAFile:
                proof.state = KeptFileState::NotAFile;
                break;
            default:
                proof.state = KeptFileState::Unreadable;
                proof.error = std::make_shared<CFileException>(error);
        }
        return proof;
    }
    try {
        proof.identity = file.GetIdentity();
        proof.content = SummarizeFile(file);
        file.Close();
    } catch (const CSaveLengthException& e) {
        proof.state = KeptFileState::Unreadable;
        proof.error = std::make_shared<CSaveLengthException>(e);
        return proof;
    } catch (const CFileException& e) {
        proof.state = KeptFileState::Unreadable;
        proof.error = std::make_shared<CFileException>(e);
        return proof;
    }
    const WString strName = FileNameOf(strPath);
    if (!IsKeptSaveName(strName))
        proof.state = KeptFileState::Unnamed;
    else if (Utf8FromWide(strName) != proof.content.strDigest + ".sav" ||
             (nSize && *nSize != proof.content.nSize))
        proof.state = KeptFileState::Damaged;
    else
        proof.state = KeptFileState::Proven;
    return proof;
}

void CBackupHistory::MakeFolder() const {
    if (m_strFolder.empty())
        throw CFileException(CFileException::badPath, CFileException::opBackup, u"backups");
    MakeFolders(m_strFolder, CFileException::opBackup);
}

HistoryPreallocation::HistoryPreallocation() = default;
HistoryPreallocation::~HistoryPreallocation() = default;
HistoryPreallocation::HistoryPreallocation(HistoryPreallocation&&) noexcept = default;
HistoryPreallocation& HistoryPreallocation::operator=(HistoryPreallocation&&) noexcept = default;

HistoryPreallocation CBackupHistory::Preallocate(const WString& strTarget, uint64_t nLength,
                                                 const WString& strCommand) const {
    MakeFolder();
    HistoryPreallocation room;
    room.copy = std::make_unique<CFreshFile>(JoinPath(m_strFolder, kIncomingName), m_strFolder);
    room.copy->Reserve(nLength);
    // The index as it is, one line more at the longest its fields can make it, and the end of a
    // last line that lacks one: the rewrite never needs more unless another run adds lines.
    const WString strIndex = JoinPath(m_strFolder, kIndexName);
    IndexRecord longest{INT64_MIN,
                        CheckedEdition::Unknown,
                        nLength,
                        Utf8FromWide(strCommand),
                        Utf8FromWide(AbsoluteSavePath(strTarget)),
                        std::string(64, 'f') + ".sav",
                        INT64_MIN};
    size_t nLine = 0;
    for (const CheckedEdition edition :
         {CheckedEdition::En, CheckedEdition::Tc, CheckedEdition::Unknown}) {
        longest.edition = edition;
        nLine = std::max(nLine, FormatRecord(longest).size());
    }
    room.index = std::make_unique<CFreshFile>(strIndex);
    room.index->Reserve(QueryFileSize(strIndex).value_or(0) + 1 + nLine);
    return room;
}

KeptSave CBackupHistory::KeepFile(const WString& strTarget, CFile& file, const WString& strCommand,
                                  CFreshFile* pAlso, const KeepHooks& hooks,
                                  HistoryPreallocation room) {
    if (!room.copy)
        room = Preallocate(strTarget, file.GetLength(), strCommand);
    CFreshFile& copy = *room.copy;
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
    copy.FlushToDisk();
    return *Record(strTarget, content, strCommand, &copy, std::move(room.index));
}

std::optional<KeptSave> CBackupHistory::KeepIfHeld(const WString& strTarget,
                                                   const ContentSummary& content,
                                                   const WString& strCommand) {
    if (m_strFolder.empty() || QueryPathKind(m_strFolder) != PathKind::Folder)
        return std::nullopt;
    return Record(strTarget, content, strCommand, nullptr);
}

namespace {

// True when a line of the index names the kept file strName.
bool Names(const std::vector<IndexLine>& lines, const std::string& strName) {
    return std::any_of(lines.begin(), lines.end(), [&](const IndexLine& line) {
        return line.record && line.record->strFile == strName;
    });
}

}  // namespace

std::optional<KeptSave> CBackupHistory::Record(const WString& strTarget,
                                               const ContentSummary& content,
                                               const WString& strCommand, CFreshFile* pCopy,
                                               std::unique_ptr<CFreshFile> indexRoom) {
    // Identical content is stored once, under its digest. A file of that name counts as holding
    // it only when its content is read and proves it (a link, or a file changed since, never
    // does); then the copy made is not needed. Proven before the lock is taken, so that the lock
    // is held only for a moment, and checked again under it to be the same file.
    const std::string name = content.strDigest + ".sav";
    const WString strKept = JoinPath(m_strFolder, WideFromUtf8(name));
    const KeptFileProof proof = ProveKeptSave(strKept, content.nSize);
    // Without a good copy (flushed by the caller), a content the history does not prove to hold
    // cannot be kept.
    if (!proof.Proven() && !pCopy)
        return std::nullopt;
    // The record's field: when the replaced save was last written.
    const int64_t nFileTime = QueryFileModifiedTime(strTarget).value_or(0);

    CFileLock lock;
    const WString strLock = JoinPath(m_strFolder, kLockName);
    // Where the file system keeps no locks, the index is written all the same.
    const CFileLock::Result locked = lock.Acquire(strLock, kIndexWaitMillis);
    if (locked == CFileLock::Result::Busy)
        throw CFileException(CFileException::lockViolation, CFileException::opBackup, strLock);
    const std::optional<FileIdentity> lockFile =
        locked == CFileLock::Result::Locked ? QueryFileIdentity(strLock) : std::nullopt;

    const bool bHeld = proof.Proven() && QueryPathKind(strKept) == PathKind::File &&
                       QueryFileIdentity(strKept) == proof.identity;
    // A copy that no index line names yet goes on a stop, as on a failure: named for removal
    // before it takes its name, and until the index names it.
    CRemovedOnInterruption unnamedOnStop;
    if (!bHeld) {
        unnamedOnStop.Register(strKept);
        // The proven file went (another run replaced or pruned it) since it was read.
        if (!pCopy)
            return std::nullopt;
        // What is under the name (a damaged copy, a link, nothing) is replaced in one step by the
        // good copy; a link is replaced itself, never what it leads to.
        if (QueryPathKind(strKept) == PathKind::File)
            PrepareReplacement(strKept, ReadOnlyFile::Replace);
        pCopy->PutInPlaceOf(strKept);
        unnamedOnStop.Created();
    }

    KeptSave kept;
    kept.strPath = strKept;
    kept.strTarget = AbsoluteSavePath(strTarget);
    kept.edition = content.edition;
    kept.nSize = content.nSize;
    kept.nTime = Now();
    kept.strCommand = strCommand;
    kept.strDigest = content.strDigest;
    kept.nFileTime = nFileTime;

    // Strays of runs cut short go only under the index's lock: every run puts its copy and its
    // index in place under it, and holds them until then.
    const WString strIndex = JoinPath(m_strFolder, kIndexName);
    // A copy put in place above that no line of the index names: it goes when the index cannot
    // be written, so that a failed keeping leaves no kept file that the index does not name.
    bool bCopyUnnamed = !bHeld;
    std::vector<IndexLine> lines;
    std::set<std::string> unnamed;
    try {
        RemoveStrayFreshFiles(strIndex);
        RemoveStrayFreshFiles(JoinPath(m_strFolder, kIncomingName));
        lines = ReadIndex(strIndex);
        if (Names(lines, name)) {
            bCopyUnnamed = false;
            unnamedOnStop.Unregister();
        }
        const IndexRecord record{kept.nTime,
                                 kept.edition,
                                 kept.nSize,
                                 Utf8FromWide(kept.strCommand),
                                 Utf8FromWide(kept.strTarget),
                                 name,
                                 kept.nFileTime};
        std::string line = FormatRecord(record);
        line.pop_back();
        lines.push_back(IndexLine{line, record, true});
        unnamed = PruneIndex(&lines, kKeptPerTarget);
        const std::string text = FormatIndex(lines);
        // The room set aside for the rewrite is let go for it, the lock held.
        if (indexRoom && !indexRoom->Discard())
            kept.leftBehind.push_back(indexRoom->Path());
        indexRoom.reset();
        PrepareReplacement(strIndex, ReadOnlyFile::Replace);
        CFreshFile rewrite(strIndex);
        rewrite.Write(reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<uint32_t>(text.size()));
        rewrite.FlushToDisk();
        // Let go of before the rename that names it: a stop may leave a copy that no line names
        // for the moment of one rename, never a line whose copy went.
        unnamedOnStop.Unregister();
        rewrite.PutInPlaceOf(strIndex);
        bCopyUnnamed = false;
    } catch (...) {
        if (bCopyUnnamed)
            RemoveFile(strKept);
        throw;
    }
    for (const std::string& file : unnamed)
        RemoveFile(JoinPath(m_strFolder, WideFromUtf8(file)));
    if (!ReleaseLock(lock, strLock, lockFile))
        kept.leftBehind.push_back(strLock);
    // The save is kept and named from here on: a flush the system does not confirm is told as
    // such, never as a keeping that failed.
    try {
        FlushFolder(m_strFolder);
    } catch (const CFileException&) {
        kept.bFlushConfirmed = false;
    }
    return kept;
}

std::vector<KeptSave> CBackupHistory::List(const WString& strTarget) const {
    std::vector<KeptSave> list;
    if (m_strFolder.empty())
        return list;
    const std::string target =
        strTarget.empty() ? std::string() : Utf8FromWide(AbsoluteSavePath(strTarget));
    const std::vector<IndexLine> lines = ReadIndex(JoinPath(m_strFolder, kIndexName));
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!line->record)
            continue;
        const IndexRecord& r = *line->record;
        if (!target.empty() && r.strTarget != target)
            continue;
        KeptSave kept;
        const WString strFile = WideFromUtf8(r.strFile);
        // A record that names anything but a kept save's own name (a path, above all) names
        // nothing in the history: it is damaged, and only the last part of what it names is
        // looked up, in the history's own folder.
        kept.strPath =
            JoinPath(m_strFolder, IsKeptSaveName(strFile) ? strFile : FileNameOf(strFile));
        if (!IsKeptSaveName(strFile))
            kept.state = KeptFileState::Damaged;
        kept.strTarget = WideFromUtf8(r.strTarget);
        kept.edition = r.edition;
        kept.nSize = r.nSize;
        kept.nTime = r.nTime;
        kept.strCommand = WideFromUtf8(r.strCommand);
        kept.strDigest = r.strFile.substr(0, r.strFile.find('.'));
        kept.nFileTime = r.nFileTime;
        list.push_back(kept);
    }
    return list;
}

std::vector<KeptSave> CBackupHistory::ListUnknownOrigin() const {
    std::vector<KeptSave> list;
    if (m_strFolder.empty() || QueryPathKind(m_strFolder) != PathKind::Folder)
        return list;
    std::set<std::string> named;
    for (const IndexLine& line : ReadIndex(JoinPath(m_strFolder, kIndexName)))
        if (line.record)
            named.insert(line.record->strFile);
    static constexpr char16_t kExtension[] = u".sav";
    RequireListable(m_strFolder);
    for (const WString& strName : ListDirectory(m_strFolder).value_or(std::vector<WString>())) {
        if (strName.size() <= 4 || strName.compare(strName.size() - 4, 4, kExtension) != 0 ||
            named.count(Utf8FromWide(strName)))
            continue;
        KeptSave kept;
        kept.strPath = JoinPath(m_strFolder, strName);
        kept.bUnknownOrigin = true;
        const KeptFileProof proof = ProveKeptSave(kept.strPath);
        kept.state = proof.state;
        kept.edition = proof.content.edition;
        kept.nSize = proof.content.strDigest.empty() ? QueryFileSize(kept.strPath).value_or(0)
                                                     : proof.content.nSize;
        kept.strDigest = proof.content.strDigest;
        kept.nTime = QueryFileModifiedTime(kept.strPath).value_or(0);
        list.push_back(kept);
    }
    std::stable_sort(list.begin(), list.end(), [](const KeptSave& a, const KeptSave& b) {
        return a.nTime != b.nTime ? a.nTime > b.nTime : a.strPath < b.strPath;
    });
    return list;
}

namespace {

// True when strFolder or a folder above it is the folder identified by history.
bool FolderLiesIn(const WString& strFolder, const FileIdentity& history) {
    std::optional<WString> folder = ResolvePath(strFolder);
    while (folder) {
        // By identity: two spellings of one folder (case, links, short names) are one.
        if (QueryFileIdentity(*folder) == history)
            return true;
        const WString parent = ParentFolder(*folder);
        if (parent.size() >= folder->size())
            break;
        folder = parent;
    }
    return false;
}

}  // namespace

bool CBackupHistory::Holds(const WString& strPath) const {
    const std::optional<FileIdentity> history =
        m_strFolder.empty() ? std::nullopt : QueryFileIdentity(m_strFolder);
    if (!history)
        return false;
    if (FolderLiesIn(ParentFolder(strPath), *history))
        return true;
    const std::optional<WString> resolved = ResolvePath(strPath);
    return resolved && FolderLiesIn(ParentFolder(*resolved), *history);
}

void ProveEach(std::vector<KeptSave>* pList) {
    std::map<WString, KeptFileProof> proofs;
    for (KeptSave& kept : *pList) {
        if (kept.state)
            continue;
        auto proof = proofs.find(kept.strPath);
        if (proof == proofs.end())
            proof = proofs.emplace(kept.strPath, ProveKeptSave(kept.strPath)).first;
        // One file may be named by records of different sizes only when one of them is wrong.
        kept.state = proof->second.state == KeptFileState::Proven &&
                             proof->second.content.nSize != kept.nSize
                         ? KeptFileState::Damaged
                         : proof->second.state;
    }
}

}  // namespace tessaly
