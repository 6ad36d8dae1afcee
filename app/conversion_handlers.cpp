// The command buttons of the main window: the two conversions and the restore.
#include "app/file_error_texts.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "app/note_texts.h"
#include "app/restore_dlg.h"
#include "app/source_question.h"
#include "app/target_question.h"
#include "convert/conversion.h"
#include "res/resource.h"
#include "winui/file_error_message.h"
#include "winui/message_box.h"
#include "winui/window_text.h"

// A CFileException leaves the handler before the completion message; the dialog layer reports it,
// unless a note goes with it.
void CMyTessalyDlg::OnBnClickedEnToTc() {
    ReadPathFields();
    RunConversion(g_strSaveEn, g_strSaveTc, tessaly::ConversionDirection::EnToTc);
}

void CMyTessalyDlg::OnBnClickedTcToEn() {
    ReadPathFields();
    RunConversion(g_strSaveTc, g_strSaveEn, tessaly::ConversionDirection::TcToEn);
}

void CMyTessalyDlg::RunConversion(const tessaly::WString& strSource,
                                  const tessaly::WString& strTarget,
                                  tessaly::ConversionDirection direction) {
    tessaly::ConversionQuestions questions;
    questions.convertDoubtfulSource = [&](const tessaly::SaveCheck& check) {
        return AskToConvertDoubtfulSource(strSource, check, direction);
    };
    questions.convertOverNewerTarget = [&](int64_t nSourceTime, int64_t nTargetTime) {
        return AskToConvertOverNewerTarget(strSource, strTarget, nSourceTime, nTargetTime);
    };
    // Told after the outcome, in the same box.
    tessaly::WString strNotes;
    questions.tellNote = [&](tessaly::ConversionNote note, const tessaly::WString& strPath) {
        strNotes += NoteText(note, strPath);
    };
    tessaly::ConversionResult result = tessaly::ConversionResult::Declined;
    try {
        result = tessaly::ConvertSave(strSource, strTarget, direction, questions);
    } catch (const tessaly::SaveRefused& refusal) {
        winui::AfxMessageBox(RefusalMessage(refusal) + strNotes, MB_OK | MB_ICONSTOP);
        return;
    } catch (const tessaly::CFileException& e) {
        // With no note, the dialog layer reports it as it reports every file error.
        if (strNotes.empty())
            throw;
        winui::AfxMessageBox(winui::FileErrorMessage(e, WindowFileErrorTextId(e)) + strNotes,
                             MB_OK | MB_ICONSTOP);
        return;
    }
    switch (result) {
        case tessaly::ConversionResult::Converted:
            winui::AfxMessageBox(winui::LoadResourceString(IDS_CONVERSION_DONE) + strNotes, MB_OK);
            return;
        case tessaly::ConversionResult::Unconfirmed:
            winui::AfxMessageBox(
                winui::FormatText(winui::LoadResourceString(IDS_CONVERSION_UNCONFIRMED),
                                  {strTarget}) +
                    strNotes,
                MB_OK | MB_ICONWARNING);
            return;
        case tessaly::ConversionResult::Declined:
            return;
    }
}

void CMyTessalyDlg::OnBnClickedRestore() {
    ReadPathFields();
    CRestoreDlg dlg(m_hWnd, g_strSaveEn, g_strSaveTc);
    dlg.DoModal();
}
