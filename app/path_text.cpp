#include "app/path_text.h"

namespace {

bool IsSurrounding(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'"';
}

}  // namespace

tessaly::WString CleanPathText(const tessaly::WString& strText) {
    size_t nBegin = 0;
    size_t nEnd = strText.size();
    while (nBegin < nEnd && IsSurrounding(strText[nBegin]))
        ++nBegin;
    while (nEnd > nBegin && IsSurrounding(strText[nEnd - 1]))
        --nEnd;
    return strText.substr(nBegin, nEnd - nBegin);
}
