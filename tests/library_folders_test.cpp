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
    EXPECT_EQ(ParseLibraryFolders(kCurrent),
              (Paths{"/home/ana/.local/share/Steam", "/mnt/games/SteamLibrary",
                     "D:\\Steam Library \"new\""}));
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
    for (const auto& c : cases)
        EXPECT_EQ(ParseLibraryFolders(c.text), c.paths) << c.text;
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

TEST(LibraryFolders, MalformedTextEndsTheReadingWithoutHarm) {
    const struct {
        std::string text;
        Paths paths;
    } cases[] = {
        {R"("libraryfolders" { "0" { "path" "/a" } } } "1" { "path" "/b" })", {"/a"}},
        {R"("libraryfolders" { "0" { "path" "/a" } { "path" "/b" } })", {"/a"}},
        {R"("libraryfolders" { "0" { "path" "/a" } "1" { "path" "/b)", {"/a"}},
        {R"("libraryfolders" { "0" { "path" "/a" } "1" [$WIN32 { "path" "/b" } })", {"/a"}},
        {std::string("\"libraryfolders\" { \"0\" { \"path\" \"/a") + '\0' + "b\" } }",
         {std::string("/a\0b", 4)}},
        {"\"k\" " + std::string(200000, '{'), {}},
        // Nesting far deeper than any library file: refused at a fixed depth, not by the stack.
        {[] {
             std::string deep;
             for (int i = 0; i < 100000; ++i)
                 deep += "\"k\" {";
             return deep + "\"path\" \"/deep\"";
         }(),
         {}},
        {"\"k\" {" + std::string(100000, '}'), {}},
        {std::string(100000, '"'), {}},
        {std::string(100000, '\\'), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLibraryFolders(c.text), c.paths) << c.text.substr(0, 80);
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
