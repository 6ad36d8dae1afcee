#include "app/main_dlg.h"

#include "app/about_dlg.h"
#include "app/globals.h"
#include "app/startup_steps.h"
#include "convert/editions.h"
#include "platform/user_folders.h"
#include "platform/win32/windows_support.h"
#include "res/resource.h"
#include "winui/resource_language.h"
#include "winui/win_app.h"
#include "winui/window_owners.h"
#include "winui/window_text.h"

namespace {

using tessaly::win32::AsWide;
using winui::LoadResourceString;

// The record at nPosition, or null when the list is shorter.
const tessaly::InfoRecord* InfoRecordAt(size_t nPosition) {
    return nPosition < g_infoList.m_records.size() ? &g_infoList.m_records[nPosition] : nullptr;
}

}  // namespace

CMyTessalyDlg::CMyTessalyDlg(HWND hParent)
    : CDialogEx(IDD_MAIN_DIALOG, hParent),
      m_hIcon(::LoadIconW(winui::AfxGetApp()->m_hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

BOOL CMyTessalyDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();

    AddAboutItem();
    AddRestoreItem();
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    // The info texts are a help, not a need: whatever goes wrong with the package, the window
    // still opens with its save paths.
    try {
        LoadInfoText(NewPackagePath(), g_package, g_infoList, winui::ResourceLanguage());
    } catch (...) {
    }
    ShowInfoTexts();

    const tessaly::WString strDocuments = tessaly::DocumentsFolder();
    g_strSaveEn = strDocuments + tessaly::FactsOf(tessaly::EDITION_EN).szSaveSuffix;
    g_strSaveTc = strDocuments + tessaly::FactsOf(tessaly::EDITION_TC).szSaveSuffix;
    SetDlgItemText(IDC_PATH_EN, g_strSaveEn);
    SetDlgItemText(IDC_PATH_TC, g_strSaveTc);
    // A file dropped on the window or on a field lands in a path field.
    ::DragAcceptFiles(m_hWnd, TRUE);
    return TRUE;
}

void CMyTessalyDlg::AddAboutItem() {
    const HMENU hSysMenu = ::GetSystemMenu(m_hWnd, FALSE);
    if (!hSysMenu)
        return;
    const tessaly::WString strAboutMenu = LoadResourceString(IDS_ABOUTBOX);
    if (strAboutMenu.empty())
        return;
    ::AppendMenuW(hSysMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(hSysMenu, MF_STRING, IDM_ABOUTBOX, AsWide(strAboutMenu));
}

void CMyTessalyDlg::AddRestoreItem() {
    const HMENU hSysMenu = ::GetSystemMenu(m_hWnd, FALSE);
    const tessaly::WString strRestoreMenu = LoadResourceString(IDS_RESTORE_ITEM);
    if (hSysMenu && !strRestoreMenu.empty())
        ::AppendMenuW(hSysMenu, MF_STRING, IDM_RESTORE, AsWide(strRestoreMenu));
}

void CMyTessalyDlg::ShowInfoTexts() {
    const tessaly::InfoRecord* pUsage = InfoRecordAt(3);
    const tessaly::InfoRecord* pLabels = InfoRecordAt(2);
    const tessaly::InfoRecord* pLink = InfoRecordAt(1);
    SetDlgItemText(IDC_INFO_TEXT, pUsage ? pUsage->strText5 : tessaly::WString());
    SetDlgItemText(IDC_LABEL_EN, pLabels ? pLabels->strText4 : tessaly::WString());
    SetDlgItemText(IDC_LABEL_TC, pLabels ? pLabels->strText5 : tessaly::WString());
    SetDlgItemText(IDC_LINK_NOTE, pLink ? pLink->strText5 : tessaly::WString());
}

BOOL CMyTessalyDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return TRUE;
    return CDialogEx::PreTranslateMessage(pMsg);
}

bool CMyTessalyDlg::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (nMsg) {
        case WM_SYSCOMMAND:
            if ((static_cast<UINT>(wParam) & 0xFFF0) != IDM_ABOUTBOX &&
                (static_cast<UINT>(wParam) & 0xFFF0) != IDM_RESTORE)
                return false;  // Move, Close and the rest: the system's own handling
            OnSysCommand(static_cast<UINT>(wParam), lParam);
            return true;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return true;
        case WM_PAINT:
            return OnPaint();
        case WM_QUERYDRAGICON:
            *pResult = reinterpret_cast<LRESULT>(OnQueryDragIcon());
            return true;
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_EN_TO_TC) {
                OnBnClickedEnToTc();
                return true;
            }
            if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_TC_TO_EN) {
                OnBnClickedTcToEn();
                return true;
            }
            if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_RESTORE) {
                OnBnClickedRestore();
                return true;
            }
            break;
        default:
            break;
    }
    return CDialogEx::OnMessage(nMsg, wParam, lParam, pResult);
}

void CMyTessalyDlg::OnSysCommand(UINT nID, LPARAM) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else if ((nID & 0xFFF0) == IDM_RESTORE) {
        OnBnClickedRestore();
    }
}

bool CMyTessalyDlg::OnPaint() {
    if (!::IsIconic(m_hWnd))
        return false;
    const winui::CPaintDC dc(m_hWnd);
    const HDC hdc = dc.Get();
    ::SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    const int cxIcon = ::GetSystemMetrics(SM_CXICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYICON);
    RECT rect;
    ::GetClientRect(m_hWnd, &rect);
    const int x = (static_cast<int>(rect.right - rect.left) - cxIcon + 1) / 2;
    const int y = (static_cast<int>(rect.bottom - rect.top) - cyIcon + 1) / 2;
    ::DrawIcon(hdc, x, y, m_hIcon);
    return true;
}

HICON CMyTessalyDlg::OnQueryDragIcon() {
    return m_hIcon;
}
