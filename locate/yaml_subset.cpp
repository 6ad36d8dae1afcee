#include "locate/yaml_subset.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "locate/code_point.h"

namespace tessaly::cli {

namespace {

// Deeper than any launcher writes; keeps a crafted file from costing much.
constexpr size_t kMaxDepth = 32;
// What the scalars and their keys may take in memory, whatever the text repeats.
constexpr size_t kMaxOutput = size_t{16} << 20;

// The text without the blanks at its end.
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The text without the blanks at its start.
std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

// A plain scalar ends before " #", which starts a comment.
std::string_view WithoutComment(std::string_view s) {
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] == '#' && (s[i - 1] == ' ' || s[i - 1] == '\t'))
            return TrimRight(s.substr(0, i));
    }
    return TrimRight(s);
}

// "- " (or a lone "-") starts a list item.
bool IsItem(std::string_view s) {
    return !s.empty() && s[0] == '-' && (s.size() == 1 || s[1] == ' ');
}

// One escape of a double-quoted scalar after its backslash; false for one YAML does not have.
bool Escape(std::string_view s, size_t* pUsed, std::string* pOut) {
    if (s.empty())
        return false;
    static constexpr std::string_view kFrom = "0abtnvfre \"/\\";
    static constexpr std::string_view kTo{"\0\a\b\t\n\v\f\r\x1b \"/\\", 13};
    const size_t simple = kFrom.find(s[0]);
    if (simple != std::string_view::npos) {
        pOut->push_back(kTo[simple]);
        *pUsed = 1;
        return true;
    }
    const size_t digits = s[0] == 'x' ? 2 : s[0] == 'u' ? 4 : s[0] == 'U' ? 8 : 0;
    uint32_t c = 0;
    if (digits == 0 || !ReadHexDigits(s.substr(1), digits, &c))
        return false;
    AppendUtf8(*pOut, c);
    *pUsed = 1 + digits;
    return true;
}

// Reads the text line by line, keeping the keys of the mappings and lists that are open.
class YamlReader {
  public:
    explicit YamlReader(std::string_view text) {
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.remove_prefix(3);
        m_text = text;
        while (!text.empty()) {
            const size_t eol = text.find('\n');
            std::string_view line = text.substr(0, eol);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            m_lines.push_back(line);
            text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        }
    }

    // Every scalar into *pOut; false on the first line that is no YAML this reader knows.
    bool Read(std::vector<KeyedText>* pOut) {
        m_pOut = pOut;
        while (m_line < m_lines.size()) {
            const std::string_view line = m_lines[m_line++];
            const size_t indent = line.find_first_not_of(' ');
            if (indent == std::string_view::npos)
                continue;
            const std::string_view content = TrimRight(line.substr(indent));
            if (content.empty() || content[0] == '#')
                continue;
            if (content[0] == '\t')
                return false;  // a tab in the indentation: no YAML
            if (indent == 0 && Marker(content))
                continue;
            Close(indent, IsItem(content));
            if (!Entry(indent, content))
                return false;
        }
        return true;
    }

  private:
    // A mapping key or list item whose value is on the lines below.
    struct Frame {
        size_t indent;
        std::string key;
        bool bKey;           // a mapping key: its list may stand at its own indentation
        bool bFresh = true;  // no line below it yet: its scalar may still come on the next line
    };

    // Directives and document markers; a new document starts with no keys open.
    bool Marker(std::string_view content) {
        if (content[0] == '%')
            return true;
        if ((content.compare(0, 3, "---") == 0 || content.compare(0, 3, "...") == 0) &&
            (content.size() == 3 || content[3] == ' ')) {
            m_frames.clear();
            return true;
        }
        return false;
    }

    // Ends the keys that a line at this indentation is no longer below.
    void Close(size_t indent, bool bItem) {
        while (!m_frames.empty() && m_frames.back().indent >= indent) {
            if (bItem && m_frames.back().bKey && m_frames.back().indent == indent)
                break;
            m_frames.pop_back();
        }
    }

    // A key or item whose value follows on the lines below; false past the nesting allowed.
    bool Open(size_t indent, std::string key, bool bKey) {
        if (m_frames.size() == kMaxDepth)
            return false;
        m_frames.push_back({indent, std::move(key), bKey});
        return true;
    }

    // The keys of the open frames, then the last.
    std::vector<std::string> Keys(const std::string& last) const {
        std::vector<std::string> keys;
        for (const Frame& frame : m_frames)
            keys.push_back(frame.key);
        keys.push_back(last);
        return keys;
    }

    // A list item or a key with what follows it on the line.
    bool Entry(size_t indent, std::string_view content) {
        const bool bUnderFreshKey = !m_frames.empty() && m_frames.back().bKey &&
                                    m_frames.back().bFresh && m_frames.back().indent < indent;
        if (!m_frames.empty())
            m_frames.back().bFresh = false;
        const bool bItem = IsItem(content);
        while (IsItem(content)) {
            const std::string_view rest = TrimLeft(content.substr(1));
            const size_t inner = indent + (content.size() - rest.size());
            if (rest.empty())
                return Open(indent, "-", false);
            std::string key;
            std::string_view value;
            if (!IsItem(rest) && !SplitKey(rest, &key, &value))
                return Value(indent, "-", rest);
            if (!Open(indent, "-", false))
                return false;
            indent = inner;
            content = rest;
        }
        std::string key;
        std::string_view value;
        if (!SplitKey(content, &key, &value)) {
            if (bItem || !bUnderFreshKey)
                return false;
            // "key:" with its scalar on the lines below, indented.
            const Frame frame = m_frames.back();
            m_frames.pop_back();
            return Value(frame.indent, frame.key, content);
        }
        if (value.empty() || value[0] == '#')
            return Open(indent, std::move(key), true);
        return Value(indent, key, value);
    }

    // "key: value" or "key:", the key plain or quoted.
    static bool SplitKey(std::string_view content, std::string* pKey, std::string_view* pValue) {
        size_t colon = std::string_view::npos;
        if (content[0] == '"' || content[0] == '\'') {
            size_t used = 0;
            if (!Quoted(content, pKey, &used))
                return false;
            if (used >= content.size() || content[used] != ':')
                return false;
            colon = used;
        } else {
            for (size_t i = 0; i < content.size(); ++i) {
                if (content[i] == ':' && (i + 1 == content.size() || content[i + 1] == ' ')) {
                    colon = i;
                    break;
                }
            }
            if (colon == std::string_view::npos || colon == 0)
                return false;
            *pKey = std::string(TrimRight(content.substr(0, colon)));
        }
        if (colon + 1 < content.size() && content[colon + 1] != ' ')
            return false;
        *pValue = TrimLeft(content.substr(colon + 1));
        return true;
    }

    // A quoted scalar at the start of text, its line breaks folded to spaces; *pUsed is its length.
    static bool Quoted(std::string_view text, std::string* pOut, size_t* pUsed) {
        const char quote = text[0];
        for (size_t i = 1; i < text.size(); ++i) {
            const char c = text[i];
            if (c == quote) {
                if (quote == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
                    pOut->push_back('\'');
                    ++i;
                    continue;
                }
                *pUsed = i + 1;
                return true;
            }
            if (c == '\n') {
                while (!pOut->empty() &&
                       (pOut->back() == ' ' || pOut->back() == '\t' || pOut->back() == '\r'))
                    pOut->pop_back();
                while (i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\t'))
                    ++i;
                pOut->push_back(' ');
                continue;
            }
            if (quote == '"' && c == '\\') {
                size_t used = 0;
                if (!Escape(text.substr(i + 1), &used, pOut))
                    return false;
                i += used;
                continue;
            }
            pOut->push_back(c);
        }
        return false;  // not closed
    }

    // The value after a key or item: quoted, block, flow or plain, with the lines it takes.
    bool Value(size_t indent, const std::string& key, std::string_view value) {
        if (value[0] == '"' || value[0] == '\'')
            return QuotedValue(key, value);
        if (value[0] == '|' || value[0] == '>')
            return BlockValue(indent, key);
        if (value[0] == '{' || value[0] == '[')
            return FlowValue(value);
        std::string text(WithoutComment(value));
        // More deeply indented lines continue a plain scalar, folded with spaces.
        while (m_line < m_lines.size()) {
            const std::string_view next = m_lines[m_line];
            const size_t at = next.find_first_not_of(' ');
            if (at == std::string_view::npos || at <= indent || next[at] == '#')
                break;
            text += ' ';
            text += WithoutComment(next.substr(at));
            ++m_line;
        }
        return Emit(key, std::move(text));
    }

    bool QuotedValue(const std::string& key, std::string_view value) {
        // The scalar may go on over the next lines: read once from here to its closing quote.
        const std::string_view from = Rest(value);
        std::string text;
        size_t used = 0;
        if (!Quoted(from, &text, &used))
            return false;
        const std::string_view after = SkipLinesTo(from.data() + used);
        if (!after.empty() && after[0] != '#')
            return false;
        return Emit(key, std::move(text));
    }

    // A literal or folded block: the lines indented below the key, joined by newlines.
    bool BlockValue(size_t indent, const std::string& key) {
        std::string text;
        size_t blockIndent = std::string_view::npos;
        while (m_line < m_lines.size()) {
            const std::string_view next = m_lines[m_line];
            const size_t at = next.find_first_not_of(' ');
            if (at != std::string_view::npos && at <= indent)
                break;
            ++m_line;
            if (at == std::string_view::npos) {
                text += '\n';
                continue;
            }
            if (blockIndent == std::string_view::npos)
                blockIndent = at;
            text += std::string(next.substr(std::min(at, blockIndent))) + '\n';
        }
        return Emit(key, std::move(text));
    }

    // A flow collection holds nothing a launcher's paths are read from: it is passed over, over
    // as many lines as its brackets take.
    bool FlowValue(std::string_view value) {
        const std::string_view from = Rest(value);
        int depth = 0;
        char quote = 0;
        for (size_t i = 0; i < from.size(); ++i) {
            const char c = from[i];
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth <= 0) {
                const std::string_view after = SkipLinesTo(from.data() + i + 1);
                return depth == 0 && (after.empty() || after[0] == '#');
            }
        }
        return false;  // not closed
    }

    // The text from a value on this line to the end of the file, for what may span lines.
    std::string_view Rest(std::string_view value) const {
        return std::string_view(value.data(), m_text.size() - (value.data() - m_text.data()));
    }

    // Moves past the lines that a value spanning lines ended in; what follows it on its last line.
    std::string_view SkipLinesTo(const char* end) {
        std::string_view line = m_lines[m_line - 1];
        while (end > line.data() + line.size() && m_line < m_lines.size())
            line = m_lines[m_line++];
        const size_t at = std::min<size_t>(line.size(), end - line.data());
        return TrimLeft(line.substr(at));
    }

    // One scalar out, within the budget that keeps a crafted file from costing much memory.
    bool Emit(const std::string& key, std::string text) {
        std::vector<std::string> keys = Keys(key);
        size_t cost = sizeof(KeyedText) + text.size();
        for (const std::string& k : keys)
            cost += sizeof(std::string) + k.size();
        if (cost > kMaxOutput - m_nOutput)
            return false;
        m_nOutput += cost;
        m_pOut->push_back({std::move(keys), std::move(text)});
        return true;
    }

    std::string_view m_text;
    std::vector<std::string_view> m_lines;
    size_t m_line = 0;
    size_t m_nOutput = 0;
    std::vector<Frame> m_frames;
    std::vector<KeyedText>* m_pOut = nullptr;
};

}  // namespace

std::optional<std::vector<KeyedText>> ParseYamlScalars(std::string_view text) {
    std::vector<KeyedText> scalars;
    if (!YamlReader(text).Read(&scalars))
        return std::nullopt;
    return scalars;
}

}  // namespace tessaly::cli
