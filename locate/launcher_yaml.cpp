#include "locate/launcher_yaml.h"

#include <yaml.h>

#include <map>
#include <new>
#include <optional>
#include <string>

namespace tessaly {

namespace {

// A mapping waits for a key, then for its value; a sequence holds values only.
struct Collection {
    bool bMapping;
    bool bAtKey = bMapping;
};

// Follows libyaml's events through the collections, giving each scalar its keys.
class ScalarEvents {
  public:
    // False when the event takes the reading past the collector's bounds.
    bool On(const yaml_event_t& event) {
        switch (event.type) {
            case YAML_SCALAR_EVENT: {
                std::string value(reinterpret_cast<const char*>(event.data.scalar.value),
                                  event.data.scalar.length);
                if (event.data.scalar.anchor)
                    m_anchors[Name(event.data.scalar.anchor)] = value;
                return Scalar(std::move(value));
            }
            case YAML_ALIAS_EVENT: {
                // An alias of no anchor before it is no YAML.
                const auto anchor = m_anchors.find(Name(event.data.alias.anchor));
                return anchor != m_anchors.end() && Scalar(anchor->second);
            }
            case YAML_MAPPING_START_EVENT:
                Forget(event.data.mapping_start.anchor);
                return Start(true);
            case YAML_SEQUENCE_START_EVENT:
                Forget(event.data.sequence_start.anchor);
                return Start(false);
            case YAML_MAPPING_END_EVENT:
            case YAML_SEQUENCE_END_EVENT:
                m_open.pop_back();
                m_collector.Close();
                Done();
                return true;
            default:
                return true;
        }
    }

    std::vector<KeyedText> Take() { return m_collector.Take(); }

  private:
    static std::string Name(const yaml_char_t* anchor) {
        return reinterpret_cast<const char*>(anchor);
    }

    // An anchor now names a collection, whose aliases are passed over, never copied.
    void Forget(const yaml_char_t* anchor) {
        if (anchor)
            m_anchors[Name(anchor)] = std::nullopt;
    }

    // A scalar, or none for an alias of a collection: a key, or a value under the keys.
    bool Scalar(std::optional<std::string> value) {
        if (!m_open.empty() && m_open.back().bAtKey) {
            m_collector.Key(value.value_or("?"));
            m_open.back().bAtKey = false;
            return true;
        }
        const bool kept = !value || m_collector.Text(std::move(*value));
        Done();
        return kept;
    }

    // A mapping or sequence opens; as a key, it is one no path has.
    bool Start(bool bMapping) {
        if (!m_open.empty() && m_open.back().bAtKey)
            m_collector.Key("?");
        if (!m_collector.Open(!bMapping))
            return false;
        m_open.push_back({bMapping});
        return true;
    }

    // A node ended: in a mapping, a key's node is followed by its value's, a value's by a key.
    void Done() {
        if (!m_open.empty() && m_open.back().bMapping)
            m_open.back().bAtKey = !m_open.back().bAtKey;
    }

    KeyedTextCollector m_collector;
    std::vector<Collection> m_open;
    // The anchors so far by name: the scalar each names, none for a collection.
    std::map<std::string, std::optional<std::string>> m_anchors;
};

// libyaml's parser, released on every path out.
class Parser {
  public:
    Parser() { m_bReady = yaml_parser_initialize(&m_parser) != 0; }
    ~Parser() {
        if (m_bReady)
            yaml_parser_delete(&m_parser);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    yaml_parser_t* Get() { return m_bReady ? &m_parser : nullptr; }

  private:
    yaml_parser_t m_parser;
    bool m_bReady;
};

// One event of libyaml, released on every path out.
class Event {
  public:
    Event() = default;
    ~Event() { yaml_event_delete(&m_event); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    yaml_event_t* Get() { return &m_event; }

  private:
    yaml_event_t m_event{};
};

}  // namespace

std::optional<std::vector<KeyedText>> ReadYamlScalars(std::string_view text) {
    try {
        Parser parser;
        if (!parser.Get())
            return std::nullopt;
        yaml_parser_set_input_string(
            parser.Get(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
        ScalarEvents events;
        for (;;) {
            Event event;
            if (!yaml_parser_parse(parser.Get(), event.Get()) || !events.On(*event.Get()))
                return std::nullopt;
            if (event.Get()->type == YAML_STREAM_END_EVENT)
                return events.Take();
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace tessaly
