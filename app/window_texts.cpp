#include "app/window_texts.h"

#include <optional>

#include "res/resource.h"
#include "winui/window_text.h"

using winui::LoadResourceString;

tessaly::WString EditionLabel(tessaly::Edition edition) {
    switch (edition) {
        case tessaly::EDITION_EN:
            return LoadResourceString(IDS_EDITION_EN);
        case tessaly::EDITION_TC:
            return LoadResourceString(IDS_EDITION_TC);
    }
    return {};
}

tessaly::WString CheckedEditionLabel(tessaly::CheckedEdition edition) {
    const std::optional<tessaly::Edition> known = tessaly::KnownEdition(edition);
    return known ? EditionLabel(*known) : LoadResourceString(IDS_EDITION_UNKNOWN);
}

tessaly::WString DirectionLabel(tessaly::ConversionDirection direction) {
    switch (direction) {
        case tessaly::ConversionDirection::EnToTc:
            return LoadResourceString(IDS_COMMAND_EN_TO_TC);
        case tessaly::ConversionDirection::TcToEn:
            return LoadResourceString(IDS_COMMAND_TC_TO_EN);
    }
    return {};
}
