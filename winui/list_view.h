// A list view of the common controls in report view: columns of text, one row selected at most.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/wide_string.h"

namespace winui {

class CListView {
  public:
    // Takes the list view of a dialog; selects whole rows.
    void Attach(HWND hWnd);
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Appends a column nWidth pixels wide; bRight aligns its texts to the right.
    void AddColumn(const tessaly::WString& strTitle, int nWidth, bool bRight = false);
    void DeleteAllRows();
    // Appends a row, its texts in column order; returns its position.
    int AddRow(const std::vector<tessaly::WString>& texts);
    int GetRowCount() const;
    // The position of the selected row, or -1.
    int GetSelectedRow() const;
    // Selects the row, gives it the focus rectangle and scrolls it into view.
    void SelectRow(int nRow);

  private:
    HWND m_hWnd = nullptr;
    int m_nColumns = 0;
};

}  // namespace winui
