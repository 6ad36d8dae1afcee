#include "app/target_question.h"

#include "app/local_time_text.h"
#include "winui/message_box.h"
#include "winui/resource_string.h"

bool AskToConvertOverNewerTarget(const tessaly::WString& strSource,
                                 const tessaly::WString& strTarget, int64_t nSourceTime,
                                 int64_t nTargetTime) {
    const tessaly::WString text = winui::FormatText(
        u"目标存档比源存档新：转换会用较旧的进度替换较新的进度。\r\n\r\n"
        u"目标存档 %1\r\n保存于 %2\r\n\r\n源存档 %3\r\n保存于 %4\r\n\r\n"
        u"是不是按错了按钮？被替换的存档会先保留下来，可以用“还原存档…”找回。\r\n\r\n"
        u"仍要转换吗？",
        {strTarget, LocalTimeText(nTargetTime), strSource, LocalTimeText(nSourceTime)});
    return winui::AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
