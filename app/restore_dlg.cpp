#include "app/restore_dlg.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "app/local_time_text.h"
#include "app/note_texts.h"
#include "app/source_question.h"
#include "app/window_texts.h"
#include "convert/conversion.h"
#include "convert/restore.h"
#include "platform/file_system.h"
#include "platform/path_names.h"
#include "res/resource.h"
#include "winui/message_box.h"
#include "winui/window_text.h"

namespace {

using tessaly::WString;
using winui::FormatText;
using winui::LoadResourceString;

// The path field's name, by its edition.
UINT FieldNameId(tessaly::Edition field) {
    switch (field) {
        case tessaly::EDITION_EN:
            return IDS_FIELD_EN;
        case tessaly::EDITION_TC:
            return IDS_FIELD_TC;
    }
    return IDS_FIELD_EN;
}

WString FieldLabel(const KeptSaveRow& row) {
    const WString strField = LoadResourceString(FieldNameId(row.field));
    return row.origin == KeptOrigin::History || row.origin == KeptOrigin::UnknownOrigin
               ? strField
               : FormatText(LoadResourceString(IDS_FIELD_BACKUP), {strField});
}

WString CommandLabel(const KeptSaveRow& row) {
    if (row.origin == KeptOrigin::BackupFile)
        return FormatText(LoadResourceString(IDS_COMMAND_BACKUP_FILE),
                          {tessaly::FileNameOf(row.kept.strPath)});
    if (row.origin == KeptOrigin::UnknownOrigin)
        return LoadResourceString(IDS_COMMAND_UNKNOWN_ORIGIN);
    const WString& strCommand = row.kept.strCommand;
    for (const tessaly::DirectionFacts& direction : tessaly::kDirections)
        if (strCommand == direction.szName)
            return DirectionLabel(direction.id);
    if (strCommand == u"restore")
        return LoadResourceString(IDS_COMMAND_RESTORE);
    return strCommand;
}

WString Number(uint64_t n) {
    const std::string digits = std::to_string(n);
    return WString(digits.begin(), digits.end());
}

// When the save was last written, as it was when it was kept; a dash when no record says.
WString FileTimeText(const KeptSaveRow& row) {
    return row.kept.nFileTime != 0 ? LocalTimeText(row.kept.nFileTime) : WString(u"—");
}

WString SameContentText(const KeptSaveRow& row) {
    return row.nSameContent != 0 ? u"=" + Number(row.nSameContent) : WString();
}

// Why a kept save was not put back, naming it, in a restore's words; empty for a refusal that
// any command words alike.
WString RestoreRefusalMessage(const tessaly::SaveRefused& refusal) {
    UINT nId = 0;
    if (refusal.m_reason == tessaly::Refusal::DamagedKeptSave)
        nId = IDS_RESTORE_DAMAGED;
    else if (refusal.m_reason == tessaly::Refusal::NothingToRestore)
        nId = IDS_RESTORE_NOTHING;
    else if (refusal.m_reason == tessaly::Refusal::NotASaveOfTarget)
        nId = IDS_RESTORE_NOT_WHOLE;
    else if (refusal.m_reason == tessaly::Refusal::TargetChanged)
        nId = IDS_RESTORE_CHANGED;
    return nId == 0 ? WString() : FormatText(LoadResourceString(nId), {refusal.m_strPath});
}

// The dialog-unit width of a column in pixels.
int ColumnWidth(HWND hDlg, int nDialogUnits) {
    RECT rc{0, 0, nDialogUnits, 0};
    ::MapDialogRect(hDlg, &rc);
    return rc.right;
}

}  // namespace

CRestoreDlg::CRestoreDlg(HWND hParent, WString strSaveEn, WString strSaveTc)
    : CDialogEx(IDD_RESTORE_DIALOG, hParent),
      m_strSaveEn(std::move(strSaveEn)),
      m_strSaveTc(std::move(strSaveTc)) {}

BOOL CRestoreDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_list.Attach(GetDlgItem(IDC_KEPT_LIST));
    AddColumns();
    FillList();
    return TRUE;  // the list, first in the tab order, takes the focus
}

void CRestoreDlg::AddColumns() {
    // Widths in dialog units; together they fill the list's 506 less its scroll bar.
    m_list.AddColumn(LoadResourceString(IDS_KEPT_COLUMN_FIELD), ColumnWidth(m_hWnd, 48));
    m_list.AddColumn(LoadResourceString(IDS_KEPT_COLUMN_EDITION), ColumnWidth(m_hWnd, 64));
    m_list.AddColumn(LoadResourceString(IDS_KEPT_COLUMN_TIME), ColumnWidth(m_hWnd, 90));
    m_list.AddColumn(LoadResourceString(IDS_KEPT_COLUMN_WRITTEN), ColumnWidth(m_hWnd, 90));
    m_list.AddColumn(LoadResourceString(IDS_KEPT_COLUMN_SIZE), ColumnWidth(m_hWnd, 54), true);
    m_list.AddColumn(LoadResourceString(IDS_KEPT_COLUMN_COMMAND), ColumnWidth(m_hWnd, 104));
    m_list.AddColumn(LoadResourceString(IDS_KEPT_COLUMN_SAME), ColumnWidth(m_hWnd, 40));
}

void CRestoreDlg::FillList() {
    m_list.DeleteAllRows();
    m_rows.clear();
    try {
        m_rows = ListKeptSaves(m_strSaveEn, m_strSaveTc);
    } catch (...) {
        // The history could not be read: said in a box, and the list stays empty.
        winui::ReportException(std::current_exception());
    }
    for (const KeptSaveRow& row : m_rows)
        m_list.AddRow({FieldLabel(row), CheckedEditionLabel(row.kept.edition),
                       LocalTimeText(row.kept.nTime), FileTimeText(row), Number(row.kept.nSize),
                       CommandLabel(row), SameContentText(row)});
    SetDlgItemText(IDC_KEPT_NOTE,
                   LoadResourceString(m_rows.empty() ? IDS_KEPT_NONE : IDS_KEPT_NOTE));
    if (!m_rows.empty())
        m_list.SelectRow(0);
    UpdateRestoreButton();
}

void CRestoreDlg::UpdateRestoreButton() {
    ::EnableWindow(GetDlgItem(IDOK), m_list.GetSelectedRow() >= 0);
}

void CRestoreDlg::OnOK() {
    RestoreSelected();
}

void CRestoreDlg::RestoreSelected() {
    const int nRow = m_list.GetSelectedRow();
    if (nRow < 0 || static_cast<size_t>(nRow) >= m_rows.size())
        return;
    const KeptSaveRow row = m_rows[static_cast<size_t>(nRow)];
    const bool bReplaces = tessaly::PathExists(row.strSave);
    const std::initializer_list<WString> details = {LocalTimeText(row.kept.nTime), FieldLabel(row),
                                                    CheckedEditionLabel(row.kept.edition),
                                                    Number(row.kept.nSize), row.strSave};
    const WString strQuestion = FormatText(
        LoadResourceString(bReplaces ? IDS_RESTORE_QUESTION : IDS_RESTORE_QUESTION_NO_SAVE),
        details);
    // No is the default, as for every question that replaces a save.
    if (winui::AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The save is copied over the field's save, whether it comes from the history or is the
    // backup beside it: the field's save is kept in the history first and then replaced in one
    // step, so no moment leaves it missing, and a backup stays where it is. A kept save is
    // proven as it is copied; the edition the question showed needs no second check.
    tessaly::RestoreReport report;
    try {
        report =
            tessaly::RestoreKeptSave(row.kept.strPath, row.strSave, tessaly::ConversionSettings(),
                                     tessaly::RestoreCheck::ProofOnly);
    } catch (const tessaly::SaveRefused& refusal) {
        const WString strRestoreWords = RestoreRefusalMessage(refusal);
        if (strRestoreWords.empty()) {
            winui::AfxMessageBox(RefusalMessage(refusal), MB_OK | MB_ICONSTOP);
            return;
        }
        winui::AfxMessageBox(strRestoreWords, MB_OK | MB_ICONSTOP);
        FillList();
        return;
    }
    // Told after the outcome, in the same box.
    const WString strNotes = RestoreNotesText(report);
    if (report.bFlushConfirmed)
        winui::AfxMessageBox(
            FormatText(LoadResourceString(bReplaces ? IDS_RESTORE_DONE : IDS_RESTORE_DONE_NO_SAVE),
                       details) +
                strNotes,
            MB_OK | MB_ICONINFORMATION);
    else
        winui::AfxMessageBox(
            FormatText(LoadResourceString(IDS_RESTORE_UNCONFIRMED), {row.strSave}) + strNotes,
            MB_OK | MB_ICONWARNING);
    FillList();
    ::SetFocus(m_list.GetSafeHwnd());
}

bool CRestoreDlg::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (nMsg == WM_NOTIFY) {
        const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
        if (pHeader->idFrom == IDC_KEPT_LIST) {
            if (pHeader->code == LVN_ITEMCHANGED)
                UpdateRestoreButton();
            else if (pHeader->code == NM_DBLCLK &&
                     reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem >= 0)
                RestoreSelected();
        }
        return false;
    }
    return CDialogEx::OnMessage(nMsg, wParam, lParam, pResult);
}
