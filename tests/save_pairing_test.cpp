// Which found saves pair: a conversion without paths, a save named by its edition, and the
// targets locate offers each source save.
#include <gtest/gtest.h>

#include "locate/save_pairing.h"

namespace tessaly {
namespace {

// Three documents folders, A, B and C, wherever each is: a Steam app's own prefix, Heroic's or
// Lutris' prefix, a Wine prefix, the documents folder of Windows. Which hold an EN save, which a
// TC save, and in which the folder of a missing save is missing too (that edition never ran
// there).
std::vector<SaveLocation> Locations(const std::string& enIn, const std::string& tcIn,
                                    const std::string& noFolderIn) {
    std::vector<SaveLocation> locations;
    const std::string folders = "ABC";
    for (size_t i = 0; i < folders.size(); ++i) {
        const WString f(1, static_cast<char16_t>(folders[i]));
        const bool en = enIn.find(folders[i]) != std::string::npos;
        const bool tc = tcIn.find(folders[i]) != std::string::npos;
        const bool folder = noFolderIn.find(folders[i]) == std::string::npos;
        locations.push_back({EDITION_EN, f + u"/en", i, en, en || folder});
        locations.push_back({EDITION_TC, f + u"/tc", i, tc, tc || folder});
    }
    return locations;
}

TEST(ChooseSavePair, OneSaveOfEachEditionPairsWhereverEachIs) {
    constexpr auto kEnToTc = ConversionDirection::EnToTc;
    constexpr auto kTcToEn = ConversionDirection::TcToEn;
    const struct {
        ConversionDirection direction;
        const char* en;  // folders that hold an EN save
        const char* tc;  // folders that hold a TC save
        const char* noFolder;
        PairChoice choice;
        const char16_t* source;
        const char16_t* target;
    } cases[] = {
        // Both editions in one documents folder, as on Windows.
        {kEnToTc, "B", "B", "", PairChoice::Chosen, u"B/en", u"B/tc"},
        {kTcToEn, "C", "C", "", PairChoice::Chosen, u"C/tc", u"C/en"},
        // Each edition in its own prefix (two Steam apps; Heroic and Lutris): still one pair.
        {kEnToTc, "A", "C", "", PairChoice::Chosen, u"A/en", u"C/tc"},
        {kTcToEn, "B", "C", "", PairChoice::Chosen, u"C/tc", u"B/en"},
        {kEnToTc, "A", "C", "ABC", PairChoice::Chosen, u"A/en", u"C/tc"},
        // The save beside the source is its pair, however many others there are.
        {kEnToTc, "A", "AC", "", PairChoice::Chosen, u"A/en", u"A/tc"},
        // No target save yet: beside the source where the target edition has run, else the one
        // place where it has.
        {kEnToTc, "B", "", "", PairChoice::Chosen, u"B/en", u"B/tc"},
        {kTcToEn, "", "C", "", PairChoice::Chosen, u"C/tc", u"C/en"},
        {kEnToTc, "A", "", "AC", PairChoice::Chosen, u"A/en", u"B/tc"},
        // More than one candidate: the player chooses.
        {kEnToTc, "", "ABC", "", PairChoice::NoSource, u"", u""},
        {kEnToTc, "AC", "B", "", PairChoice::SeveralSources, u"", u""},
        {kTcToEn, "AB", "C", "", PairChoice::SeveralTargets, u"", u""},
        {kEnToTc, "A", "BC", "", PairChoice::SeveralTargets, u"", u""},
        {kEnToTc, "A", "", "A", PairChoice::SeveralTargets, u"", u""},
        // The target edition never ran anywhere: its save beside the source might never be read.
        {kEnToTc, "A", "", "ABC", PairChoice::NoTargetFolder, u"A/en", u"A/tc"},
    };
    for (const auto& c : cases) {
        WString source = u"unset", target = u"unset";
        const PairChoice choice =
            ChooseSavePair(Locations(c.en, c.tc, c.noFolder), c.direction, &source, &target);
        SCOPED_TRACE(testing::Message() << "EN in '" << c.en << "', TC in '" << c.tc
                                        << "', no folder in '" << c.noFolder << "'");
        EXPECT_EQ(choice, c.choice);
        if (c.choice == PairChoice::Chosen || c.choice == PairChoice::NoTargetFolder) {
            EXPECT_EQ(source, c.source);
            EXPECT_EQ(target, c.target);
        } else {
            EXPECT_EQ(source, u"unset");
            EXPECT_EQ(target, u"unset");
        }
    }
}

// Among several saves of an edition, each source pairs as a conversion from it alone would.
TEST(PairedTargets, EachSourceOfSeveralPairsByTheSameRule) {
    const struct {
        const char* en;
        const char* tc;
        const char* noFolder;
        char from;            // the EN save's folder
        const char* targets;  // the folders of its TC targets, in search order
    } cases[] = {
        {"AB", "AB", "", 'A', "A"},
        {"AB", "AB", "", 'B', "B"},
        // Beside it where TC has run, before a TC save that may be the other EN save's pair;
        // elsewhere only the one TC save, or place for one.
        {"AB", "C", "", 'A', "A"},
        {"AB", "C", "A", 'A', "C"},
        {"AB", "BC", "A", 'A', ""},
        {"AB", "", "", 'B', "B"},
        {"AB", "", "B", 'B', ""},
        {"AB", "", "AB", 'B', "C"},
    };
    for (const auto& c : cases) {
        const std::vector<SaveLocation> locations = Locations(c.en, c.tc, c.noFolder);
        const size_t from = static_cast<size_t>(c.from - 'A');
        SCOPED_TRACE(testing::Message()
                     << "EN in '" << c.en << "', TC in '" << c.tc << "', from " << c.from);
        std::string targets;
        for (const SaveLocation* target :
             PairedTargets(locations, &locations[2 * from], EDITION_TC))
            targets += static_cast<char>(target->strPath[0]);
        EXPECT_EQ(targets, c.targets);
    }
}

// The save an edition's name stands for: its one save, or where a conversion would write one.
TEST(ChooseEditionSave, TheOneSaveOrWhereAConversionWritesIt) {
    const struct {
        const char* en;
        const char* tc;
        const char* noFolder;
        EditionSaveChoice choice;
        const char16_t* path;
    } cases[] = {
        {"A", "C", "", EditionSaveChoice::Chosen, u"C/tc"},
        {"A", "", "AC", EditionSaveChoice::Chosen, u"B/tc"},
        {"A", "BC", "", EditionSaveChoice::SeveralSaves, u""},
        {"AB", "", "", EditionSaveChoice::NoSave, u""},
        {"A", "", "ABC", EditionSaveChoice::NoSave, u""},
    };
    for (const auto& c : cases) {
        WString path = u"unset";
        SCOPED_TRACE(testing::Message() << "EN in '" << c.en << "', TC in '" << c.tc << "'");
        EXPECT_EQ(ChooseEditionSave(Locations(c.en, c.tc, c.noFolder), EDITION_TC, &path),
                  c.choice);
        EXPECT_EQ(path, c.choice == EditionSaveChoice::Chosen ? WString(c.path) : u"unset");
    }
}

}  // namespace
}  // namespace tessaly
