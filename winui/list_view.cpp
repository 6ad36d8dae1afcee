#include "winui/list_view.h"

#include "platform/win32/windows_support.h"
#include "winui/common_controls.h"

namespace winui {

namespace {

// The list view keeps its own copy of every text it is given.
LPWSTR TextPointer(const tessaly::WString& strText) {
    return const_cast<LPWSTR>(tessaly::win32::AsWide(strText));
}

}  // namespace

void CListView::Attach(HWND hWnd) {
    m_hWnd = hWnd;
    m_nColumns = 0;
    ::SendMessageW(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                   LVS_EX_FULLROWSELECT);
}

void CListView::AddColumn(const tessaly::WString& strTitle, int nWidth, bool bRight) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    // The first column of a list view is always left-aligned.
    column.fmt = bRight && m_nColumns > 0 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = nWidth;
    column.pszText = TextPointer(strTitle);
    column.iSubItem = m_nColumns;
    ::SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(m_nColumns),
                   reinterpret_cast<LPARAM>(&column));
    ++m_nColumns;
}

void CListView::DeleteAllRows() {
    ::SendMessageW(m_hWnd, LVM_DELETEALLITEMS, 0, 0);
}

int CListView::AddRow(const std::vector<tessaly::WString>& texts) {
    const tessaly::WString strEmpty;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = GetRowCount();
    item.pszText = TextPointer(texts.empty() ? strEmpty : texts[0]);
    const int nRow = static_cast<int>(
        ::SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (nRow < 0)
        return nRow;
    for (size_t i = 1; i < texts.size() && i < static_cast<size_t>(m_nColumns); ++i) {
        LVITEMW sub{};
        sub.iSubItem = static_cast<int>(i);
        sub.pszText = TextPointer(texts[i]);
        ::SendMessageW(m_hWnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(nRow),
                       reinterpret_cast<LPARAM>(&sub));
    }
    return nRow;
}

int CListView::GetRowCount() const {
    return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

int CListView::GetSelectedRow() const {
    return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                           MAKELPARAM(LVNI_SELECTED, 0)));
}

void CListView::SelectRow(int nRow) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(nRow),
                   reinterpret_cast<LPARAM>(&item));
    ::SendMessageW(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nRow), FALSE);
}

}  // namespace winui
