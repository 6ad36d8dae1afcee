#include "app/source_question.h"

#include "winui/message_box.h"

namespace {

using tessaly::WString;

const char16_t* EditionLabel(tessaly::Edition edition) {
    return edition == tessaly::EDITION_EN ? u"英文版" : u"繁中版";
}

// The text with %1 replaced by the path.
WString WithPath(const WString& strTemplate, const WString& strPath) {
    WString text = strTemplate;
    const size_t at = text.find(u"%1");
    if (at != WString::npos)
        text.replace(at, 2, strPath);
    return text;
}

}  // namespace

bool AskToConvertDoubtfulSource(const WString& strSource, const tessaly::SaveCheck& check,
                                tessaly::ConversionDirection direction) {
    const tessaly::Edition source = tessaly::SourceEdition(direction);
    const tessaly::Edition other = tessaly::TargetEdition(direction);
    WString text = strSource + u"\r\n";
    if (check.Fit(other).Whole()) {
        text += WString(u"是") + EditionLabel(other) + u"的完整存档，不是" + EditionLabel(source) +
                u"的存档。\r\n是不是按错了按钮？也许应该按另一个按钮。\r\n\r\n";
    } else {
        text += WString(u"不是完整的") + EditionLabel(source) +
                u"存档：它已损坏，或者不是本游戏的存档。\r\n转换后的存档会带上重新计算的校验值。"
                u"\r\n\r\n";
    }
    text += u"仍要转换吗？";
    return winui::AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

WString RefusalMessage(const tessaly::ConversionRefused& refusal) {
    const WString& path = refusal.m_strPath;
    WString text;
    switch (refusal.m_reason) {
        case tessaly::Refusal::EmptyPath:
            text = path == u"source" ? u"源存档的路径是空的，请填写路径。"
                                     : u"目标存档的路径是空的，请填写路径。";
            break;
        case tessaly::Refusal::SourceIsBackup:
            text = WithPath(u"源存档是目标存档的备份 %1，转换会覆盖它。请先把它复制到别处再转换。",
                            path);
            break;
        case tessaly::Refusal::SourceIsTemporary:
            text = WithPath(
                u"源存档是目标存档的临时文件 %1，转换会替换并删除它。请先把它复制到别处再转换。",
                path);
            break;
        case tessaly::Refusal::NoTargetFolder:
            text = WithPath(u"目标存档所在的文件夹 %1 不存在。", path);
            break;
        case tessaly::Refusal::Busy:
            text = WithPath(u"另一个转换或还原正在处理 %1，请等它结束后再试。", path);
            break;
        case tessaly::Refusal::HeldOpen:
            text = WithPath(u"%1 正被其他程序打开，请先关闭游戏。", path);
            break;
    }
    return text + u"\r\n未做任何改动。";
}
