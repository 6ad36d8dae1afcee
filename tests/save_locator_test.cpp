// Which located saves a conversion without paths takes, and the documents folder of Windows.
#include <gtest/gtest.h>

#include "tests/save_fixtures.h"
#include "locate/save_locator.h"

namespace tessaly::cli {
namespace {

using test::Wide;

// Three documents folders, A, B and C; which saves exist in which, and in which the folders of
// the saves that do not exist are missing too.
std::vector<SaveLocation> Locations(const std::string& enIn, const std::string& tcIn,
                                    const std::string& noFolderIn) {
    std::vector<SaveLocation> locations;
    const std::string folders = "ABC";
    for (size_t i = 0; i < folders.size(); ++i) {
        const WString f(1, static_cast<char16_t>(folders[i]));
        const bool en = enIn.find(folders[i]) != std::string::npos;
        const bool tc = tcIn.find(folders[i]) != std::string::npos;
        const bool folder = noFolderIn.find(folders[i]) == std::string::npos;
        locations.push_back({EDITION_EN, f + u"/en", i, en, en || folder});
        locations.push_back({EDITION_TC, f + u"/tc", i, tc, tc || folder});
    }
    return locations;
}

TEST(ChooseSavePair, TakesTheOneSourceAndTheTargetBesideIt) {
    const struct {
        ConversionDirection direction;
        const char* en;  // folders that hold an EN save
        const char* tc;  // folders that hold a TC save
        const char* noFolder;
        PairChoice choice;
        const char16_t* source;
        const char16_t* target;
    } cases[] = {
        {ConversionDirection::EnToTc, "B", "", "", PairChoice::Chosen, u"B/en", u"B/tc"},
        {ConversionDirection::EnToTc, "B", "B", "", PairChoice::Chosen, u"B/en", u"B/tc"},
        {ConversionDirection::TcToEn, "AB", "C", "", PairChoice::TargetElsewhere, u"", u""},
        {ConversionDirection::TcToEn, "C", "C", "", PairChoice::Chosen, u"C/tc", u"C/en"},
        {ConversionDirection::EnToTc, "", "ABC", "", PairChoice::NoSource, u"", u""},
        {ConversionDirection::EnToTc, "AC", "", "", PairChoice::SeveralSources, u"", u""},
        {ConversionDirection::EnToTc, "A", "C", "", PairChoice::TargetElsewhere, u"", u""},
        {ConversionDirection::EnToTc, "A", "AC", "", PairChoice::TargetElsewhere, u"", u""},
        {ConversionDirection::TcToEn, "B", "C", "", PairChoice::TargetElsewhere, u"", u""},
        {ConversionDirection::TcToEn, "", "C", "", PairChoice::Chosen, u"C/tc", u"C/en"},
        // The target edition never ran beside the source: its save there might never be read.
        {ConversionDirection::EnToTc, "A", "", "A", PairChoice::NoTargetFolder, u"A/en", u"A/tc"},
        {ConversionDirection::EnToTc, "A", "", "BC", PairChoice::Chosen, u"A/en", u"A/tc"},
    };
    for (const auto& c : cases) {
        WString source = u"unset", target = u"unset";
        const PairChoice choice =
            ChooseSavePair(Locations(c.en, c.tc, c.noFolder), c.direction, &source, &target);
        SCOPED_TRACE(testing::Message() << "EN in '" << c.en << "', TC in '" << c.tc << "'");
        EXPECT_EQ(choice, c.choice);
        if (c.choice == PairChoice::Chosen || c.choice == PairChoice::NoTargetFolder) {
            EXPECT_EQ(source, c.source);
            EXPECT_EQ(target, c.target);
        } else {
            EXPECT_EQ(source, u"unset");
            EXPECT_EQ(target, u"unset");
        }
    }
}

// With a documents folder (Windows), only it is looked in, with the suffixes as the dialog
// appends them; the home folder and $WINEPREFIX are not looked at.
TEST(LocateSaves, DocumentsFolderIsTheOnlyPlaceWhenGiven) {
    test::TempDir home;
    test::PutFile(home / ".wine/drive_c/users/u/Documents/Morkessa/Skyreach/Savedata/save.dat",
                  test::MakeSave(EDITION_EN, 40, 1, 1));
    SearchRoots roots;
    roots.strDocuments = u"C:\\Users\\u\\Documents";
    roots.strHome = Wide(home.path());
    roots.strWinePrefix = Wide(home / ".wine");
    const std::vector<SaveLocation> found = LocateSaves(roots);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].expected, EDITION_EN);
    EXPECT_EQ(found[0].strPath, u"C:\\Users\\u\\Documents\\Morkessa\\Skyreach\\Savedata\\save.dat");
    EXPECT_EQ(found[1].expected, EDITION_TC);
    EXPECT_EQ(found[1].strPath,
              u"C:\\Users\\u\\Documents\\Morkessa\\Vantarra TC\\Savedata\\save.dat");
    EXPECT_EQ(found[0].nFolder, found[1].nFolder);
}

}  // namespace
}  // namespace tessaly::cli
