#include "app/target_question.h"

#include "app/local_time_text.h"
#include "platform/win32/windows_support.h"
#include "res/resource.h"
#include "winui/message_box.h"

bool AskToConvertOverNewerTarget(const tessaly::WString& strSource,
                                 const tessaly::WString& strTarget, int64_t nSourceTime,
                                 int64_t nTargetTime) {
    const tessaly::WString text = tessaly::win32::FormatText(
        tessaly::win32::LoadResourceString(IDS_TARGET_NEWER),
        {strTarget, LocalTimeText(nTargetTime), strSource, LocalTimeText(nSourceTime)});
    return winui::AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
