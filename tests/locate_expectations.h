// What the locator's tests expect of every home: where each edition keeps its save below the
// documents folder, and the time their saves are given.
#pragma once

#include <cstdint>

namespace tessaly::test {

constexpr char kEnSaveBelowDocuments[] = "Morkessa/Skyreach/Savedata/save.dat";
constexpr char kTcSaveBelowDocuments[] = "Morkessa/Vantarra TC/Savedata/save.dat";
constexpr int64_t kMarch2021 = 1614834367;  // 2021-03-04T05:06:07Z

}  // namespace tessaly::test
