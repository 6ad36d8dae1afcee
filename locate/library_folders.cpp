#include "locate/library_folders.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tessaly {

namespace {

// Deeper nesting than any real file has; stops a crafted file from growing the stack.
constexpr size_t kMaxDepth = 32;

// A brace, a string (quoted or bare), the end, or text that cannot be read on.
struct Token {
    enum Kind { Open, Close, Text, End, Bad } kind;
    std::string text;
};

// Reads the key-value text one token at a time; every call moves past at least one character
// until End or Bad, so no input can make it loop.
class Tokenizer {
  public:
    explicit Tokenizer(std::string_view text) : m_text(text) {}

    Token Next() {
        for (;;) {
            while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(Peek())))
                ++m_pos;
            if (m_pos >= m_text.size())
                return {Token::End, {}};
            if (m_text.compare(m_pos, 2, "//") == 0) {
                const size_t eol = m_text.find('\n', m_pos);
                m_pos = eol == std::string_view::npos ? m_text.size() : eol + 1;
                continue;
            }
            const char c = Peek();
            if (c == '{' || c == '}') {
                ++m_pos;
                return {c == '{' ? Token::Open : Token::Close, {}};
            }
            if (c == '"')
                return Quoted();
            if (c == '[') {
                // A platform condition such as [$WIN32] qualifies the pair before it; it names
                // no folder, so it is passed over.
                const size_t end = m_text.find(']', m_pos);
                if (end == std::string_view::npos)
                    return {Token::Bad, {}};
                m_pos = end + 1;
                continue;
            }
            return Bare();
        }
    }

  private:
    char Peek() const { return m_text[m_pos]; }

    Token Quoted() {
        std::string text;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            char c = m_text[m_pos];
            if (c == '"') {
                ++m_pos;
                return {Token::Text, text};
            }
            if (c == '\\' && m_pos + 1 < m_text.size()) {
                c = m_text[++m_pos];
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            text.push_back(c);
        }
        return {Token::Bad, {}};  // unterminated
    }

    Token Bare() {
        const size_t start = m_pos;
        while (m_pos < m_text.size()) {
            const char c = Peek();
            if (std::isspace(static_cast<unsigned char>(c)) || c == '{' || c == '}' || c == '"')
                break;
            ++m_pos;
        }
        return {Token::Text, std::string(m_text.substr(start, m_pos - start))};
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

// The old layout numbers its libraries "1", "2", ...
bool AllDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Steam writes "path"; hand-edited files are not always so careful.
bool IsPathKey(std::string key) {
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key == "path";
}

}  // namespace

std::vector<std::string> ParseLibraryFolders(std::string_view text, TextFault* pFault) {
    TextFault ignored = TextFault::None;
    TextFault& fault = pFault ? *pFault : ignored;
    fault = TextFault::None;
    std::vector<std::string> folders;
    // No text that Steam writes holds a NUL byte: what follows it is no list.
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        fault = TextFault::Malformed;
        text = text.substr(0, nul);
    }
    Tokenizer tokens(text);
    size_t depth = 0;
    std::optional<std::string> key;
    for (;;) {
        Token token = tokens.Next();
        switch (token.kind) {
            case Token::End:
                // A file cut short leaves a pair or a brace open.
                if (key || depth != 0)
                    fault = TextFault::Malformed;
                return folders;
            case Token::Bad:
                fault = TextFault::Malformed;
                return folders;
            case Token::Open:
                if (!key || depth == kMaxDepth) {
                    fault = key ? TextFault::BeyondBounds : TextFault::Malformed;
                    return folders;
                }
                ++depth;
                key.reset();
                break;
            case Token::Close:
                if (key || depth == 0) {
                    fault = TextFault::Malformed;
                    return folders;
                }
                --depth;
                break;
            case Token::Text:
                if (!key) {
                    key = std::move(token.text);
                    break;
                }
                // Depth 1: the old layout's "N" "path"; depth 2: "path" inside a library's block.
                if (!token.text.empty() &&
                    ((depth == 1 && AllDigits(*key)) || (depth == 2 && IsPathKey(*key))))
                    folders.push_back(std::move(token.text));
                key.reset();
                break;
        }
    }
}

}  // namespace tessaly
