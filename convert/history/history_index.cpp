#include "convert/history/history_index.h"

#include <charconv>
#include <map>

namespace tessaly {

namespace {

constexpr size_t kOwnFields = 7;
constexpr size_t kOlderFields = 6;  // before the file time was recorded

// Escapes that keep a path's own tabs and line breaks from cutting it.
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

// A whole field as a number, nothing before or after it.
template <typename Number>
bool ReadNumber(const std::string& field, Number* pNumber) {
    const char* const end = field.data() + field.size();
    const std::from_chars_result result = std::from_chars(field.data(), end, *pNumber);
    return !field.empty() && result.ec == std::errc() && result.ptr == end;
}

// The names the history gives its files: the content's SHA-256 in lower-case hexadecimal, ".sav";
// a line cut short in its name names another.
bool IsKeptFileName(const std::string& name) {
    constexpr size_t kDigits = 64;
    if (name.size() != kDigits + 4 || name.compare(kDigits, 4, ".sav") != 0)
        return false;
    for (size_t i = 0; i < kDigits; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    return true;
}

std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        fields.push_back(text.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// The line's record, its fields read as far as this version knows them; answers whether it can
// be read at all, and sets *pOwn when nothing in it is beyond what this version writes.
bool ReadLine(const std::string& text, IndexRecord* pRecord, bool* pOwn) {
    const std::vector<std::string> fields = SplitFields(text);
    if (fields.size() < kOlderFields)
        return false;
    IndexRecord& r = *pRecord;
    if (!ReadNumber(fields[0], &r.nTime) || !ReadNumber(fields[2], &r.nSize) ||
        (fields.size() >= kOwnFields && !ReadNumber(fields[6], &r.nFileTime)))
        return false;
    // A name that is not one the history gives (a path among them) is read all the same, so that
    // the line is shown as a damaged record rather than passed over.
    r.strFile = Unescape(fields[5]);
    if (r.strFile.empty())
        return false;
    r.strCommand = Unescape(fields[3]);
    r.strTarget = Unescape(fields[4]);
    const std::optional<Edition> edition = EditionNamed(fields[1]);
    r.edition = edition ? AsChecked(*edition) : CheckedEdition::Unknown;
    *pOwn = fields.size() <= kOwnFields && (edition || fields[1] == EditionKey(r.edition)) &&
            IsKeptFileName(r.strFile);
    return true;
}

}  // namespace

std::string FormatRecord(const IndexRecord& r) {
    return std::to_string(r.nTime) + "\t" + EditionKey(r.edition) + "\t" + std::to_string(r.nSize) +
           "\t" + Escape(r.strCommand) + "\t" + Escape(r.strTarget) + "\t" + Escape(r.strFile) +
           "\t" + std::to_string(r.nFileTime) + "\n";
}

std::vector<IndexLine> ParseIndex(const std::string& strText) {
    std::vector<IndexLine> lines;
    size_t start = 0;
    while (start < strText.size()) {
        size_t end = strText.find('\n', start);
        if (end == std::string::npos)
            end = strText.size();
        IndexLine line;
        line.strRaw = strText.substr(start, end - start);
        start = end + 1;
        // A tab, line break or backslash of a field is escaped: a "\r" before the "\n" is the
        // line's end as an editor on Windows writes it.
        std::string text = line.strRaw;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        // A blank line is no record, but it stays as it is, as every line this version did not
        // write does.
        if (text.empty()) {
            lines.push_back(std::move(line));
            continue;
        }
        IndexRecord record;
        bool bOwn = false;
        if (ReadLine(text, &record, &bOwn)) {
            line.record = record;
            line.bOwn = bOwn;
            if (bOwn)
                line.strRaw = text;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string FormatIndex(const std::vector<IndexLine>& lines) {
    std::string text;
    for (const IndexLine& line : lines)
        text += line.strRaw + "\n";
    return text;
}

std::set<std::string> PruneIndex(std::vector<IndexLine>* pLines, size_t nKeptPerTarget) {
    std::vector<IndexLine>& lines = *pLines;
    std::map<std::string, size_t> newerOfTarget;
    std::map<std::string, size_t> linesOfFile;
    for (const IndexLine& line : lines)
        if (line.record)
            ++linesOfFile[line.record->strFile];
    std::vector<bool> drop(lines.size(), false);
    for (size_t i = lines.size(); i-- > 0;) {
        if (!lines[i].record)
            continue;
        const IndexRecord& r = *lines[i].record;
        if (newerOfTarget[r.strTarget]++ < nKeptPerTarget || !lines[i].bOwn)
            continue;
        if (linesOfFile[r.strFile] > 1) {
            drop[i] = true;
            --linesOfFile[r.strFile];
        }
    }
    std::vector<IndexLine> kept;
    std::set<std::string> dropped;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (drop[i])
            dropped.insert(lines[i].record->strFile);
        else
            kept.push_back(std::move(lines[i]));
    }
    lines.swap(kept);
    // A line that cannot be read may still name the file: it is left alone then.
    std::set<std::string> unnamed;
    for (const std::string& file : dropped) {
        bool bNamed = false;
        for (const IndexLine& line : lines)
            bNamed = bNamed || line.strRaw.find(file) != std::string::npos;
        if (!bNamed)
            unnamed.insert(file);
    }
    return unnamed;
}

}  // namespace tessaly
