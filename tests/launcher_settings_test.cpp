// Reading the JSON of Heroic's settings and the YAML of Lutris' games and Bottles' library: the
// shapes those launchers write, and text that is cut short, garbled or nested without end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locate/json_subset.h"
#include "locate/yaml_subset.h"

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
        // \\ \/ \" stand for themselves; a surrogate pair is one character (U+1F3AE), a lone
        // half is U+FFFD.
        {"escapes", R"({"p": "C:\\Games\/x \"q\" \u00e9\ud83c\udfae\ud800x\t"})",
         "p=C:\\Games/x \"q\" \xC3\xA9\xF0\x9F\x8E\xAE\xEF\xBF\xBDx\t\n"},
        {"lists, numbers and words",
         R"({"a": ["x", {"b": "y"}, 1.5e-3, -0, 10E+2, true, false, null, []], "c": {}})",
         "a/-=x\na/-/b=y\n"},
        {"a bare string", R"( "alone" )", "=alone\n"},
        {"32 lists deep", std::string(32, '[') + "\"x\"" + std::string(32, ']'),
         "-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-=x\n"},
        {"empty", "", nullptr},
        {"cut short", R"({"Vantarra": {"winePrefix": "/home/ana)", nullptr},
        {"no value", R"({"a":})", nullptr},
        {"no colon", R"({"a" "b"})", nullptr},
        {"trailing comma", R"(["a",])", nullptr},
        {"text after the value", R"({"a":"b"} x)", nullptr},
        {"a tab inside a string", "\"a\tb\"", nullptr},
        {"leading zero", "01", nullptr},
        {"no digit after the point", "1.", nullptr},
        {"a lone minus", "-", nullptr},
        {"unknown escape", R"("\x41")", nullptr},
        {"short \\u escape", R"("\u12")", nullptr},
        {"single quotes", "{'a': 'b'}", nullptr},
        {"a word cut short", "tru", nullptr},
        {"33 lists deep", std::string(33, '[') + std::string(33, ']'), nullptr},
        {"a million brackets", std::string(1 << 20, '['), nullptr},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(ParseJsonStrings(c.text)), c.expected ? c.expected : "(not read)");
    }
}

// A Lutris game file as Lutris writes it (PyYAML), with a path long enough to be folded.
constexpr char kLutrisGame[] = R"(game:
  arch: win64
  exe: /home/ana/Games/vantarra/drive_c/Program Files/Vantarra/Vantarra.exe
  prefix: /home/ana/Games/a folder with a name long enough that PyYAML folds
    it onto a second line
game_slug: vantarra
name: Vantarra
runner: wine
script:
  files: []
system:
  env:
    DXVK_HUD: '0'
wine:
  version: lutris-7.2-2-x86_64
year: 2021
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
        {"a Lutris game", kLutrisGame,
         "game/arch=win64\n"
         "game/exe=/home/ana/Games/vantarra/drive_c/Program Files/Vantarra/Vantarra.exe\n"
         "game/prefix=/home/ana/Games/a folder with a name long enough that PyYAML folds it "
         "onto a second line\n"
         "game_slug=vantarra\nname=Vantarra\nrunner=wine\nsystem/env/DXVK_HUD=0\n"
         "wine/version=lutris-7.2-2-x86_64\nyear=2021\n"},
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
        {"quoted scalars and keys, comments",
         "p: \"C:\\\\Games\\t\\\"x\\\" \\u00e9\\x41\"\nq: 'it''s # no comment'\n"
         "\"a b\": c # a comment\ns: a#b\n# a line of comment\n'k': \"\"\n",
         "p=C:\\Games\t\"x\" \xC3\xA9"
         "A\nq=it's # no comment\na b=c\ns=a#b\nk=\n"},
        {"a quoted scalar over two lines", "p: \"one\n    two\"\nq: x\n", "p=one two\nq=x\n"},
        {"scalars on the lines below their keys",
         "game:\n  prefix:\n    /home/ana/a long\n    path\n  exe:\n    \"/x.exe\"\nname: n\n",
         "game/prefix=/home/ana/a long path\ngame/exe=/x.exe\nname=n\n"},
        {"a literal block", "d: |\n  line 1\n    line 2\n\n  line 3\ne: f\n",
         "d=line 1\n  line 2\n\nline 3\n\ne=f\n"},
        {"a flow mapping over two lines", "f: {a: 1,\n  b: [2, 3]}\ng: h\n", "g=h\n"},
        {"byte order mark, CRLF, markers, directive",
         "\xEF\xBB\xBF%YAML 1.1\r\n---\r\ngame:\r\n  prefix: /x\r\n...\r\n", "game/prefix=/x\n"},
        {"32 keys deep", NestedKeys(31),
         "k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/k/v=x\n"},
        {"empty", "", ""},
        {"a tab in the indentation", "game:\n\tprefix: /x\n", nullptr},
        {"a line that is no key", "game:\n  prefix: /x\n  just text\n", nullptr},
        {"no space after the colon", "key:value\n", nullptr},
        {"a quote not closed", "a: 'open\nb: c\n", nullptr},
        {"an escape YAML has not", "a: \"bad \\q\"\n", nullptr},
        {"text after a quoted scalar", "a: 'x' y\n", nullptr},
        {"a flow list not closed", "a: [1, 2\n", nullptr},
        {"a flow list closed twice", "a: [1]]\n", nullptr},
        {"33 keys deep", NestedKeys(33), nullptr},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(ParseYamlScalars(c.text)), c.expected ? c.expected : "(not read)");
    }
}

// What a crafted file repeats cannot make the entries cost more than a bounded amount of memory:
// long keys nested deep, then a value repeated under them.
TEST(LauncherSettings, RepeatedValuesUnderLongKeysAreRefused) {
    const std::string key(30000, 'k');
    std::string yaml, json;
    for (int i = 0; i < 30; ++i) {
        yaml += std::string(static_cast<size_t>(i), ' ') + key + ":\n";
        json += "{\"" + key + "\":";
    }
    json += "[";
    for (int i = 0; i < 1000; ++i) {
        yaml += std::string(30, ' ') + "v: x\n";
        json += std::string(i ? "," : "") + "\"x\"";
    }
    json += "]" + std::string(30, '}');
    EXPECT_FALSE(ParseYamlScalars(yaml));
    EXPECT_FALSE(ParseJsonStrings(json));
}

}  // namespace
}  // namespace tessaly::cli
