// Reading the JSON of Heroic's settings and the YAML of Lutris' games and Bottles' files: the
// shapes those launchers write, what any YAML writer may write, and text that is cut short,
// garbled, nested without end or repeated by aliases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locate/launcher_json.h"
#include "locate/launcher_yaml.h"

namespace tessaly::cli {
namespace {

using Entries = std::vector<KeyedText>;

// Entries as "key/key=value" lines, which read better in a failure than the structs.
std::string Lines(const std::optional<Entries>& entries) {
    if (!entries)
        return "(not read)";
    std::string lines;
    for (const KeyedText& entry : *entries) {
        for (size_t i = 0; i < entry.keys.size(); ++i)
            lines += (i ? "/" : "") + entry.keys[i];
        lines += "=" + entry.value + "\n";
    }
    return lines;
}

struct ParseCase {
    const char* name;
    std::string text;
    const char* expected;  // the lines of Lines(); nullptr when the text is refused
};

// Heroic's GamesConfig/<id>.json as it writes it: the game's settings under its id.
constexpr char kHeroicGame[] = R"({
  "Vantarra": {
    "autoInstallDxvk": true,
    "language": "",
    "nice": 0,
    "otherOptions": null,
    "winePrefix": "/home/ana/Games/Heroic/Prefixes/Vantarra",
    "wineVersion": {
      "bin": "/usr/bin/wine",
      "name": "Wine Default",
      "type": "wine"
    }
  },
  "version": "v0",
  "explicit": true
})";

TEST(JsonStrings, EveryStringWithItsKeys) {
    const ParseCase cases[] = {
        {"Heroic's game settings", kHeroicGame,
         "Vantarra/language=\n"
         "Vantarra/winePrefix=/home/ana/Games/Heroic/Prefixes/Vantarra\n"
         "Vantarra/wineVersion/bin=/usr/bin/wine\n"
         "Vantarra/wineVersion/name=Wine Default\n"
         "Vantarra/wineVersion/type=wine\n"
         "version=v0\n"},
        // \\ \/ \" stand for themselves; a surrogate pair is one character (U+1F3AE).
        {"escapes", R"({"p": "C:\\Games\/x \"q\" \u00e9\u7dad\ud83c\udfae\t"})",
         "p=C:\\Games/x \"q\" \xC3\xA9\xE7\xB6\xAD\xF0\x9F\x8E\xAE\t\n"},
        {"lists, numbers and words",
         R"({"a": ["x", {"b": "y"}, 1.5e-3, -0, 10E+2, true, false, null, []], "c": {}})",
         "a/-=x\na/-/b=y\n"},
        {"a key after a nested object", R"({"a": {"b": "x"}, "c": "y"})", "a/b=x\nc=y\n"},
        {"a bare string", R"( "alone" )", "=alone\n"},
        {"32 lists deep", std::string(32, '[') + "\"x\"" + std::string(32, ']'),
         "-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-=x\n"},
        {"empty", "", nullptr},
        {"cut short", R"({"Vantarra": {"winePrefix": "/home/ana)", nullptr},
        {"no value", R"({"a":})", nullptr},
        {"trailing comma", R"(["a",])", nullptr},
        {"text after the value", R"({"a":"b"} x)", nullptr},
        {"a tab inside a string", "\"a\tb\"", nullptr},
        {"a lone surrogate", R"("\ud800x")", nullptr},
        {"bytes that are not UTF-8", "\"\xff\xfe\"", nullptr},
        {"single quotes", "{'a': 'b'}", nullptr},
        {"33 lists deep", std::string(33, '[') + std::string(33, ']'), nullptr},
        {"a million brackets", std::string(1 << 20, '['), nullptr},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(ReadJsonStrings(c.text)), c.expected ? c.expected : "(not read)");
    }
}

// A Lutris game's file exactly as Lutris writes it (PyYAML's safe_dump): a path with Chinese
// characters is escaped as \uXXXX, and a long one is folded over lines ending in a backslash.
constexpr char kLutrisGame[] = R"(game:
  exe: "/home/ana/Games/\u7DAD\u5766\u62C9/drive_c/Program Files/Vantarra/Vantarra.exe"
  prefix: "/run/media/ana/\u904A\u6232\u5361/Games/\u7DAD\u5766\u62C9 \u7E41\u9AD4\
    \u4E2D\u6587\u7248 (Traditional Chinese Edition)/\u4E00\u500B\u5F88\u9577\u7684\
    \u8CC7\u6599\u593E\u540D\u7A31"
name: "\u7DAD\u5766\u62C9"
runner: wine
wine:
  version: lutris-7.2-2-x86_64
)";

// Bottles' library.yml: each entry names its bottle.
constexpr char kBottlesLibrary[] = R"(5d4b0c1e-1b2a-4c3d-9e8f-0a1b2c3d4e5f:
    bottle:
        name: Games
        path: Games
    id: 5d4b0c1e-1b2a-4c3d-9e8f-0a1b2c3d4e5f
    name: Vantarra
    thumbnail: ''
)";

// n mapping keys, each inside the one before.
std::string NestedKeys(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += std::string(static_cast<size_t>(i), ' ') + "k:\n";
    return text + std::string(static_cast<size_t>(n), ' ') + "v: x\n";
}

TEST(YamlScalars, EveryScalarWithItsKeys) {
    const ParseCase cases[] = {
        {"a Lutris game as PyYAML writes it", kLutrisGame,
         "game/exe=/home/ana/Games/維坦拉/drive_c/Program Files/Vantarra/Vantarra.exe\n"
         "game/prefix=/run/media/ana/遊戲卡/Games/維坦拉 繁體中文版 (Traditional Chinese "
         "Edition)/一個很長的資料夾名稱\n"
         "name=維坦拉\nrunner=wine\nwine/version=lutris-7.2-2-x86_64\n"},
        {"Bottles' library", kBottlesLibrary,
         "5d4b0c1e-1b2a-4c3d-9e8f-0a1b2c3d4e5f/bottle/name=Games\n"
         "5d4b0c1e-1b2a-4c3d-9e8f-0a1b2c3d4e5f/bottle/path=Games\n"
         "5d4b0c1e-1b2a-4c3d-9e8f-0a1b2c3d4e5f/id=5d4b0c1e-1b2a-4c3d-9e8f-0a1b2c3d4e5f\n"
         "5d4b0c1e-1b2a-4c3d-9e8f-0a1b2c3d4e5f/name=Vantarra\n"
         "5d4b0c1e-1b2a-4c3d-9e8f-0a1b2c3d4e5f/thumbnail=\n"},
        {"lists at and below their key's indentation",
         "args:\n- -windowed\n- key: value\n  other: two\nnested:\n  - a\n  -   b\nafter: c\n",
         "args/-=-windowed\nargs/-/key=value\nargs/-/other=two\nnested/-=a\nnested/-=b\n"
         "after=c\n"},
        {"block scalars with chomping, folded text",
         "a: |-\n  one\n  two\n\nb: >+\n  three\n  four\n\n\nc: >\n  five\n  six\n\n  seven\n"
         "d: x\n",
         "a=one\ntwo\nb=three four\n\n\n\nc=five six\nseven\n\nd=x\n"},
        {"a blank line inside a plain value", "p: /home/ana/a long\n\n  path\nq: r\n",
         "p=/home/ana/a long\npath\nq=r\n"},
        {"anchors, and an alias of a scalar as a value and as a key",
         "base: &b /home/ana/Games\ngame:\n  prefix: *b\n  *b : k\n",
         "base=/home/ana/Games\ngame/prefix=/home/ana/Games\ngame//home/ana/Games=k\n"},
        {"an alias of a mapping is passed over", "defaults: &d\n  prefix: /a\ngame: *d\nname: n\n",
         "defaults/prefix=/a\nname=n\n"},
        {"a key that is a mapping", "? {a: b}\n: v\nc: d\n", "?/a=b\n?=v\nc=d\n"},
        {"flow collections", "f: {a: 1, b: [2, 3]}\ng: h\n", "f/a=1\nf/b/-=2\nf/b/-=3\ng=h\n"},
        {"tags, documents, byte order mark, CRLF",
         "\xEF\xBB\xBF%YAML 1.1\r\n---\r\ngame: !!str\r\n  /x\r\n...\r\n---\r\nname: n\r\n",
         "game=/x\nname=n\n"},
        {"32 keys deep", NestedKeys(31),
         "k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/v=x\n"},
        {"empty", "", ""},
        {"a tab in the indentation", "game:\n\tprefix: /x\n", nullptr},
        {"a line that is no key", "game:\n  prefix: /x\n  just text\n", nullptr},
        {"a quote not closed", "a: 'open\nb: c\n", nullptr},
        {"an escape YAML has not", "a: \"bad \\q\"\n", nullptr},
        {"a flow list not closed", "a: [1, 2\n", nullptr},
        {"an alias with no anchor", "a: *nowhere\n", nullptr},
        {"bytes that are not UTF-8", "a: \xff\xfe\n", nullptr},
        {"33 keys deep", NestedKeys(33), nullptr},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(ReadYamlScalars(c.text)), c.expected ? c.expected : "(not read)");
    }
}

// The "billion laughs": each list holds the one before ten times. Aliases of lists are never
// copied, yet a document that would hold billions of nodes is none a launcher wrote: it is refused
// as beyond the bounds, while a few aliases of a list, as PyYAML writes them, are passed over.
TEST(YamlScalars, AnAliasBombOfListsIsRefusedAsBeyondTheBoundsNotExpanded) {
    std::string text = "l0: &l0 [lol, lol]\n";
    for (int i = 1; i < 10; ++i) {
        text += "l" + std::to_string(i) + ": &l" + std::to_string(i) + " [";
        for (int j = 0; j < 10; ++j)
            text += std::string(j ? ", " : "") + "*l" + std::to_string(i - 1);
        text += "]\n";
    }
    TextFault fault = TextFault::None;
    EXPECT_FALSE(ReadYamlScalars(text, &fault));
    EXPECT_EQ(fault, TextFault::BeyondBounds);
    EXPECT_EQ(Lines(ReadYamlScalars("l0: &l0 [lol, lol]\nl1: [*l0, *l0]\n", &fault)),
              "l0/-=lol\nl0/-=lol\n");
    EXPECT_EQ(fault, TextFault::None);
}

// What a crafted file repeats cannot make the entries cost more than a bounded amount of memory:
// an alias of a long scalar repeated, and long keys nested deep with values repeated under them.
TEST(LauncherSettings, RepeatedTextsAreRefusedPastABound) {
    std::string aliases = "a: &a " + std::string(500000, 'x') + "\nl:\n";
    for (int i = 0; i < 100000; ++i)
        aliases += "- *a\n";

    const std::string key(30000, 'k');
    std::string yaml, json;
    for (int i = 0; i < 30; ++i) {
        yaml += std::string(static_cast<size_t>(i), ' ') + key + ":\n";
        json += "{\"" + key + "\":";
    }
    json += "[";
    yaml += std::string(30, ' ') + "v:\n";
    for (int i = 0; i < 1000; ++i) {
        yaml += std::string(30, ' ') + "- x\n";
        json += std::string(i ? "," : "") + "\"x\"";
    }
    json += "]" + std::string(30, '}');
    // The aliases and the JSON are refused by the bounds, not for their form: the note says
    // which. (libyaml takes no key longer than 1024 characters: the YAML's form is refused.)
    TextFault fault = TextFault::None;
    EXPECT_FALSE(ReadYamlScalars(aliases, &fault));
    EXPECT_EQ(fault, TextFault::BeyondBounds);
    EXPECT_FALSE(ReadYamlScalars(yaml));
    EXPECT_FALSE(ReadJsonStrings(json, &fault));
    EXPECT_EQ(fault, TextFault::BeyondBounds);
    EXPECT_FALSE(ReadJsonStrings("{\"a\": [1, 2", &fault));
    EXPECT_EQ(fault, TextFault::Malformed);
}

}  // namespace
}  // namespace tessaly::cli
