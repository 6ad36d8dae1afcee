// The system's message boxes with their texts in another face: the same box, captions, icons,
// buttons and control ids; only the font of the texts changes, and the box grows to fit them.
#pragma once

#include <windows.h>

#include "platform/wide_string.h"
#include "winui/window_owners.h"

namespace winui {

// While it lives, the next message box that this thread opens shows its texts in strFace (of
// the size the box gave them); an empty face changes nothing.
class CMessageBoxFont {
  public:
    explicit CMessageBoxFont(tessaly::WString strFace);
    ~CMessageBoxFont();
    CMessageBoxFont(const CMessageBoxFont&) = delete;
    CMessageBoxFont& operator=(const CMessageBoxFont&) = delete;

  private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK BoxProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    // Called as a window of the thread is made: the first dialog, the box, is subclassed until
    // it has laid itself out.
    void OnCreate(HWND hWnd);
    // Called once the box has laid itself out for its own font.
    void OnBoxReady(HWND hBox);

    tessaly::WString m_strFace;
    CHookHandle m_hook;
    CFontHandle m_font;
    HWND m_hBox = nullptr;
    WNDPROC m_pBoxProc = nullptr;         // the box's own window procedure
    CMessageBoxFont* m_pOuter = nullptr;  // the one of a box shown while this one's is open
};

// Gives a message box's text (control 0xFFFF) and buttons the font, and grows the text's
// control and the box, buttons moved along, where the text needs more room in that font.
void FitMessageBoxToFont(HWND hBox, HFONT hFont);

}  // namespace winui
