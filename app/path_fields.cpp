// The main window's two path fields: what a command reads from them, and files dropped on them.
#include <utility>

#include "app/file_drop.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "app/path_text.h"
#include "res/resource.h"

void CMyTessalyDlg::ReadPathFields() {
    for (const auto& [nId, pGlobal] :
         {std::pair{IDC_PATH_EN, &g_strSaveEn}, std::pair{IDC_PATH_TC, &g_strSaveTc}}) {
        const tessaly::WString strText = GetDlgItemText(nId);
        *pGlobal = CleanPathText(strText);
        if (*pGlobal != strText)
            SetDlgItemText(nId, *pGlobal);
    }
}

void CMyTessalyDlg::OnDropFiles(HDROP hDrop) {
    const DroppedFile dropped = TakeDroppedFile(m_hWnd, hDrop);
    if (dropped.strPath.empty())
        return;
    std::vector<DropField> fields;
    for (const int nId : {IDC_PATH_EN, IDC_PATH_TC}) {
        DropField field{nId, {}};
        ::GetWindowRect(GetDlgItem(nId), &field.rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&field.rect), 2);
        fields.push_back(field);
    }
    const int nId = FieldAtOrNearest(dropped.pt, fields);
    SetDlgItemText(nId, dropped.strPath);
    ::SetFocus(GetDlgItem(nId));
}
