// What the main window asks when a conversion would replace a save newer than its source.
#pragma once

#include <cstdint>

#include "platform/wide_string.h"

// Asks (Yes/No, No the default) whether to convert over a target that was saved later than the
// source, showing both paths and both times in local time; true for Yes.
bool AskToConvertOverNewerTarget(const tessaly::WString& strSource,
                                 const tessaly::WString& strTarget, int64_t nSourceTime,
                                 int64_t nTargetTime);
