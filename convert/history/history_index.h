// The backup history's index: one record a line, its fields cut by tabs. A line this version does
// not understand (another version's, a hand edit, a line cut short) is kept as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "convert/editions.h"

namespace tessaly {

// One record: time, edition, size, command, target, kept file's name, and the replaced save's
// own modification time (a field that lines of older versions lack).
struct IndexRecord {
    int64_t nTime = 0;
    CheckedEdition edition = CheckedEdition::Unknown;
    uint64_t nSize = 0;
    std::string strCommand;
    std::string strTarget;
    std::string strFile;
    int64_t nFileTime = 0;
};

// One line of the index as it was read.
struct IndexLine {
    std::string strRaw;                 // its bytes, without the "\n" that ends it
    std::optional<IndexRecord> record;  // what it says, when its fields can be read
    // True when this version wrote it as it is: it may be dropped, and is written back with a
    // plain "\n". Any other line is written back byte for byte and never dropped.
    bool bOwn = false;
};

// The record's line, "\n" included.
std::string FormatRecord(const IndexRecord& record);

// The lines of an index's text, in their order; "\r\n" ends a line as "\n" does, and empty lines
// are left out.
std::vector<IndexLine> ParseIndex(const std::string& strText);

// The text of the lines, each ended by "\n".
std::string FormatIndex(const std::vector<IndexLine>& lines);

// Drops the own records beyond the newest nKeptPerTarget of their target whose kept file another
// remaining line still names; answers the kept files that no line names any more.
std::set<std::string> PruneIndex(std::vector<IndexLine>* pLines, size_t nKeptPerTarget);

}  // namespace tessaly
