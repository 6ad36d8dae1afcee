// What the main window asks or says when a conversion's source looks wrong or a command is refused.
#pragma once

#include "convert/conversion.h"

// Asks (Yes/No, No the default) whether to convert a source that is not a whole save of the
// button's source edition, saying what it is instead; true for Yes.
bool AskToConvertDoubtfulSource(const tessaly::WString& strSource, const tessaly::SaveCheck& check,
                                tessaly::ConversionDirection direction);

// The text of a refusal, naming the file and saying that nothing was changed.
tessaly::WString RefusalMessage(const tessaly::SaveRefused& refusal);
