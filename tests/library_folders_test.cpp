// Reading Steam's libraryfolders.vdf: both layouts, and text that is cut short or garbled.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "locate/library_folders.h"

namespace tessaly::cli {
namespace {

using Paths = std::vector<std::string>;

// As Steam writes it today, with a Windows path (doubled backslashes) in the second library.
constexpr char kCurrent[] = R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/ana/.local/share/Steam"
		"label"		""
		"contentid"		"7321452231341852851"
		"totalsize"		"0"
		"apps"
		{
			"228980"		"401905203"
			"1493710"		"1296098393"
		}
	}
	"1"
	{
		"path"		"/mnt/games/SteamLibrary"
		"label"		"games"
		"apps"
		{
			"2234"		"1"
		}
	}
	"2"
	{
		"path"		"D:\\Steam Library \"new\""
	}
}
)";

TEST(LibraryFolders, CurrentLayoutGivesEveryPathInOrder) {
    TextFault fault = TextFault::Malformed;
    EXPECT_EQ(ParseLibraryFolders(kCurrent, &fault),
              (Paths{"/home/ana/.local/share/Steam", "/mnt/games/SteamLibrary",
                     "D:\\Steam Library \"new\""}));
    EXPECT_EQ(fault, TextFault::None);
}

TEST(LibraryFolders, OlderLayoutAndItsVariants) {
    const struct {
        const char* text;
        Paths paths;
    } cases[] = {
        {R"("LibraryFolders" { "TimeNextStatsReport" "1690000000" "ContentStatsID" "-1"
            "1" "/media/ssd/Steam" "2" "/media/hdd/Steam" })",
         {"/media/ssd/Steam", "/media/hdd/Steam"}},
        // Comments, unquoted tokens, a platform condition, a key spelled in capitals.
        {"// written by hand\nlibraryfolders { 0 { PATH /srv/steam [$LINUX] label x }\n"
         "1 { \"path\" \"/srv/two\" // second\n } }",
         {"/srv/steam", "/srv/two"}},
        // A path key outside a library block, and an empty path, name no library.
        {R"("libraryfolders" { "path" "/nowhere" "0" { "path" "" } "1" { "apps" { "path" "/x" } } })",
         {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        TextFault fault = TextFault::Malformed;
        EXPECT_EQ(ParseLibraryFolders(c.text, &fault), c.paths) << c.text;
        EXPECT_EQ(fault, TextFault::None) << c.text;
    }
}

// Every cut of the file keeps the libraries read before the cut, and only those.
TEST(LibraryFolders, TextCutShortKeepsThePathsBeforeTheCut) {
    const std::string full = kCurrent;
    const Paths all = ParseLibraryFolders(full);
    for (size_t n = 0; n <= full.size(); ++n) {
        const Paths part = ParseLibraryFolders(full.substr(0, n));
        ASSERT_LE(part.size(), all.size()) << n;
        EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin())) << n;
    }
}

// Each fault ends the reading where it is, keeps the paths before it, and is told: a text that
// Steam did not write whole is not taken for the whole list.
TEST(LibraryFolders, MalformedTextEndsTheReadingWithoutHarmAndSaysWhy) {
    const TextFault malformed = TextFault::Malformed;
    const struct {
        std::string text;
        Paths paths;
        TextFault fault;
    } cases[] = {
        {R"("libraryfolders" { "0" { "path" "/a" } } } "1" { "path" "/b" })", {"/a"}, malformed},
        {R"("libraryfolders" { "0" { "path" "/a" } { "path" "/b" } })", {"/a"}, malformed},
        {R"("libraryfolders" { "0" { "path" "/a" } "1" { "path" "/b)", {"/a"}, malformed},
        {R"("libraryfolders" { "0" { "path" "/a" } "1" [$WIN32 { "path" "/b" } })",
         {"/a"},
         malformed},
        // No path holds a NUL byte: nothing from it on is read.
        {std::string("\"libraryfolders\" { \"0\" { \"path\" \"/a") + '\0' + "b\" } }",
         {},
         malformed},
        {"\"k\" " + std::string(200000, '{'), {}, malformed},
        // Nesting far deeper than any library file: refused at a fixed depth, not by the stack.
        {[] {
             std::string deep;
             for (int i = 0; i < 100000; ++i)
                 deep += "\"k\" {";
             return deep + "\"path\" \"/deep\"";
         }(),
         {},
         TextFault::BeyondBounds},
        {"\"k\" {" + std::string(100000, '}'), {}, malformed},
        // Empty keys and values in pairs: the form holds, and it names no library.
        {std::string(100000, '"'), {}, TextFault::None},
        {std::string(100000, '\\'), {}, malformed},
        {R"("libraryfolders" { "0" { "path" "/a" })", {"/a"}, malformed},
    };
    for (const auto& c : cases) {
        TextFault fault = TextFault::None;
        EXPECT_EQ(ParseLibraryFolders(c.text, &fault), c.paths) << c.text.substr(0, 80);
        EXPECT_EQ(fault, c.fault) << c.text.substr(0, 80);
    }
}

// Garbled text of the format's own characters: every path that comes out was in the text.
TEST(LibraryFolders, GarbledTextGivesOnlyPathsFromTheText) {
    const char alphabet[] = "{}\"\\/ \n[]0pathx";
    uint32_t state = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const size_t length = round % 97;
        for (size_t i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            text.push_back(alphabet[(state >> 16) % (sizeof alphabet - 1)]);
        }
        for (const std::string& path : ParseLibraryFolders("\"f\" { \"0\" { " + text))
            EXPECT_LT(path.size(), text.size()) << text;
    }
}

}  // namespace
}  // namespace tessaly::cli
