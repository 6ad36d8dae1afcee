// The two conversion buttons of the main window.
#include "app/globals.h"
#include "app/main_dlg.h"
#include "app/source_question.h"
#include "convert/conversion.h"
#include "res/resource.h"
#include "winui/message_box.h"

// A CFileException leaves the handler before the completion message; the dialog layer reports it.
void CMyTessalyDlg::OnBnClickedEnToTc() {
    g_strSaveEn = GetDlgItemText(IDC_PATH_EN);
    g_strSaveTc = GetDlgItemText(IDC_PATH_TC);
    RunConversion(g_strSaveEn, g_strSaveTc, tessaly::ConversionDirection::EnToTc);
}

void CMyTessalyDlg::OnBnClickedTcToEn() {
    g_strSaveEn = GetDlgItemText(IDC_PATH_EN);
    g_strSaveTc = GetDlgItemText(IDC_PATH_TC);
    RunConversion(g_strSaveTc, g_strSaveEn, tessaly::ConversionDirection::TcToEn);
}

void CMyTessalyDlg::RunConversion(const tessaly::WString& strSource,
                                  const tessaly::WString& strTarget,
                                  tessaly::ConversionDirection direction) {
    tessaly::ConversionQuestions questions;
    questions.convertDoubtfulSource = [&](const tessaly::SaveCheck& check) {
        return AskToConvertDoubtfulSource(strSource, check, direction);
    };
    try {
        if (tessaly::ConvertSave(strSource, strTarget, direction, questions) ==
            tessaly::ConversionResult::Declined)
            return;
    } catch (const tessaly::ConversionRefused& refusal) {
        winui::AfxMessageBox(RefusalMessage(refusal), MB_OK | MB_ICONSTOP);
        return;
    }
    winui::AfxMessageBox(tessaly::kCompletionMessage, MB_OK);
}
