// The window's notes after an outcome: what a conversion or a restore tells beside it, each a
// paragraph of its own appended to the outcome's message.
#pragma once

#include <windows.h>

#include "convert/conversion.h"
#include "convert/restore.h"
#include "platform/wide_string.h"

// The note, naming strPath, from the string table of hResources (null: the program's own).
tessaly::WString NoteText(tessaly::ConversionNote note, const tessaly::WString& strPath,
                          HINSTANCE hResources = nullptr);

// The notes a restore's report carries, in the order the command line tells them; empty when it
// carries none.
tessaly::WString RestoreNotesText(const tessaly::RestoreReport& report,
                                  HINSTANCE hResources = nullptr);
