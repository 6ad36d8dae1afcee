// The restore dialog: the kept saves of the two path fields, one of which the player puts back.
#pragma once

#include <vector>

#include "app/kept_saves.h"
#include "winui/dialog.h"
#include "winui/list_view.h"

class CRestoreDlg : public winui::CDialogEx {
  public:
    CRestoreDlg(HWND hParent, tessaly::WString strSaveEn, tessaly::WString strSaveTc);
    ~CRestoreDlg() override = default;

  protected:
    BOOL OnInitDialog() override;
    // Enter and the default button: restore the selected save; the dialog stays open.
    void OnOK() override;
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  private:
    void AddColumns();
    // Lists the kept saves again and selects the first.
    void FillList();
    void UpdateRestoreButton();
    // Asks, then puts the selected save back over its field's save.
    void RestoreSelected();

    tessaly::WString m_strSaveEn;
    tessaly::WString m_strSaveTc;
    std::vector<KeptSaveRow> m_rows;
    winui::CListView m_list;
};
