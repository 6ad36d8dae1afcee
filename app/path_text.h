// The path that a path field's text names.
#pragma once

#include "platform/wide_string.h"

// The text without surrounding spaces, tabs and double quotes: "Copy as path" in Explorer puts
// quotes around a path, and a Windows file name can hold none of them at its ends.
tessaly::WString CleanPathText(const tessaly::WString& strText);
