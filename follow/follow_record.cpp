#include "follow/follow_record.h"

#include <algorithm>
#include <sstream>

#include "convert/file_steps/file_replacement.h"
#include "convert/history/sha256.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/regular_file.h"

namespace tessaly {

namespace {

// The records' files in their folder, and the first line that tells each for what it is.
constexpr char16_t kCommonPointsName[] = u"follow-common.tsv";
constexpr char kCommonPointsHeading[] = "tessaly follow common points 1";
constexpr char16_t kSeenName[] = u"follow-seen.tsv";
constexpr char kSeenHeading[] = "tessaly follow saves seen 1";
// A few pairs of saves at most; older ones are of saves long gone.
constexpr size_t kMaxCommonPoints = 16;
// A record larger than this was not written by follow, and is not read.
constexpr uint64_t kMaxRecordFileSize = 64 * 1024;

using CommonPoint = std::pair<SaveState, SaveState>;

// follow's records have a folder of their own in the state folder, beside its log.
WString RecordFolder(const WString& strStateFolder) {
    return strStateFolder + u"/follow";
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

// The save's state without its digest; none when it is not there.
std::optional<SaveState> ReadStateWithoutDigest(const WString& strPath) {
    const std::optional<FileState> state = QueryFileState(strPath);
    const std::optional<int64_t> modified = QueryFileModifiedNanoseconds(strPath);
    if (!state || !modified)
        return std::nullopt;
    return SaveState{strPath, state->identity, state->nSize, *modified, state->nChangeTime, {}};
}

// One state a line: digest, size, modified, changed, device, file number, path (UTF-8, the rest
// of the line).
std::string FormatState(const SaveState& save) {
    return save.strDigest + "\t" + std::to_string(save.nSize) + "\t" +
           std::to_string(save.nModifiedNs) + "\t" + std::to_string(save.nChangeTime) + "\t" +
           std::to_string(save.identity.nDevice) + "\t" + std::to_string(save.identity.nFile) +
           "\t" + Utf8FromWide(save.strPath) + "\n";
}

std::optional<SaveState> ParseState(const std::string& line) {
    std::istringstream in(line);
    SaveState save;
    std::string size, modified, changed, device, number, path;
    if (!std::getline(in, save.strDigest, '\t') || !std::getline(in, size, '\t') ||
        !std::getline(in, modified, '\t') || !std::getline(in, changed, '\t') ||
        !std::getline(in, device, '\t') || !std::getline(in, number, '\t') ||
        !std::getline(in, path) || save.strDigest.size() != 64 || path.empty() ||
        !IsValidUtf8(path))
        return std::nullopt;
    try {
        save.nSize = std::stoull(size);
        save.nModifiedNs = std::stoll(modified);
        save.nChangeTime = std::stoll(changed);
        save.identity.nDevice = std::stoull(device);
        save.identity.nFile = std::stoull(number);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    save.strPath = WideFromUtf8(path);
    return save;
}

// The lines of the record after its heading; none when it is missing, too large, or not
// follow's.
std::optional<std::vector<std::string>> ReadRecordLines(const WString& strPath,
                                                        const char* szHeading) {
    try {
        CFile file;
        SpecialFile kind = SpecialFile::none;
        if (!OpenRegularFile(file, strPath, &kind) || file.GetLength() > kMaxRecordFileSize)
            return std::nullopt;
        std::string text(static_cast<size_t>(file.GetLength()), '\0');
        text.resize(file.Read(text.data(), static_cast<uint32_t>(text.size())));
        std::istringstream in(text);
        std::string line;
        if (!std::getline(in, line) || line != szHeading)
            return std::nullopt;
        std::vector<std::string> lines;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    } catch (const CFileException&) {
        return std::nullopt;
    }
}

// Writes the record whole in one step: a start that ends halfway leaves the one before.
void WriteRecord(const WString& strStateFolder, const char16_t* szName, const std::string& text) {
    MakeFolders(RecordFolder(strStateFolder), CFileException::opWrite);
    ReplaceFileContent(RecordFolder(strStateFolder) + u"/" + szName,
                       reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<uint32_t>(text.size()), ReadOnlyFile::Replace);
}

// Every common point recorded, oldest first; empty when the record is missing or damaged (a
// line that does not read spoils the whole: its pairs can no longer be told apart).
std::vector<CommonPoint> ReadCommonPoints(const WString& strStateFolder) {
    const std::optional<std::vector<std::string>> lines = ReadRecordLines(
        RecordFolder(strStateFolder) + u"/" + kCommonPointsName, kCommonPointsHeading);
    std::vector<CommonPoint> points;
    if (!lines || lines->size() % 2 != 0)
        return points;
    for (size_t i = 0; i < lines->size(); i += 2) {
        std::optional<SaveState> first = ParseState((*lines)[i]);
        std::optional<SaveState> second = ParseState((*lines)[i + 1]);
        if (!first || !second)
            return {};
        points.emplace_back(std::move(*first), std::move(*second));
    }
    return points;
}

}  // namespace

std::optional<SaveState> ReadSaveState(const WString& strPath) {
    const std::optional<WString> resolved = ResolvePath(strPath);
    std::optional<SaveState> state = ReadStateWithoutDigest(strPath);
    if (!resolved || !state)
        return std::nullopt;
    state->strPath = *resolved;
    state->strDigest = FileDigest(strPath);
    if (state->strDigest.empty())
        return std::nullopt;
    return state;
}

bool SaveChangedSince(const SaveState& recorded, const WString& strPath) {
    const std::optional<SaveState> now = ReadStateWithoutDigest(strPath);
    if (!now)
        return true;
    if (now->nSize != recorded.nSize)
        return true;
    // Untouched: no need to read it, which a large save would make the game wait for.
    if (now->identity == recorded.identity && now->nModifiedNs == recorded.nModifiedNs &&
        now->nChangeTime == recorded.nChangeTime)
        return false;
    return FileDigest(strPath) != recorded.strDigest;
}

std::optional<CommonPoint> FindCommonPoint(const WString& strStateFolder, const WString& strFirst,
                                           const WString& strSecond) {
    for (const CommonPoint& point : ReadCommonPoints(strStateFolder)) {
        if (point.first.strPath == strFirst && point.second.strPath == strSecond)
            return point;
        if (point.first.strPath == strSecond && point.second.strPath == strFirst)
            return CommonPoint{point.second, point.first};
    }
    return std::nullopt;
}

void SweepRecordsLeftHalfWritten(const WString& strStateFolder) {
    if (!HasFollowRecords(strStateFolder))
        return;
    try {
        RemoveStrayFreshFiles({RecordFolder(strStateFolder) + u"/" + kCommonPointsName,
                               RecordFolder(strStateFolder) + u"/" + kSeenName});
    } catch (const CFileException&) {
    }
}

bool HasFollowRecords(const WString& strStateFolder) {
    return IsFolder(RecordFolder(strStateFolder));
}

void RecordCommonPoint(const WString& strStateFolder, const WString& strFirst,
                       const WString& strSecond) {
    const std::optional<SaveState> first = ReadSaveState(strFirst);
    const std::optional<SaveState> second = ReadSaveState(strSecond);
    // A name with a line break would break the record's lines apart.
    if (!first || !second || first->strPath.find(u'\n') != WString::npos ||
        second->strPath.find(u'\n') != WString::npos)
        return;
    std::vector<CommonPoint> points = ReadCommonPoints(strStateFolder);
    // A save has one common point: with the other edition's save it was last converted with.
    points.erase(std::remove_if(points.begin(), points.end(),
                                [&](const CommonPoint& p) {
                                    for (const WString* path : {&first->strPath, &second->strPath})
                                        if (p.first.strPath == *path || p.second.strPath == *path)
                                            return true;
                                    return false;
                                }),
                 points.end());
    points.emplace_back(*first, *second);
    if (points.size() > kMaxCommonPoints)
        points.erase(points.begin(), points.end() - kMaxCommonPoints);
    std::string text = std::string(kCommonPointsHeading) + "\n";
    for (const CommonPoint& point : points)
        text += FormatState(point.first) + FormatState(point.second);
    WriteRecord(strStateFolder, kCommonPointsName, text);
}

std::optional<WString> CommonPointPartner(const WString& strStateFolder, const WString& strPath) {
    const WString resolved = ResolvePath(strPath).value_or(strPath);
    for (const CommonPoint& point : ReadCommonPoints(strStateFolder)) {
        if (point.first.strPath == resolved)
            return point.second.strPath;
        if (point.second.strPath == resolved)
            return point.first.strPath;
    }
    return std::nullopt;
}

void RecordRestoredPair(const WString& strStateFolder, const WString& strRestored) {
    try {
        if (!HasFollowRecords(strStateFolder))
            return;
        if (const std::optional<WString> partner = CommonPointPartner(strStateFolder, strRestored))
            RecordCommonPoint(strStateFolder, strRestored, *partner);
    } catch (const CFileException&) {
    }
}

std::optional<std::vector<WString>> SavesSeenAtLastStart(const WString& strStateFolder) {
    const std::optional<std::vector<std::string>> lines =
        ReadRecordLines(RecordFolder(strStateFolder) + u"/" + kSeenName, kSeenHeading);
    if (!lines)
        return std::nullopt;
    std::vector<WString> saves;
    for (const std::string& line : *lines) {
        if (!line.empty() && IsValidUtf8(line))
            saves.push_back(WideFromUtf8(line));
    }
    return saves;
}

void RecordSavesSeen(const WString& strStateFolder, std::vector<WString> saves) {
    saves.erase(std::remove_if(saves.begin(), saves.end(),
                               [](const WString& s) { return s.find(u'\n') != WString::npos; }),
                saves.end());
    std::sort(saves.begin(), saves.end());
    saves.erase(std::unique(saves.begin(), saves.end()), saves.end());
    if (SavesSeenAtLastStart(strStateFolder) == saves)
        return;
    std::string text = std::string(kSeenHeading) + "\n";
    for (const WString& save : saves)
        text += Utf8FromWide(save) + "\n";
    WriteRecord(strStateFolder, kSeenName, text);
}

}  // namespace tessaly
