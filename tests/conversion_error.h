// Runs conversions as the buttons do (a doubtful source converted after a yes) and hands back
// the file error of one that must fail.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "convert/conversion.h"
#include "platform/file_exception.h"
#include "tests/test_support.h"

namespace tessaly::test {

// Questions answered yes, as a player who presses Yes, or tessaly-cli --force.
inline ConversionQuestions AnswerYes() {
    ConversionQuestions questions;
    questions.convertDoubtfulSource = [](const SaveCheck&) { return true; };
    questions.convertWhileHeld = [](const WString&, const std::vector<FileHolder>&) {
        return true;
    };
    questions.convertOverNewerTarget = [](int64_t, int64_t) { return true; };
    return questions;
}

// True when the conversion ran to its end.
inline bool Converted(const WString& source, const WString& target, ConversionDirection direction) {
    return ConvertSave(source, target, direction, AnswerYes()) == ConversionResult::Converted;
}

// The file error of the conversion; fails the test when none was raised.
inline CFileException ConversionError(const fs::path& source, const fs::path& target,
                                      ConversionDirection direction = ConversionDirection::EnToTc) {
    try {
        ConvertSave(Wide(source), Wide(target), direction, AnswerYes());
    } catch (const CFileException& e) {
        return e;
    } catch (const SaveRefused& refusal) {
        ADD_FAILURE() << "conversion of " << source
                      << " refused: " << static_cast<int>(refusal.m_reason);
        return CFileException(CFileException::none, CFileException::opOpen, u"");
    }
    ADD_FAILURE() << "conversion of " << source << " succeeded";
    return CFileException(CFileException::none, CFileException::opOpen, u"");
}

}  // namespace tessaly::test
