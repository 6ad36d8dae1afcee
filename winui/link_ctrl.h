// A hyperlink: underlined text that opens its address with the system's default handler.
#pragma once

#include <string>

#include "winui/subclassed_control.h"

namespace winui {

class CLinkCtrl : public CSubclassedControl {
  public:
    explicit CLinkCtrl(std::wstring strUrl);
    ~CLinkCtrl() override;

    // Opens the address (the link's text when it has none) and marks the link visited.
    void Open();
    bool IsVisited() const { return m_bVisited; }

  protected:
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  private:
    void Paint();
    HFONT LinkFont();

    std::wstring m_strUrl;
    bool m_bVisited = false;
    bool m_bPressed = false;
    HFONT m_hLinkFont = nullptr;
    HFONT m_hBaseFont = nullptr;  // the font that m_hLinkFont underlines
};

}  // namespace winui
