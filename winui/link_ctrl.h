// A hyperlink: underlined text that opens its address with the system's default handler.
#pragma once

#include "platform/wide_string.h"
#include "winui/subclassed_control.h"
#include "winui/window_owners.h"

namespace winui {

class CLinkCtrl : public CSubclassedControl {
  public:
    explicit CLinkCtrl(tessaly::WString strUrl);

    // Opens the address (the link's text when it has none) and marks the link visited.
    void Open();

  protected:
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  private:
    void Paint();
    HFONT LinkFont();

    tessaly::WString m_strUrl;
    bool m_bVisited = false;
    bool m_bPressed = false;
    CFontHandle m_linkFont;
    HFONT m_hBaseFont = nullptr;  // the font that m_linkFont underlines
};

}  // namespace winui
