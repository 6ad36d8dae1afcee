// The About box: the icon, the author and an OK button.
#pragma once

#include "winui/dialog.h"

class CAboutDlg : public winui::CDialogEx {
  public:
    CAboutDlg();
    ~CAboutDlg() override = default;
};
