// Whether two saves of the two editions hold the same progress: the one converted in memory is the
// other byte for byte. The conversion depends on the save alone, so this holds whoever converted
// it (the window, the page, another home's follow) and whatever follow's records say.
#pragma once

#include "convert/editions.h"
#include "platform/wide_string.h"

namespace tessaly {

// True when the save at strFrom (of edition from), converted to edition `to`, equals the save at
// strTo. Reads neither when their sizes differ; false when either cannot be read.
bool HoldSameProgress(const WString& strFrom, Edition from, const WString& strTo, Edition to);

}  // namespace tessaly
