// A dialog run modally from a template, with its message dispatch in one virtual member.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/wide_string.h"

namespace winui {

class CSubclassedControl;

class CDialogEx {
  public:
    explicit CDialogEx(UINT nIDTemplate, HWND hParent = nullptr);
    virtual ~CDialogEx();
    CDialogEx(const CDialogEx&) = delete;
    CDialogEx& operator=(const CDialogEx&) = delete;

    // Shows the dialog with its owner disabled and returns its end code once it has closed;
    // -1 when it could not be created.
    INT_PTR DoModal();
    // Ends the modal run with the given code.
    void EndDialog(INT_PTR nResult);

    // Called by the modal loop for every message before it is dispatched; true swallows it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND GetDlgItem(int nID) const;
    // The whole text of a child control; empty when the control does not exist.
    tessaly::WString GetDlgItemText(int nID) const;
    void SetDlgItemText(int nID, const tessaly::WString& strText);

  protected:
    // Applies the controls' settings and centres the window; true lets the system set focus.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // The message map: handles a message, setting *pResult, or returns false for the default.
    virtual bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    HWND m_hWnd = nullptr;
    UINT m_nIDTemplate;
    HWND m_hWndParent;

  private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam);
    void AttachReadyMadeControls();
    void CenterWindow();
    // Enables the owner again, hides this window and gives the owner the activation it had.
    void ReturnToOwner();

    HWND m_hOwner = nullptr;
    bool m_bOwnerDisabled = false;  // DoModal disabled m_hOwner, which is not enabled again yet
    bool m_bEndModal = false;
    INT_PTR m_nModalResult = -1;
    std::vector<std::unique_ptr<CSubclassedControl>> m_controls;
};

// Reports an exception that escaped a handler in a message box; the window stays usable.
void ReportException(std::exception_ptr pException) noexcept;

}  // namespace winui
