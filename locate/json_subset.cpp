#include "locate/json_subset.h"

#include <cstdint>
#include <string>

#include "locate/code_point.h"

namespace tessaly::cli {

namespace {

// Deeper than any launcher writes; keeps a crafted file from growing the stack.
constexpr size_t kMaxDepth = 32;
// What the strings and their keys may take in memory, whatever the text repeats.
constexpr size_t kMaxOutput = size_t{16} << 20;

// A recursive reader whose depth is bounded; every step moves forward or fails.
class JsonReader {
  public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    // One whole value, nothing but blanks after it.
    bool ReadDocument(std::vector<KeyedText>* pOut) {
        m_pOut = pOut;
        if (!Value(0))
            return false;
        SkipSpace();
        return m_pos == m_text.size();
    }

  private:
    // Past the blanks JSON allows between tokens.
    void SkipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }

    // Past the character after the blanks, when it is c.
    bool Take(char c) {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Any value; a string goes out with its keys.
    bool Value(size_t depth) {
        SkipSpace();
        if (m_pos >= m_text.size())
            return false;
        const char c = m_text[m_pos];
        if (c == '{' || c == '[') {
            if (depth == kMaxDepth)
                return false;
            return c == '{' ? Object(depth + 1) : Array(depth + 1);
        }
        if (c == '"') {
            std::string text;
            if (!String(&text))
                return false;
            return Emit(std::move(text));
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return Number();
        return Word("true") || Word("false") || Word("null");
    }

    // One string out, within the budget that keeps a crafted file from costing much memory.
    bool Emit(std::string text) {
        size_t cost = sizeof(KeyedText) + text.size();
        for (const std::string& key : m_keys)
            cost += sizeof(std::string) + key.size();
        if (cost > kMaxOutput - m_nOutput)
            return false;
        m_nOutput += cost;
        m_pOut->push_back({m_keys, std::move(text)});
        return true;
    }

    // { "key": value, ... }, each value under its key.
    bool Object(size_t depth) {
        ++m_pos;
        if (Take('}'))
            return true;
        do {
            SkipSpace();
            std::string key;
            if (m_pos >= m_text.size() || m_text[m_pos] != '"' || !String(&key) || !Take(':'))
                return false;
            m_keys.push_back(std::move(key));
            const bool read = Value(depth);
            m_keys.pop_back();
            if (!read)
                return false;
        } while (Take(','));
        return Take('}');
    }

    // [ value, ... ], each item under "-".
    bool Array(size_t depth) {
        ++m_pos;
        if (Take(']'))
            return true;
        do {
            m_keys.push_back("-");
            const bool read = Value(depth);
            m_keys.pop_back();
            if (!read)
                return false;
        } while (Take(','));
        return Take(']');
    }

    // true, false or null.
    bool Word(std::string_view word) {
        if (m_text.compare(m_pos, word.size(), word) != 0)
            return false;
        m_pos += word.size();
        return true;
    }

    // Past a run of digits; how many there were.
    size_t Digits() {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
            ++m_pos;
        return m_pos - start;
    }

    // A number as JSON writes it, checked and passed over.
    bool Number() {
        if (m_text[m_pos] == '-')
            ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '0')
            ++m_pos;
        else if (Digits() == 0)
            return false;
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            if (Digits() == 0)
                return false;
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            if (Digits() == 0)
                return false;
        }
        return true;
    }

    // Four hex digits of a \u escape.
    bool Hex4(uint32_t* pValue) {
        if (m_pos > m_text.size() || !ReadHexDigits(m_text.substr(m_pos), 4, pValue))
            return false;
        m_pos += 4;
        return true;
    }

    // A \u escape, with the second half of a surrogate pair when one follows; a lone half
    // becomes U+FFFD, as a path cannot hold it.
    bool Unicode(std::string* pText) {
        uint32_t c = 0;
        if (!Hex4(&c))
            return false;
        if (c >= 0xD800 && c <= 0xDBFF && m_text.compare(m_pos, 2, "\\u") == 0) {
            const size_t back = m_pos;
            m_pos += 2;
            uint32_t low = 0;
            if (!Hex4(&low))
                return false;
            if (low >= 0xDC00 && low <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            else
                m_pos = back;
        }
        AppendUtf8(*pText, c);
        return true;
    }

    // A quoted string with its escapes resolved.
    bool String(std::string* pText) {
        for (++m_pos; m_pos < m_text.size();) {
            const char c = m_text[m_pos++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                pText->push_back(c);
                continue;
            }
            if (m_pos >= m_text.size())
                return false;
            const char e = m_text[m_pos++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    pText->push_back(e);
                    break;
                case 'b':
                    pText->push_back('\b');
                    break;
                case 'f':
                    pText->push_back('\f');
                    break;
                case 'n':
                    pText->push_back('\n');
                    break;
                case 'r':
                    pText->push_back('\r');
                    break;
                case 't':
                    pText->push_back('\t');
                    break;
                case 'u':
                    if (!Unicode(pText))
                        return false;
                    break;
                default:
                    return false;
            }
        }
        return false;  // unterminated
    }

    std::string_view m_text;
    size_t m_pos = 0;
    std::vector<std::string> m_keys;
    std::vector<KeyedText>* m_pOut = nullptr;
    size_t m_nOutput = 0;
};

}  // namespace

std::optional<std::vector<KeyedText>> ParseJsonStrings(std::string_view text) {
    std::vector<KeyedText> strings;
    if (!JsonReader(text).ReadDocument(&strings))
        return std::nullopt;
    return strings;
}

}  // namespace tessaly::cli
