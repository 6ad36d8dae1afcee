// The window's words for editions and commands, from the program's string table.
#pragma once

#include "convert/conversion.h"
#include "convert/save_check.h"
#include "platform/wide_string.h"

// "英文版" or "繁中版".
tessaly::WString EditionLabel(tessaly::Edition edition);

// The edition a check found, or "无法识别" when it found none.
tessaly::WString CheckedEditionLabel(tessaly::CheckedEdition edition);

// The conversion as its button names it: "英文版 转 繁中版" or "繁中版 转 英文版".
tessaly::WString DirectionLabel(tessaly::ConversionDirection direction);
