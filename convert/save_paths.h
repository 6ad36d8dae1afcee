// Where each edition keeps its save, below the user's documents folder.
#pragma once

namespace tessaly {

constexpr char16_t kSaveSuffixEn[] = u"\\Morkessa\\Skyreach\\Savedata\\save.dat";
constexpr char16_t kSaveSuffixTc[] = u"\\Morkessa\\Vantarra TC\\Savedata\\save.dat";

}  // namespace tessaly
