// Tessaly's application object: runs the main window and ends the program when it closes.
#pragma once

#include "winui/win_app.h"

class CMyTessalyApp : public winui::CWinApp {
  public:
    CMyTessalyApp() = default;
    ~CMyTessalyApp() override = default;

    // Runs the main window modally; always false, so the program ends when the window closes.
    BOOL InitInstance() override;

    // The window's own words for a save of an impossible length, the framework's for the rest.
    UINT GetFileErrorTextId(const tessaly::CFileException& e) const override;
};
