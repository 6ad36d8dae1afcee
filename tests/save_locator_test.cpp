// The documents folder of Windows as the only place looked in.
#include <gtest/gtest.h>

#include "locate/save_locator.h"
#include "tests/save_fixtures.h"

namespace tessaly::cli {
namespace {

using test::Wide;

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
