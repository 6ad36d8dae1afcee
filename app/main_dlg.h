// Tessaly's main window: the two save paths, the conversion buttons and the info texts.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "convert/conversion.h"
#include "winui/dialog.h"

class CMyTessalyDlg : public winui::CDialogEx {
  public:
    explicit CMyTessalyDlg(HWND hParent = nullptr);
    ~CMyTessalyDlg() override = default;

    // Swallows Esc and Enter key presses, so that neither closes the window nor presses a button.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Convert the save named in one path field over the one named in the other.
    void OnBnClickedEnToTc();
    void OnBnClickedTcToEn();
    // Opens the restore dialog for the saves named in the path fields.
    void OnBnClickedRestore();

  protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  private:
    void OnSysCommand(UINT nID, LPARAM lParam);
    // False when the window is not minimised: the system then paints the dialog itself.
    bool OnPaint();
    HICON OnQueryDragIcon();
    void AddAboutItem();
    void AddRestoreItem();
    void ShowInfoTexts();
    // Reads both path fields into g_strSaveEn and g_strSaveTc without surrounding quotes and
    // spaces; a field that had them shows the cleaned path too.
    void ReadPathFields();
    // Puts the first dropped file into the path field under the drop point, or the nearest one.
    void OnDropFiles(HDROP hDrop);
    // Converts after asking about a doubtful source or a newer target; refusals are shown, file
    // errors raised.
    void RunConversion(const tessaly::WString& strSource, const tessaly::WString& strTarget,
                       tessaly::ConversionDirection direction);

    HICON m_hIcon;
};
