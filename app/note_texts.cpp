#include "app/note_texts.h"

#include "res/resource.h"
#include "winui/window_text.h"

namespace {

// The string resource of a note.
UINT NoteTextId(tessaly::ConversionNote note) {
    switch (note) {
        case tessaly::ConversionNote::Unguarded:
            return IDS_NOTE_UNGUARDED;
        case tessaly::ConversionNote::TemporaryLeft:
            return IDS_NOTE_TEMPORARY_LEFT;
        case tessaly::ConversionNote::HistoryUnconfirmed:
            return IDS_NOTE_HISTORY_UNCONFIRMED;
        case tessaly::ConversionNote::LeftBehind:
            return IDS_NOTE_LEFT_BEHIND;
        case tessaly::ConversionNote::ConvertedLeft:
            break;
    }
    return IDS_NOTE_CONVERTED_LEFT;
}

}  // namespace

tessaly::WString NoteText(tessaly::ConversionNote note, const tessaly::WString& strPath,
                          HINSTANCE hResources) {
    return winui::FormatText(winui::LoadResourceString(NoteTextId(note), hResources), {strPath});
}

tessaly::WString RestoreNotesText(const tessaly::RestoreReport& report, HINSTANCE hResources) {
    tessaly::WString strNotes;
    for (const tessaly::WString& strLeft : report.leftBehind)
        strNotes += NoteText(tessaly::ConversionNote::LeftBehind, strLeft, hResources);
    if (!report.bHistoryFlushConfirmed)
        strNotes += NoteText(tessaly::ConversionNote::HistoryUnconfirmed, report.strHistoryFolder,
                             hResources);
    return strNotes;
}
