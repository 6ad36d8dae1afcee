// The two conversion buttons of the main window.
#include "app/globals.h"
#include "app/main_dlg.h"
#include "convert/conversion.h"
#include "res/resource.h"
#include "winui/message_box.h"

// A CFileException leaves the handler before the completion message; the dialog layer reports it.
void CMyTessalyDlg::OnBnClickedEnToTc() {
    g_strSaveEn = GetDlgItemText(IDC_PATH_EN);
    g_strSaveTc = GetDlgItemText(IDC_PATH_TC);
    tessaly::ConvertSave(g_strSaveEn, g_strSaveTc, tessaly::ConversionDirection::EnToTc);
    winui::AfxMessageBox(tessaly::kCompletionMessage, MB_OK);
}

void CMyTessalyDlg::OnBnClickedTcToEn() {
    g_strSaveEn = GetDlgItemText(IDC_PATH_EN);
    g_strSaveTc = GetDlgItemText(IDC_PATH_TC);
    tessaly::ConvertSave(g_strSaveTc, g_strSaveEn, tessaly::ConversionDirection::TcToEn);
    winui::AfxMessageBox(tessaly::kCompletionMessage, MB_OK);
}
