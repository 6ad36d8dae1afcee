// An edit field with a browse button at its right end that picks any file into the field.
#pragma once

#include "winui/subclassed_control.h"

namespace winui {

class CEditBrowseCtrl : public CSubclassedControl {
  public:
    // Opens the file-open dialog at the field's text; a chosen file's full path replaces it.
    void Browse();

  protected:
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnAttached() override;

  private:
    // The button's rectangle in window coordinates.
    RECT ButtonRect() const;
    bool IsOnButton(POINT ptScreen) const;
    void PaintButton();
    void RedrawFrame();

    int m_nButtonWidth = 0;
    bool m_bTracking = false;  // the mouse went down on the button and is captured
    bool m_bPressed = false;   // drawn pushed: tracking and over the button
};

}  // namespace winui
