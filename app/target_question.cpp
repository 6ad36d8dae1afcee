#include "app/target_question.h"

#include "app/local_time_text.h"
#include "res/resource.h"
#include "winui/message_box.h"
#include "winui/window_text.h"

bool AskToConvertOverNewerTarget(const tessaly::WString& strSource,
                                 const tessaly::WString& strTarget, int64_t nSourceTime,
                                 int64_t nTargetTime) {
    const tessaly::WString text = winui::FormatText(
        winui::LoadResourceString(IDS_TARGET_NEWER),
        {strTarget, LocalTimeText(nTargetTime), strSource, LocalTimeText(nSourceTime)});
    return winui::AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
