#include "locate/launcher_yaml.h"

#include <yaml.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>
#include <optional>
#include <string>

namespace tessaly {

namespace {

// Nodes a document may hold once its aliases of collections stand for what they name: far more
// than a launcher's largest file, far fewer than an alias bomb's.
constexpr uint64_t kMaxExpandedNodes = uint64_t{1} << 20;

// A mapping waits for a key, then for its value; a sequence holds values only. nNodes: the nodes
// below it so far, an alias counted as all it names.
struct Collection {
    bool bMapping;
    std::string strAnchor;
    bool bAtKey = bMapping;
    uint64_t nNodes = 0;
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
                return Count(1) && Scalar(std::move(value));
            }
            case YAML_ALIAS_EVENT: {
                // An alias of no anchor before it is no YAML.
                const std::string name = Name(event.data.alias.anchor);
                const auto anchor = m_anchors.find(name);
                if (anchor == m_anchors.end())
                    return false;
                if (!anchor->second && !Count(m_collectionNodes[name]))
                    return false;
                return Scalar(anchor->second);
            }
            case YAML_MAPPING_START_EVENT:
                Forget(event.data.mapping_start.anchor);
                return Start(true, event.data.mapping_start.anchor);
            case YAML_SEQUENCE_START_EVENT:
                Forget(event.data.sequence_start.anchor);
                return Start(false, event.data.sequence_start.anchor);
            case YAML_MAPPING_END_EVENT:
            case YAML_SEQUENCE_END_EVENT: {
                const Collection closed = m_open.back();
                m_open.pop_back();
                m_collector.Close();
                if (!closed.strAnchor.empty())
                    m_collectionNodes[closed.strAnchor] = closed.nNodes + 1;
                Done();
                return Count(closed.nNodes + 1);
            }
            default:
                return true;
        }
    }

    std::vector<KeyedText> Take() { return m_collector.Take(); }
    bool WentBeyond() const { return m_collector.WentBeyond(); }

  private:
    static std::string Name(const yaml_char_t* anchor) {
        return reinterpret_cast<const char*>(anchor);
    }

    // An anchor now names a collection, whose aliases are passed over, never copied.
    void Forget(const yaml_char_t* anchor) {
        if (anchor)
            m_anchors[Name(anchor)] = std::nullopt;
    }

    // Adds nNodes to the collection open (the document's top when none); false, as the
    // collector's bounds, once it holds more than kMaxExpandedNodes.
    bool Count(uint64_t nNodes) {
        uint64_t& nOpen = m_open.empty() ? m_nTopNodes : m_open.back().nNodes;
        nOpen = nNodes > kMaxExpandedNodes - std::min(nOpen, kMaxExpandedNodes)
                    ? kMaxExpandedNodes + 1
                    : nOpen + nNodes;
        return nOpen <= kMaxExpandedNodes || m_collector.Beyond();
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
    bool Start(bool bMapping, const yaml_char_t* anchor) {
        if (!m_open.empty() && m_open.back().bAtKey)
            m_collector.Key("?");
        if (!m_collector.Open(!bMapping))
            return false;
        m_open.push_back({bMapping, anchor ? Name(anchor) : std::string()});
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
    // The nodes each anchor of a collection names, its aliases counted as what they name.
    std::map<std::string, uint64_t> m_collectionNodes;
    uint64_t m_nTopNodes = 0;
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

std::optional<std::vector<KeyedText>> ReadYamlScalars(std::string_view text, TextFault* pFault) {
    TextFault ignored = TextFault::None;
    TextFault& fault = pFault ? *pFault : ignored;
    fault = TextFault::None;
    try {
        Parser parser;
        if (!parser.Get()) {
            fault = TextFault::BeyondBounds;
            return std::nullopt;
        }
        yaml_parser_set_input_string(
            parser.Get(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
        ScalarEvents events;
        for (;;) {
            Event event;
            if (!yaml_parser_parse(parser.Get(), event.Get()) || !events.On(*event.Get())) {
                fault = events.WentBeyond() ? TextFault::BeyondBounds : TextFault::Malformed;
                return std::nullopt;
            }
            if (event.Get()->type == YAML_STREAM_END_EVENT)
                return events.Take();
        }
    } catch (const std::bad_alloc&) {
        fault = TextFault::BeyondBounds;
        return std::nullopt;
    }
}

}  // namespace tessaly
