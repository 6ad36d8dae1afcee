// Files dropped on the main window: which path field takes the path.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <vector>

#include "platform/wide_string.h"

// A path field and its rectangle, in the coordinates of the drop point.
struct DropField {
    int nId;
    RECT rect;
};

// The field that holds the point, or else the one nearest to it (the first of equals); 0 when
// there are none.
int FieldAtOrNearest(POINT pt, const std::vector<DropField>& fields);

// The first file of a drop, and where it was dropped in the receiving window's client
// coordinates.
struct DroppedFile {
    tessaly::WString strPath;  // empty when the drop holds no file
    POINT pt;
};

// Reads a drop that WM_DROPFILES handed over, and releases it.
DroppedFile TakeDroppedFile(HWND hWnd, HDROP hDrop);
