// The edition verdict of a save: each edition's checksum and check byte after its outer layer.
#include <gtest/gtest.h>

#include "convert/save_check.h"
#include "convert/save_length_exception.h"
#include "platform/file_exception.h"
#include "tests/codec_vectors.h"
#include "tests/save_fixtures.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::kVectors;

struct Fits {
    bool enChecksum, enCheckByte, tcChecksum, tcCheckByte;
};

void ExpectFits(const SaveCheck& check, const Fits& fits) {
    EXPECT_EQ(check.Fit(EDITION_EN).bChecksum, fits.enChecksum);
    EXPECT_EQ(check.Fit(EDITION_EN).bCheckByte, fits.enCheckByte);
    EXPECT_EQ(check.Fit(EDITION_TC).bChecksum, fits.tcChecksum);
    EXPECT_EQ(check.Fit(EDITION_TC).bCheckByte, fits.tcCheckByte);
}

// Fits of the other edition come from the Python model of tests/vectors (decode with each
// edition's constants, then compare the fields): at L = 5 both checksums are the empty sum 0,
// and at L = 21 the TC check byte of the EN save happens to fit.
TEST(SaveCheck, StoredSavesOfEachEditionAreToldApart) {
    struct Case {
        size_t vector;
        bool en;
        Fits fits;
    } const cases[] = {
        {0, true, {true, true, true, false}},  {0, false, {true, false, true, true}},
        {1, true, {true, true, false, false}}, {1, false, {false, false, true, true}},
        {9, true, {true, true, false, true}},  {9, false, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "L=" << kVectors[c.vector].middle.size() << " " << (c.en ? "EN" : "TC"));
        const Bytes& save = c.en ? kVectors[c.vector].storedEn : kVectors[c.vector].storedTc;
        const SaveCheck check = CheckSave(save.data(), static_cast<uint32_t>(save.size()));
        ExpectFits(check, c.fits);
        EXPECT_EQ(check.edition, c.en ? CheckedEdition::En : CheckedEdition::Tc);
        EXPECT_EQ(check.dwLength, save.size());
        EXPECT_EQ(check.wKey, 0xBEEF);
    }
}

TEST(SaveCheck, EverySaveOfBothEditionsFitsOnlyItsOwn) {
    for (const auto& v : kVectors) {
        const SaveCheck en = CheckSave(v.storedEn.data(), static_cast<uint32_t>(v.storedEn.size()));
        const SaveCheck tc = CheckSave(v.storedTc.data(), static_cast<uint32_t>(v.storedTc.size()));
        EXPECT_EQ(en.edition, CheckedEdition::En) << v.middle.size();
        EXPECT_EQ(tc.edition, CheckedEdition::Tc) << v.middle.size();
    }
    // The middle form itself carries no outer layer: neither edition fits it whole.
    const Bytes& middle = kVectors[9].middle;
    EXPECT_EQ(CheckSave(middle.data(), static_cast<uint32_t>(middle.size())).edition,
              CheckedEdition::Unknown);
}

// One bit flipped in the EN save of 21 bytes (odd: the check byte is outside the summed words);
// expected fits from the Python model.
TEST(SaveCheck, DamagedSaveIsUnknownAndSaysWhichFieldFails) {
    struct Case {
        size_t offset;
        Fits fits;
    } const cases[] = {
        {0, {false, true, false, true}},    // the stored checksum
        {20, {true, false, false, false}},  // the check byte
        {4, {false, false, false, false}},  // the payload
    };
    for (const Case& c : cases) {
        Bytes save = kVectors[9].storedEn;
        save[c.offset] ^= 1;
        const Bytes before = save;
        const SaveCheck check = CheckSave(save.data(), static_cast<uint32_t>(save.size()));
        SCOPED_TRACE(c.offset);
        ExpectFits(check, c.fits);
        EXPECT_EQ(check.edition, CheckedEdition::Unknown);
        EXPECT_EQ(save, before);  // checked on a copy
    }
}

TEST(SaveCheck, FileOfAnEditionIsReadWhole) {
    test::TempDir dir;
    const Bytes save = test::MakeSave(EDITION_TC, 70001, 0x1234, 9);
    test::WriteFileBytes(dir / "save.dat", save);
    const SaveCheck check = CheckSaveFile(test::Wide(dir / "save.dat"));
    EXPECT_EQ(check.edition, CheckedEdition::Tc);
    EXPECT_EQ(check.dwLength, 70001u);
    EXPECT_EQ(check.wKey, 0x1234);
}

TEST(SaveCheck, FilesThatCannotBeSavesRaiseNamingTheFile) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "short.dat", {1, 2, 3, 4});
    const struct {
        const char* name;
        bool bTooShort;  // else a plain file error of the cause
        CFileException::Cause cause;
    } cases[] = {{"short.dat", true, CFileException::invalidFile},
                 {"missing.dat", false, CFileException::fileNotFound}};
    for (const auto& c : cases) {
        try {
            CheckSaveFile(test::Wide(dir / c.name));
            ADD_FAILURE() << c.name << " was checked";
        } catch (const CFileException& e) {
            const auto* pLength = dynamic_cast<const CSaveLengthException*>(&e);
            EXPECT_EQ(pLength != nullptr, c.bTooShort) << c.name;
            if (pLength) {
                EXPECT_EQ(pLength->m_fault, CSaveLengthException::Fault::tooShort);
            }
            EXPECT_EQ(e.m_cause, c.cause) << c.name;
            EXPECT_EQ(e.m_strFileName, test::Wide(dir / c.name));
        }
    }
}

}  // namespace
}  // namespace tessaly
