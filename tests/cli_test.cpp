// tessaly-cli's commands: what they print, their exit codes and the files they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>

#include "convert/history/backup_history.h"
#include "convert/save_length_exception.h"
#include "platform/file_system.h"
#include "tests/codec_vectors.h"
#include "tests/save_fixtures.h"
#include "texts/file_error_text.h"
#include "texts/language.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"
#include "tools/cli/save_argument.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::Content;
using test::ReadFileBytes;
using test::TempDir;
using test::Wide;
using test::WriteFileBytes;
namespace fs = std::filesystem;

// What one run leaves behind. The two streams are kept apart so that a test can hold that a
// refusal prints nothing on standard output, and that a printed verdict leaves the error stream
// empty.
struct CliResult {
    int code;
    std::string out;
    std::string err;
};

// Runs with no place to look for saves, so that nothing outside the test's folders is read.
CliResult RunCli(std::vector<WString> args) {
    // The command runs inside the test's own process: what it prints lands in string streams,
    // while the files it changes and the backup history it writes are real.
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err, SearchRoots{});
    return {code, out.str(), err.str()};
}

// Bytes as a string, to compare with Content(), which gives a file as a string that gtest can
// print when the two differ.
std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

using cli::MessageId;

// What the command line says, in the language of the tests (English), with its parts filled in;
// cli_language_test holds that each message speaks each of the player's languages.
std::string Said(MessageId id, std::initializer_list<std::string> parts = {}) {
    // Expected text comes from the message table itself, so the tests pin which message is printed
    // and which parts it gets in which order, not its wording.
    return cli::Msg(id, parts);
}

// A file error naming the path, as the commands print it.
std::string FileErrorSaid(CFileException::Cause cause, const fs::path& path) {
    // File errors are printed without the "tessaly-cli: " in front that the refusals below have.
    return cli::FileErrorText(CFileException(cause, CFileException::opOpen, Wide(path))) + "\n";
}

// Built once, before the first test runs, so it does not follow a later SetLanguage. A test that
// switches language has to call Said again for its expected text.
const std::string kCompletion = Said(MessageId::ConversionComplete) + "\n";

// A command as the commands print it to paste: the program's name, the words, the paths quoted.
std::string Pasted(const std::string& words, std::initializer_list<fs::path> paths = {}) {
    // Pasted("restore", {"/a b"}) gives tessaly-cli restore '/a b'. The name is fixed here while
    // PasteCommand uses the one last given to SetInvokedAs, so a test in the same process that
    // changes that name must set it back.
    std::string command = "tessaly-cli " + words;
    for (const fs::path& path : paths)
        command += " " + cli::ShellQuote(path.u8string());
    return command;
}

// What a conversion prints when it wrote the target: the completion, then the save written and how
// to undo it (delete a first save, else restore the one replaced).
std::string Converted(const fs::path& target, bool bReplaced) {
    // A replaced target takes the message with two parts, the path and the restore command. A
    // first save has nothing to go back to, so its message gets the path alone.
    return kCompletion +
           (bReplaced
                ? Said(MessageId::ConversionWrote, {target.u8string(), Pasted("restore", {target})})
                : Said(MessageId::ConversionWroteNew, {target.u8string()})) +
           "\n";
}

// Converts a known EN save to TC and back with one vector's stored bytes as the expected result.
// The file names hold a space and Chinese characters, so both the path handling and the quoting in
// the printed command are exercised.
TEST(Cli, ConvertsBothWaysAndPrintsCompletion) {
    TempDir dir;
    WriteFileBytes(dir / "en save.dat", test::LongestVector().storedEn);
    CliResult r = RunCli({u"en-to-tc", Wide(dir / "en save.dat"), Wide(dir / "繁中.dat")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, Converted(dir / "繁中.dat", false));
    EXPECT_EQ(ReadFileBytes(dir / "繁中.dat"), test::LongestVector().storedTc);

    // The way back writes over the file that the first run read. The target now exists, so the
    // message must be the one for a replaced save, with its restore command.
    r = RunCli({u"tc-to-en", Wide(dir / "繁中.dat"), Wide(dir / "en save.dat")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, Converted(dir / "en save.dat", true));
    EXPECT_EQ(ReadFileBytes(dir / "en save.dat"), test::LongestVector().storedEn);
    // The replaced save went to the target's name with .bak added. The round trip yields the bytes
    // it began with, so the target and its backup are equal here.
    EXPECT_EQ(ReadFileBytes(dir / "en save.dat.bak"), test::LongestVector().storedEn);
}

TEST(Cli, FileErrorGoesToStderrWithExitOne) {
    TempDir dir;
    const CliResult r = RunCli({u"tc-to-en", Wide(dir / "none.dat"), Wide(dir / "en.dat")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, FileErrorSaid(CFileException::fileNotFound, dir / "none.dat"));
    // A source that cannot be opened must not leave a new or empty target behind.
    EXPECT_FALSE(fs::exists(dir / "en.dat"));
}

// The usual mix-up: the EN save given where the TC save goes, and the other way round.
TEST(Cli, SourceOfTheOtherEditionIsRefusedUntouchedUnlessForced) {
    TempDir dir;
    // The names say one edition and the contents the other: tc.dat holds the EN save and en.dat
    // the TC save.
    WriteFileBytes(dir / "tc.dat", test::LongestVector().storedEn);
    WriteFileBytes(dir / "en.dat", test::LongestVector().storedTc);
    CliResult r = RunCli({u"tc-to-en", Wide(dir / "tc.dat"), Wide(dir / "en.dat")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    // The other direction, with the paths as given.
    const std::string swapped =
        Said(MessageId::ConvertSwapped,
             {(dir / "tc.dat").u8string(), Said(MessageId::EditionEn), Said(MessageId::EditionTc)});
    // The refusal takes two lines: what is wrong, then the command for the other direction. That
    // command keeps the two paths in the order they were given, and only the direction word
    // changes.
    EXPECT_EQ(r.err, "tessaly-cli: " + swapped + "\n" +
                         Said(MessageId::ConvertOtherDirection,
                              {Said(MessageId::EditionEn), Said(MessageId::EditionTc),
                               Pasted("en-to-tc", {dir / "tc.dat", dir / "en.dat"}),
                               Said(MessageId::EditionTc)}) +
                         "\n");
    // The refusal has to come before the first write: the target keeps its bytes, and neither a
    // backup nor an en.dat.qordata appears beside it.
    EXPECT_EQ(Content(dir / "en.dat"), Text(test::LongestVector().storedTc));
    EXPECT_FALSE(fs::exists(dir / "en.dat.bak"));
    EXPECT_FALSE(fs::exists(dir / "en.dat.qordata"));

    // Forced, it is converted as the dialog would: read as TC, whatever it holds.
    r = RunCli({u"tc-to-en", u"--force", Wide(dir / "tc.dat"), Wide(dir / "en.dat")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, Converted(dir / "en.dat", true));
    // With --force the same sentence comes back as a warning inside ConvertForced. The error
    // stream is therefore not empty although the exit code is 0.
    EXPECT_EQ(r.err, "tessaly-cli: " + Said(MessageId::ConvertForced, {swapped}) + "\n");
    EXPECT_EQ(Content(dir / "en.dat.bak"), Text(test::LongestVector().storedTc));
    // Bytes read as the wrong edition have no expected result in the vectors, so the test holds
    // just that the target was rewritten.
    EXPECT_NE(Content(dir / "en.dat"), Text(test::LongestVector().storedTc));
}

TEST(Cli, DamagedSourceIsRefusedNamingTheFailingField) {
    TempDir dir;
    Bytes save = test::LongestVector().storedEn;
    // One flipped bit in the first byte makes one of the two checks fail and leaves the other
    // matching. The message reports both results, so the expected parts are DoesNotMatch and then
    // Matches.
    save[0] ^= 1;
    WriteFileBytes(dir / "en.dat", save);
    const CliResult r = RunCli({u"en-to-tc", Wide(dir / "en.dat"), Wide(dir / "tc.dat")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tessaly-cli: " +
                         Said(MessageId::ConvertNotWhole,
                              {(dir / "en.dat").u8string(), Said(MessageId::EditionEn),
                               Said(MessageId::DoesNotMatch), Said(MessageId::Matches)}) +
                         "\n" + Said(MessageId::ConvertNothingChanged) + "\n");
    // The source is checked before the target is made, so a damaged save leaves no output file.
    EXPECT_FALSE(fs::exists(dir / "tc.dat"));
}

TEST(Cli, CheckPrintsTheVerdictAsJson) {
    TempDir dir;
    Bytes damaged = test::LongestVector().storedEn;
    // The save is 21 bytes long, so index 20 is its last byte. Flipping a bit there leaves the EN
    // checksum matching and breaks the check byte, the opposite case to a change in the first
    // byte.
    damaged[20] ^= 1;
    WriteFileBytes(dir / "en.dat", test::LongestVector().storedEn);
    WriteFileBytes(dir / "tc.dat", test::LongestVector().storedTc);
    WriteFileBytes(dir / "bad.dat", damaged);
    // Fits of the other edition as in the save check's tests (Python model).
    const struct {
        const char* name;
        int code;
        // The rest of the object after the path, hence the comma it begins with. An edition is
        // named when both of its checks hold: en.dat also passes the TC check byte, yet its TC
        // checksum fails, so the verdict is "en". In bad.dat neither edition passes both, which
        // gives "unknown" and exit code 1.
        const char* json;
    } cases[] = {
        {"en.dat", 0,
         R"(,"length":21,"key":48879,"edition":"en","en":{"checksum":true,"check_byte":true},)"
         R"("tc":{"checksum":false,"check_byte":true}})"},
        {"tc.dat", 0,
         R"(,"length":21,"key":48879,"edition":"tc","en":{"checksum":false,"check_byte":true},)"
         R"("tc":{"checksum":true,"check_byte":true}})"},
        {"bad.dat", 1,
         R"(,"length":21,"key":48879,"edition":"unknown","en":{"checksum":true,"check_byte":false},)"
         R"("tc":{"checksum":false,"check_byte":false}})"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli({u"check", Wide(dir / c.name), u"--json"});
        EXPECT_EQ(r.code, c.code) << c.name;
        // The path goes through JsonString, so characters that JSON must escape in the temporary
        // folder's name would not break the comparison.
        EXPECT_EQ(r.out, "{\"path\":" + JsonString((dir / c.name).u8string()) + c.json + "\n");
        // A damaged save is still a verdict and not an error: exit code 1 comes with the JSON on
        // standard output and nothing on the error stream.
        EXPECT_EQ(r.err, "");
    }
}

TEST(Cli, CheckPrintsTheVerdictAsText) {
    TempDir dir;
    WriteFileBytes(dir / "tc.dat", test::LongestVector().storedTc);
    CliResult r = RunCli({u"check", Wide(dir / "tc.dat")});
    EXPECT_EQ(r.code, 0);
    const std::string en = Said(MessageId::EditionEn);
    // With no roots to search there is no EN save to fill in, so the command ends in the word
    // EN_SAVE and one more line explains that word. Where a save of the other edition is found,
    // its path stands there instead.
    const std::string verdict = Said(MessageId::CheckWhole, {Said(MessageId::EditionTc)}) + "\n" +
                                Said(MessageId::CheckConvertWith, {en}) +
                                "\n  tessaly-cli tc-to-en " +
                                cli::ShellQuote((dir / "tc.dat").u8string()) + " EN_SAVE\n" +
                                Said(MessageId::CheckTargetPlaceholder, {"EN_SAVE", en}) + "\n";
    EXPECT_EQ(r.out, verdict);
    // The fields behind it only when asked for.
    r = RunCli({u"check", u"--verbose", Wide(dir / "tc.dat")});
    EXPECT_EQ(r.code, 0);
    const std::string yes = Said(MessageId::Matches), no = Said(MessageId::DoesNotMatch);
    // The details follow the unchanged verdict. 0xBEEF is the key that the JSON prints as 48879.
    // The two answers after an edition are the checksum and then the check byte: no and yes for
    // EN, yes and yes for TC, as in the JSON of the same save.
    EXPECT_EQ(r.out, verdict + Said(MessageId::CheckDetails) + "\n  " +
                         Said(MessageId::CheckLengthAndKey, {"21", "0xBEEF"}) + "\n  " +
                         Said(MessageId::CheckLayer, {"EN", no, yes}) + "\n  " +
                         Said(MessageId::CheckLayer, {"TC", yes, yes}) + "\n");
}

TEST(Cli, CheckOfAFileThatCannotBeASave) {
    TempDir dir;
    // Four bytes are too few for a save, so there is no verdict to print. Even with --json
    // standard output stays empty and the error goes to the error stream as text.
    WriteFileBytes(dir / "short.dat", {1, 2, 3, 4});
    CliResult r = RunCli({u"check", Wide(dir / "short.dat"), u"--json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, cli::FileErrorText(CSaveLengthException(CSaveLengthException::Fault::tooShort,
                                                             Wide(dir / "short.dat"))) +
                         "\n");
    r = RunCli({u"check", Wide(dir / "none.dat")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, FileErrorSaid(CFileException::fileNotFound, dir / "none.dat"));
}

TEST(Cli, RestoreTwiceReturnsToWhereItWas) {
    TempDir dir;
    // Three bytes are no whole save, and restore moves them all the same: undoing a change does
    // not ask that the contents pass the save check.
    WriteFileBytes(dir / "tc.dat", {'n', 'e', 'w'});
    WriteFileBytes(dir / "tc.dat.bak", {'o', 'l', 'd'});
    const std::string target = (dir / "tc.dat").u8string();
    CliResult r = RunCli({u"restore", Wide(dir / "tc.dat")});
    EXPECT_EQ(r.code, 0) << r.err;
    // The same command undoes it.
    const std::string undo =
        Said(MessageId::RestoreUndoAgain, {Pasted("restore", {dir / "tc.dat"})}) + "\n";
    // The expected time is read from the target after the run, so the message must name the time
    // that the restored file itself carries.
    EXPECT_EQ(r.out, Said(MessageId::RestoredFromBackup,
                          {target, cli::Iso8601Local(*QueryFileModifiedTime(Wide(target)))}) +
                         "\n" + Said(MessageId::RestoreBackupHoldsNow) + "\n" + undo);
    // The backup's "old" is now in place, and the "new" it pushed out went to the backup and into
    // the history. The second run finds it there.
    EXPECT_EQ(Content(dir / "tc.dat"), "old");
    r = RunCli({u"restore", Wide(dir / "tc.dat")});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::vector<KeptSave> kept = CBackupHistory().List(Wide(dir / "tc.dat"));
    // Two saves were replaced, one by each restore. The list is newest first: kept[0] is the "old"
    // that the second run replaced, kept[1] the "new" that the first one did. ASSERT stops here on
    // another count, since kept[1] is read next.
    ASSERT_EQ(kept.size(), 2u);
    // The second run reports the history as its source, with the time of the record it used and
    // the command that made it, here the first restore.
    EXPECT_EQ(r.out, Said(MessageId::RestoredFromHistory,
                          {target, cli::Iso8601Local(kept[1].nTime), "restore"}) +
                         "\n" + Said(MessageId::RestoreBackupHoldsNow) + "\n" + undo);
    EXPECT_EQ(Content(dir / "tc.dat"), "new");
}

// After two conversions in a row the backup holds the first one's output: the undo brings back
// the player's save from before both, and says so.
TEST(Cli, RestoreAfterTwoConversionsBringsBackThePlayersSave) {
    TempDir dir;
    const Bytes tc = test::MakeSave(EDITION_TC, 48, 0x4321, 2);
    WriteFileBytes(dir / "en.dat", test::MakeSave(EDITION_EN, 64, 0x1234, 1));
    WriteFileBytes(dir / "tc.dat", tc);
    // The first run replaces the player's save and the second replaces the first run's output. The
    // backup beside the target then holds converted bytes, so a restore that took it would change
    // nothing the player can see.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(RunCli({u"en-to-tc", Wide(dir / "en.dat"), Wide(dir / "tc.dat")}).code, 0);
    // The player's save as the history keeps it: the first conversion replaced it.
    const std::vector<KeptSave> kept = CBackupHistory().List(Wide(dir / "tc.dat"));
    // The record is looked up by its contents and not by its place, because what the second
    // conversion replaced may stand in front of it.
    const auto players = std::find_if(kept.begin(), kept.end(), [&](const KeptSave& k) {
        return ReadFileBytes(fs::path(k.strPath)) == tc;
    });
    // Dereferencing the end of the list would be undefined, so the test stops here when the save
    // was not kept.
    ASSERT_NE(players, kept.end());
    const CliResult r = RunCli({u"restore", Wide(dir / "tc.dat")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), tc);
    // rfind with position 0 tests whether the output begins with this text. The command named is
    // en-to-tc, the one that replaced the player's save.
    EXPECT_EQ(r.out.rfind(Said(MessageId::RestoredFromHistory,
                               {(dir / "tc.dat").u8string(), cli::Iso8601Local(players->nTime),
                                "en-to-tc"}) +
                              "\n",
                          0),
              0u)
        << r.out;
}

TEST(Cli, RestoreWithoutBackupChangesNothing) {
    TempDir dir;
    WriteFileBytes(dir / "tc.dat", {'n', 'e', 'w'});
    const CliResult r = RunCli({u"restore", Wide(dir / "tc.dat")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    // The message names both the target and the backup that would have undone its last change, so
    // the player can see which file was looked for.
    EXPECT_EQ(r.err, "tessaly-cli: " +
                         Said(MessageId::RestoreNothingToUndo,
                              {(dir / "tc.dat").u8string(), (dir / "tc.dat.bak").u8string()}) +
                         "\n");
    EXPECT_EQ(Content(dir / "tc.dat"), "new");
}

// A kept save overwritten in place is refused by name; the target stays.
TEST(Cli, RestoreFromADamagedKeptSaveIsRefusedNamingIt) {
    TempDir dir;
    // A content of this test's own: the history keeps each content once for every test.
    WriteFileBytes(dir / "en.dat", test::MakeSave(EDITION_EN, 64, 0x1234, 1));
    WriteFileBytes(dir / "tc.dat", test::MakeSave(EDITION_TC, 77, 0x7e57, 19));
    ASSERT_EQ(RunCli({u"en-to-tc", Wide(dir / "en.dat"), Wide(dir / "tc.dat")}).code, 0);
    const Bytes converted = ReadFileBytes(dir / "tc.dat");
    // The list is newest first, so front() is the TC save that the conversion just replaced.
    const WString kept = CBackupHistory().List(Wide(dir / "tc.dat")).front().strPath;
    Bytes damaged = ReadFileBytes(fs::path(kept));
    // The length stays the same, so the change cannot be told from the size: the contents have to
    // be compared with what was kept.
    damaged[10] ^= 0xff;
    WriteFileBytes(fs::path(kept), damaged);
    const CliResult r = RunCli({u"restore", Wide(dir / "tc.dat"), u"--from", kept});
    EXPECT_EQ(r.code, 1);
    // The path in the message is that of the kept save, not of the target, since the kept save is
    // the file that cannot be used.
    EXPECT_EQ(r.err, "tessaly-cli: " +
                         Said(MessageId::RestoreDamagedKeptSave, {Utf8FromWide(kept)}) + "\n");
    // The kept save is checked before the target is touched, so the converted save is still there.
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), converted);
}

// Without paths the command looks for the saves itself. With empty roots it finds none and ends
// like a usage error, with exit code 2, but tells the reason and the next step.
TEST(Cli, ConversionWithoutPathsAndNothingFoundAsksForPaths) {
    const CliResult r = RunCli({u"tc-to-en"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tessaly-cli: " + Said(MessageId::ConvertNoSource) + "\n" +
                         Said(MessageId::LocateNoPrefix) + "\n" + Said(MessageId::LocateWhatNext) +
                         "\n");
}

TEST(Cli, UsageErrorsExitTwo) {
    // No file a or b has to exist: the words are refused before a path is opened. The cases are a
    // missing command, too few or too many paths, an unknown command, and an option that the
    // command does not take, such as --json for a conversion.
    const std::vector<std::vector<WString>> cases = {
        {},
        {u"en-to-tc", u"a"},
        {u"tc-to-en", u"a", u"b", u"c"},
        {u"en-to-tc", u"--json", u"a", u"b"},
        {u"convert"},
        {u"check"},
        {u"check", u"a", u"b"},
        {u"check", u"a", u"--force"},
        {u"locate", u"a"},
        {u"locate", u"--all"},
    };
    for (const auto& args : cases) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.code, 2) << args.size();
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
    // Only which save is missing: the two names that stand for one, not every command's usage.
    for (const std::vector<WString>& args :
         {std::vector<WString>{u"restore"}, std::vector<WString>{u"restore", u"a", u"b"}}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.code, 2) << args.size();
        // The exit code is still 2, but the text is not the general usage. A player who left out
        // the save needs just the words that can stand for it.
        EXPECT_EQ(r.err.find("usage:"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(Cli, HelpAndVersion) {
    CliResult r = RunCli({u"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* command :
         {"en-to-tc [--force] [SOURCE TARGET]", "check [--verbose] [--json] SAVE",
          "locate [--prefix DIR]... [--verbose] [--json]", "restore TARGET", "COMMAND --help"})
        EXPECT_NE(r.out.find(command), std::string::npos) << command;
    r = RunCli({u"--version"});
    EXPECT_EQ(r.code, 0);
    // The version is written out here, so a change of the program's version has to change this
    // line too.
    EXPECT_EQ(r.out, "tessaly-cli 1.0.0.1\n");
}

// The words that stand for an edition's save: its short name in any case, nothing longer.
TEST(Cli, EditionNamesForRestoreAndHistory) {
    // The edition column counts only where bEdition is true; in the other rows it is a filler. The
    // refused words include a prefix, a longer word, the empty word, a path and full-width
    // letters, so letter case is the one difference that is allowed.
    const struct {
        const char16_t* word;
        bool bEdition;
        Edition edition;
    } cases[] = {
        {u"en", true, EDITION_EN},    {u"EN", true, EDITION_EN},
        {u"eN", true, EDITION_EN},    {u"tc", true, EDITION_TC},
        {u"Tc", true, EDITION_TC},    {u"TC", true, EDITION_TC},
        {u"e", false, EDITION_EN},    {u"enn", false, EDITION_EN},
        {u"./en", false, EDITION_EN}, {u"", false, EDITION_EN},
        {u"tw", false, EDITION_EN},   {u"english", false, EDITION_EN},
        {u"ｅｎ", false, EDITION_EN}, {u"en.dat", false, EDITION_EN},
    };
    for (const auto& c : cases) {
        const std::optional<Edition> edition = cli::EditionFromName(c.word);
        EXPECT_EQ(edition.has_value(), c.bEdition) << Utf8FromWide(c.word);
        // The value is read only when there is one. A word wrongly refused has already failed the
        // check above.
        if (c.bEdition && edition) {
            EXPECT_EQ(*edition, c.edition) << Utf8FromWide(c.word);
        }
    }
    // A file named like an edition is given as a path.
    TempDir dir;
    // The file is called tc, but the command gets it with its folder in front, so it is a path and
    // not the edition's short name. The backup beside it is what comes back.
    WriteFileBytes(dir / "tc", {'n', 'e', 'w'});
    WriteFileBytes(dir / "tc.bak", {'o', 'l', 'd'});
    const CliResult r = RunCli({u"restore", Wide(dir / "tc")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Content(dir / "tc"), "old");
}

// Expected times from Python's datetime, seconds counted from 1970-01-01 UTC.
TEST(CliText, UtcTimesInIso8601) {
    // The edges of the calendar arithmetic: -1 must fall on the day before and not round toward
    // zero; 2000 has a 29 February although it ends a century; 4107542399 is the last second of 28
    // February 2100; the year 1 is padded to four digits.
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {951786061, "2000-02-29T01:01:01Z"},
        {1614834367, "2021-03-04T05:06:07Z"},
        {4107542399, "2100-02-28T23:59:59Z"},
        {253402300799, "9999-12-31T23:59:59Z"},
        {-62135596800, "0001-01-01T00:00:00Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::Iso8601Utc(c.seconds), c.text) << c.seconds;
}

// Expected times from Python's datetime with a fixed offset (timezone(timedelta(...))).
TEST(CliText, TimesAtAnOffsetFromUtc) {
    // The offset is added to the seconds before the date is worked out, so it can move the day:
    // 951782400 is midnight of 29 February 2000, and an hour less gives 28 February, 23:00. For
    // -03:30 the sign must come off before hours and minutes are split, or rounding down would
    // give -04.
    const struct {
        int64_t seconds;
        int32_t offset;
        const char* text;
    } cases[] = {
        {1614834367, 0, "2021-03-04 05:06:07 +00:00"},
        {1614834367, 8 * 3600, "2021-03-04 13:06:07 +08:00"},
        {1614834367, -5 * 3600, "2021-03-04 00:06:07 -05:00"},
        {1614816000, 8 * 3600, "2021-03-04 08:00:00 +08:00"},
        {1614808800, 8 * 3600 + 45 * 60, "2021-03-04 06:45:00 +08:45"},
        {0, -(3 * 3600 + 30 * 60), "1969-12-31 20:30:00 -03:30"},
        {951782400, -3600, "2000-02-28 23:00:00 -01:00"},
        {951868799, 14 * 3600, "2000-03-01 13:59:59 +14:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::TimeWithOffset(c.seconds, c.offset), c.text) << c.seconds << " " << c.offset;
}

TEST(CliText, JsonStringsEscapeQuotesBackslashesAndControls) {
    EXPECT_EQ(JsonString("C:\\Users\\\"q\"\n\t\x01\x7f 存档"),
              "\"C:\\\\Users\\\\\\\"q\\\"\\n\\t\\u0001\\u007f 存档\"");
    EXPECT_EQ(JsonString(""), "\"\"");
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

TEST(Cli, HistoryListsReplacedSavesAsJsonAndRestoreFromBringsOneBack) {
    TempDir dir;
    const Bytes en = test::MakeSave(EDITION_EN, 64, 0x1234, 1);
    const Bytes tc = test::MakeSave(EDITION_TC, 48, 0x4321, 2);
    WriteFileBytes(dir / "en.dat", en);
    WriteFileBytes(dir / "tc.dat", tc);
    ASSERT_EQ(RunCli({u"en-to-tc", Wide(dir / "en.dat"), Wide(dir / "tc.dat")}).code, 0);

    CliResult r = RunCli({u"history", Wide(dir / "tc.dat"), u"--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* key : {"\"path\": ", "\"target\": ", "\"edition\": \"tc\"", "\"size\": 48",
                            "\"time\": \"", "\"command\": \"en-to-tc\""})
        EXPECT_NE(r.out.find(key), std::string::npos) << key << " in " << r.out;
    // The text searched for is 9 characters long, so this is where the path's first character
    // stands, and the path runs to the next quote. It is taken without undoing escapes, which
    // needs a history folder whose path has none.
    const size_t at = r.out.find("\"path\": \"") + 9;
    const std::string kept = r.out.substr(at, r.out.find('"', at) - at);
    EXPECT_EQ(ReadFileBytes(fs::u8path(kept)), tc);

    r = RunCli({u"restore", Wide(dir / "tc.dat"), u"--from", WideFromUtf8(kept)});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), tc);
    r = RunCli({u"history", Wide(dir / "tc.dat")});
    // The restore itself replaced the converted save, so it has a record of its own. The time is
    // left empty in the expected text: it stands at the head of the message, so the rest is found
    // whatever the time is. The record names the target by its absolute path.
    EXPECT_NE(
        r.out.find(Said(MessageId::HistoryReplaced,
                        {"", "restore", Utf8FromWide(AbsoluteSavePath(Wide(dir / "tc.dat")))})),
        std::string::npos)
        << r.out;
    // An option without its value is a usage error, so no restore is tried.
    EXPECT_EQ(RunCli({u"restore", Wide(dir / "tc.dat"), u"--from"}).code, 2);
}

// A conversion puts the replaced target into tc.dat.bak. With that file as the source it would
// write over the save being converted, so the command refuses.
TEST(Cli, SourceThatIsTheTargetsBackupIsRefusedAndNothingChanges) {
    TempDir dir;
    const Bytes en = test::MakeSave(EDITION_EN, 64, 0x1234, 1);
    WriteFileBytes(dir / "tc.dat", test::MakeSave(EDITION_TC, 48, 0x4321, 2));
    WriteFileBytes(dir / "tc.dat.bak", en);
    const CliResult r = RunCli({u"en-to-tc", Wide(dir / "tc.dat.bak"), Wide(dir / "tc.dat")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tessaly-cli: " +
                         Said(MessageId::RefusalSourceIsBackup, {(dir / "tc.dat.bak").u8string()}) +
                         "\n");
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat.bak"), en);
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// A target saved later than its source: the command warns with both times and converts.
TEST(Cli, NewerTargetIsNamedWithBothTimesAndConverted) {
    TempDir dir;
    WriteFileBytes(dir / "en.dat", test::LongestVector().storedEn);
    WriteFileBytes(dir / "tc.dat", test::MakeSave(EDITION_TC, 48, 0x4321, 2));
    // The time is set from the source's own and not from the clock, so the two files are exactly
    // 7200 seconds apart however long the test takes.
    fs::last_write_time(dir / "tc.dat",
                        fs::last_write_time(dir / "en.dat") + std::chrono::hours(2));
    const std::optional<int64_t> nSourceKnown = QueryFileModifiedTime(Wide(dir / "en.dat"));
    ASSERT_TRUE(nSourceKnown.has_value());
    const int64_t nSource = *nSourceKnown;

    const CliResult r = RunCli({u"en-to-tc", Wide(dir / "en.dat"), Wide(dir / "tc.dat")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, Converted(dir / "tc.dat", true));
    // The warning goes to the error stream and must hold the target's path and both times, while
    // the exit code stays 0 and the conversion is done.
    for (const std::string& part : {(dir / "tc.dat").u8string(), cli::Iso8601Local(nSource),
                                    cli::Iso8601Local(nSource + 7200)})
        EXPECT_NE(r.err.find(part), std::string::npos) << part << " in " << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), test::LongestVector().storedTc);
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

TEST(Cli, HistoryTextEscapesControlCharactersOfACraftedIndex) {
    const fs::path folder = fs::u8path(Utf8FromWide(CBackupHistory().Folder()));
    fs::create_directories(folder);
    // An index line has its fields divided by tabs: time, edition, size, command, target and kept
    // file. The target holds a real escape character, then a backslash and an n. Read as a line
    // end and printed raw, that pair would put "forged" at the start of a line of its own.
    const std::string line = "1700000000\ttc\t6\ten-to-tc\t/saves/\x1b[31mred\\nforged\tabc.sav\n";
    WriteFileBytes(folder / "index.tsv", Bytes(line.begin(), line.end()));
    const CliResult r = RunCli({u"history"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\nforged"), std::string::npos) << r.out;
    // The rest of the path must still be shown: the control characters are escaped and the record
    // is not dropped.
    EXPECT_NE(r.out.find("red"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// A history whose kept files are not all what the index says: each is told as it is found.
TEST(Cli, HistoryTellsDamagedMissingAndUnknownKeptFiles) {
    const fs::path folder = fs::u8path(Utf8FromWide(CBackupHistory().Folder()));
    // The tests share one history folder, and the exact output below holds only if it contains
    // nothing but what this test puts there.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A kept file's name is derived from its contents, so the name in the index and the file on
    // disk have to come from the same bytes.
    const auto nameOf = [](const Bytes& save) { return test::KeptFileName(save); };
    const Bytes damagedSave = test::MakeSave(EDITION_TC, 48, 0x4321, 2);
    const Bytes missingSave = test::MakeSave(EDITION_EN, 52, 0x1111, 3);
    const Bytes unknownSave = test::MakeSave(EDITION_EN, 56, 0x2222, 4);
    Bytes damaged = damagedSave;
    damaged[30] ^= 0x10;
    // The changed bytes lie under the name of the whole save. Their length is still 48, so the
    // damage shows only against the name.
    WriteFileBytes(folder / nameOf(damagedSave), damaged);
    WriteFileBytes(folder / nameOf(unknownSave), unknownSave);
    // The index records the damaged and the missing save, in order of time. The missing one is
    // never written to disk, and the unknown one is on disk without a record.
    const std::string index = "1700000000\ttc\t48\ten-to-tc\t/s/tc.dat\t" + nameOf(damagedSave) +
                              "\t0\n1700000100\ten\t52\ttc-to-en\t/s/en.dat\t" +
                              nameOf(missingSave) + "\t0\n";
    WriteFileBytes(folder / "index.tsv", Bytes(index.begin(), index.end()));
    const int64_t nUnknownTime = *QueryFileModifiedTime(Wide(folder / nameOf(unknownSave)));

    CliResult r = RunCli({u"history"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Newest first; each kept file under its record, or under its own time without one.
    const auto expected = [&] {
        // The lambda builds the text anew at each call, so Said uses the language set at that
        // moment. The file without a record comes last, although it was written just now and its
        // time is later than both records'.
        return Said(MessageId::HistoryReplaced,
                    {cli::Iso8601Local(1700000100), "tc-to-en", "/s/en.dat"}) +
               "\n    " +
               Said(MessageId::HistoryKeptAs, {(folder / nameOf(missingSave)).u8string()}) +
               "\n    " + Said(MessageId::HistoryMissing) + "\n" +
               Said(MessageId::HistoryReplaced,
                    {cli::Iso8601Local(1700000000), "en-to-tc", "/s/tc.dat"}) +
               "\n    " +
               Said(MessageId::HistoryKeptAs, {(folder / nameOf(damagedSave)).u8string()}) +
               "\n    " + Said(MessageId::HistoryDamaged, {"48"}) + "\n" +
               Said(MessageId::HistoryUnknownOrigin, {cli::Iso8601Local(nUnknownTime)}) + "\n    " +
               Said(MessageId::HistoryKeptAs, {(folder / nameOf(unknownSave)).u8string()}) +
               "\n    " +
               Said(MessageId::HistoryEditionAndSize, {Said(MessageId::EditionEn), "56"}) + "\n" +
               Said(MessageId::HistoryBringBack) + "\n";
    };
    EXPECT_EQ(r.out, expected());
    for (const cli::Language language :
         {cli::Language::Chinese, cli::Language::TraditionalChinese}) {
        cli::SetLanguage(language);
        const std::string chinese = RunCli({u"history"}).out;
        EXPECT_EQ(chinese, expected());
        // Put back inside the loop, because later tests expect English. The check above is an
        // EXPECT, which does not leave the test, so a mismatch cannot skip this.
        cli::SetLanguage(cli::Language::English);
    }

    r = RunCli({u"history", u"--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The file without a record has null for its target and command, since nothing but its
    // contents is known.
    for (const char* part : {"\"state\": \"missing\"", "\"state\": \"damaged\"", "\"target\": null",
                             "\"command\": null", "\"state\": \"whole\"", "\"file_time\": null"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << " in " << r.out;
    // The made-up index must not be left for the tests that run after this one.
    fs::remove_all(folder);
}

TEST(Cli, ATargetInTheBackupHistoryIsRefusedWithItsReason) {
    TempDir dir;
    const fs::path folder = fs::u8path(Utf8FromWide(CBackupHistory().Folder()));
    fs::create_directories(folder);
    const Bytes en = test::MakeSave(EDITION_EN, 64, 0x1234, 1);
    WriteFileBytes(dir / "en.dat", en);
    // The name fits the contents, so this is a proper kept save. Writing another save over it
    // would break the tie between name and contents that the history relies on to tell a damaged
    // file.
    const fs::path kept = folder / test::KeptFileName(en);
    WriteFileBytes(kept, en);
    const std::string reason =
        "tessaly-cli: " + Said(MessageId::RefusalTargetInHistory, {kept.u8string()}) + "\n";
    // Both ways of writing a target are covered, conversion and restore, the latter with and
    // without --from. They have to give the same reason.
    for (const std::vector<WString>& args :
         {std::vector<WString>{u"en-to-tc", Wide(dir / "en.dat"), Wide(kept)},
          std::vector<WString>{u"restore", Wide(kept)},
          std::vector<WString>{u"restore", Wide(kept), u"--from", Wide(dir / "en.dat")}}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.code, 1) << Utf8FromWide(args[0]);
        EXPECT_EQ(r.err, reason) << Utf8FromWide(args[0]);
    }
    EXPECT_EQ(ReadFileBytes(kept), en);
    // Just this file is removed, since the folder is shared with other tests.
    fs::remove(kept);
}

}  // namespace
}  // namespace tessaly
