// A text value of a launcher's settings file, with the keys that lead to it, and the collector
// that the JSON and YAML readers fill.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessaly {

// Why a launcher's file could not be read for its texts.
enum class TextFault {
    None,
    Malformed,     // its text is not the format its launcher writes
    BeyondBounds,  // it nests deeper, or repeats more through aliases, than any launcher's file
};

// One scalar and its keys from the top down; an item of a list has the key "-".
struct KeyedText {
    std::vector<std::string> keys;
    std::string value;

    bool operator==(const KeyedText& other) const {
        return keys == other.keys && value == other.value;
    }
};

// The keys open on the way down a document, and the texts found under them. A crafted file can
// repeat a long key or value many times (YAML's aliases, or many values under long keys): the
// nesting and the memory the entries take are bounded, and a reader gives up past them.
class KeyedTextCollector {
  public:
    // Deeper than any launcher's file.
    static constexpr size_t kMaxDepth = 32;
    // Far more than all the texts of a launcher's largest file.
    static constexpr size_t kMaxOutput = size_t{16} << 20;

    // A mapping or a list opens below the current key; false past kMaxDepth.
    bool Open(bool bList) {
        if (m_keys.size() == kMaxDepth)
            return Beyond();
        m_keys.push_back(bList ? "-" : "");
        return true;
    }
    void Close() {
        if (!m_keys.empty())
            m_keys.pop_back();
    }
    // The key of the value that comes next in the innermost mapping.
    void Key(std::string key) {
        if (!m_keys.empty())
            m_keys.back() = std::move(key);
    }
    // A text under the keys open; false when the entries would cost more than kMaxOutput.
    bool Text(std::string value) {
        size_t cost = sizeof(KeyedText) + value.size();
        for (const std::string& key : m_keys)
            cost += sizeof(std::string) + key.size();
        if (cost > kMaxOutput - m_nOutput)
            return Beyond();
        m_nOutput += cost;
        m_entries.push_back({m_keys, std::move(value)});
        return true;
    }
    std::vector<KeyedText> Take() { return std::move(m_entries); }
    // A reader met a bound of its own (YAML's aliases of collections): false, as Open and Text.
    bool Beyond() {
        m_bBeyond = true;
        return false;
    }
    // Whether the reading was refused by a bound, not by the text's form.
    bool WentBeyond() const { return m_bBeyond; }

  private:
    std::vector<std::string> m_keys;
    std::vector<KeyedText> m_entries;
    size_t m_nOutput = 0;
    bool m_bBeyond = false;
};

}  // namespace tessaly
