// Runs a conversion that must fail and hands back the file error it raised.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "convert/conversion.h"
#include "platform/file_exception.h"
#include "tests/test_support.h"

namespace tessaly::test {

// The file error of the conversion; fails the test when none was raised.
inline CFileException ConversionError(const fs::path& source, const fs::path& target,
                                      ConversionDirection direction = ConversionDirection::EnToTc) {
    try {
        ConvertSave(Wide(source), Wide(target), direction);
    } catch (const CFileException& e) {
        return e;
    }
    ADD_FAILURE() << "conversion of " << source << " succeeded";
    return CFileException(CFileException::none, CFileException::opOpen, u"");
}

}  // namespace tessaly::test
