// What the locator's tests expect of every home: where each edition keeps its save below the
// documents folder, the time their saves are given, and what locate suggests when it finds none.
#pragma once

#include <cstdint>

namespace tessaly::test {

constexpr char kEnSaveBelowDocuments[] = "Morkessa/Skyreach/Savedata/save.dat";
constexpr char kTcSaveBelowDocuments[] = "Morkessa/Vantarra TC/Savedata/save.dat";
constexpr int64_t kMarch2021 = 1614834367;  // 2021-03-04T05:06:07Z
constexpr char kLocateWhatNext[] =
    "What to do next:\n"
    "  - start the edition you play once, save in the game, and run locate again;\n"
    "  - or give the saves' paths: tessaly-cli en-to-tc EN_SAVE TC_SAVE;\n"
    "  - or name the prefix the game runs in (or a folder of prefixes):\n"
    "    tessaly-cli locate --prefix DIR, or TESSALY_PREFIXES=DIR for every command.\n";

}  // namespace tessaly::test
