#include "locate/launcher_json.h"

#include <new>
#include <nlohmann/json.hpp>

namespace tessaly {

namespace {

using Json = nlohmann::json;

// Hands the strings that the JSON parser meets to the collector, and stops the parser at the
// first thing the collector refuses; builds no tree of the document.
class StringEvents : public nlohmann::json_sax<Json> {
  public:
    explicit StringEvents(KeyedTextCollector* pCollector) : m_pCollector(pCollector) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool string(string_t& value) override { return m_pCollector->Text(std::move(value)); }
    bool start_object(std::size_t) override { return m_pCollector->Open(false); }
    bool key(string_t& key) override {
        m_pCollector->Key(std::move(key));
        return true;
    }
    bool end_object() override {
        m_pCollector->Close();
        return true;
    }
    bool start_array(std::size_t) override { return m_pCollector->Open(true); }
    bool end_array() override {
        m_pCollector->Close();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    KeyedTextCollector* m_pCollector;
};

}  // namespace

std::optional<std::vector<KeyedText>> ReadJsonStrings(std::string_view text, TextFault* pFault) {
    KeyedTextCollector collector;
    StringEvents events(&collector);
    TextFault fault = TextFault::None;
    try {
        if (!Json::sax_parse(text, &events))
            fault = collector.WentBeyond() ? TextFault::BeyondBounds : TextFault::Malformed;
    } catch (const nlohmann::json::exception&) {
        fault = TextFault::Malformed;
    } catch (const std::bad_alloc&) {
        fault = TextFault::BeyondBounds;
    }
    if (pFault)
        *pFault = fault;
    if (fault != TextFault::None)
        return std::nullopt;
    return collector.Take();
}

}  // namespace tessaly
