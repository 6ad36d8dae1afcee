// A control whose behaviour is added by subclassing its window; removed when the window goes.
#pragma once

#include <windows.h>

namespace winui {

class CSubclassedControl {
  public:
    CSubclassedControl() = default;
    virtual ~CSubclassedControl();
    CSubclassedControl(const CSubclassedControl&) = delete;
    CSubclassedControl& operator=(const CSubclassedControl&) = delete;

    // Subclasses the window; false when subclassing is not available.
    bool Attach(HWND hWnd);
    HWND GetSafeHwnd() const { return m_hWnd; }

  protected:
    // The control's own handling; returns false to leave a message to the original procedure.
    virtual bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) = 0;
    LRESULT Default(UINT nMsg, WPARAM wParam, LPARAM lParam);
    // Runs once the subclass is in place.
    virtual void OnAttached() {}

    HWND m_hWnd = nullptr;

  private:
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR uIdSubclass, DWORD_PTR dwRefData);
    void Detach();
};

}  // namespace winui
