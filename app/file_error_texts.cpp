#include "app/file_error_texts.h"

#include "convert/save_length_exception.h"
#include "res/resource.h"
#include "winui/file_error_message.h"

UINT WindowFileErrorTextId(const tessaly::CFileException& e) {
    using tessaly::CSaveLengthException;
    const auto* pLength = dynamic_cast<const CSaveLengthException*>(&e);
    if (!pLength)
        return winui::FileErrorTextId(e.m_cause);
    switch (pLength->m_fault) {
        case CSaveLengthException::Fault::tooShort:
            return IDS_SAVE_TOO_SHORT;
        case CSaveLengthException::Fault::tooLarge:
            break;
    }
    return IDS_SAVE_TOO_LARGE;
}
