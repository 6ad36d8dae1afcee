#include "follow/follow_record.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "convert/file_steps/file_replacement.h"
#include "convert/history/sha256.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/regular_file.h"

namespace tessaly::cli {

namespace {

// The record's file in the state folder.
constexpr char16_t kRecordName[] = u"follow-written.tsv";
// A few saves per edition at most; more lines are left from saves long gone.
constexpr size_t kMaxRecords = 16;
// A record file larger than this was not written by follow, and is not read.
constexpr uint64_t kMaxRecordFileSize = 64 * 1024;

WString RecordPath(const WString& strStateFolder) {
    return strStateFolder + u"/" + kRecordName;
}

// The file's SHA-256, read a block at a time; empty when it cannot be read.
std::string FileDigest(const WString& strPath) {
    try {
        CFile file;
        SpecialFile kind = SpecialFile::none;
        if (!OpenRegularFile(file, strPath, &kind))
            return {};
        Sha256 hash;
        std::vector<unsigned char> block(256 * 1024);
        while (const uint32_t n = file.Read(block.data(), static_cast<uint32_t>(block.size())))
            hash.Update(block.data(), n);
        return DigestHex(hash.Finish());
    } catch (const CFileException&) {
        return {};
    }
}

// One record a line: digest, time in nanoseconds, size, device, file number, path (UTF-8, the
// rest of the line); a line that does not parse is dropped.
std::string FormatRecord(const WrittenSave& save) {
    return save.strDigest + "\t" + std::to_string(save.nTimeNs) + "\t" +
           std::to_string(save.nSize) + "\t" + std::to_string(save.identity.nDevice) + "\t" +
           std::to_string(save.identity.nFile) + "\t" + Utf8FromWide(save.strPath) + "\n";
}

std::optional<WrittenSave> ParseRecord(const std::string& line) {
    std::istringstream in(line);
    WrittenSave save;
    std::string time, size, device, number, path;
    if (!std::getline(in, save.strDigest, '\t') || !std::getline(in, time, '\t') ||
        !std::getline(in, size, '\t') || !std::getline(in, device, '\t') ||
        !std::getline(in, number, '\t') || !std::getline(in, path) || save.strDigest.size() != 64)
        return std::nullopt;
    try {
        save.nTimeNs = std::stoll(time);
        save.nSize = std::stoull(size);
        save.identity.nDevice = std::stoull(device);
        save.identity.nFile = std::stoull(number);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    save.strPath = WideFromUtf8(path);
    return save;
}

// The records kept so far, oldest first; none when there is no readable file.
std::vector<WrittenSave> ReadRecords(const WString& strStateFolder) {
    std::vector<WrittenSave> records;
    try {
        CFile file;
        SpecialFile kind = SpecialFile::none;
        if (!OpenRegularFile(file, RecordPath(strStateFolder), &kind) ||
            file.GetLength() > kMaxRecordFileSize)
            return records;
        std::string text(static_cast<size_t>(file.GetLength()), '\0');
        text.resize(file.Read(text.data(), static_cast<uint32_t>(text.size())));
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            if (std::optional<WrittenSave> save = ParseRecord(line))
                records.push_back(*save);
        }
    } catch (const CFileException&) {
    }
    return records;
}

}  // namespace

std::optional<WrittenSave> DescribeSave(const WString& strPath, bool bWithDigest) {
    const std::optional<WString> resolved = ResolvePath(strPath);
    const std::optional<FileIdentity> identity = QueryFileIdentity(strPath);
    const std::optional<int64_t> time = QueryFileModifiedNanoseconds(strPath);
    const std::optional<uint64_t> size = QueryFileSize(strPath);
    if (!resolved || !identity || !time || !size)
        return std::nullopt;
    WrittenSave save{*resolved, *identity, *time, *size, {}};
    if (bWithDigest) {
        save.strDigest = FileDigest(strPath);
        if (save.strDigest.empty())
            return std::nullopt;
    }
    return save;
}

void RecordWrittenSave(const WString& strStateFolder, const WString& strPath) {
    const std::optional<WrittenSave> written = DescribeSave(strPath, true);
    if (!written)
        return;
    std::vector<WrittenSave> records = ReadRecords(strStateFolder);
    records.erase(
        std::remove_if(records.begin(), records.end(),
                       [&](const WrittenSave& r) { return r.strPath == written->strPath; }),
        records.end());
    records.push_back(*written);
    if (records.size() > kMaxRecords)
        records.erase(records.begin(), records.end() - kMaxRecords);
    std::string text;
    for (const WrittenSave& record : records)
        text += FormatRecord(record);
    MakeFolders(strStateFolder, CFileException::opWrite);
    ReplaceFileContent(RecordPath(strStateFolder),
                       reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<uint32_t>(text.size()), ReadOnlyFile::Replace);
}

bool IsWrittenSave(const WString& strStateFolder, const WString& strPath) {
    const std::optional<WrittenSave> now = DescribeSave(strPath, false);
    if (!now)
        return false;
    for (const WrittenSave& record : ReadRecords(strStateFolder)) {
        if (record.strPath != now->strPath)
            continue;
        if (record.nSize != now->nSize)
            return false;
        // Untouched: no need to read it, which a large save would make the game wait for.
        if (record.identity == now->identity && record.nTimeNs == now->nTimeNs)
            return true;
        return FileDigest(strPath) == record.strDigest;
    }
    return false;
}

}  // namespace tessaly::cli
