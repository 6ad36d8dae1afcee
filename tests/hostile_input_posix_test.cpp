// Files crafted to hurt, given to tessaly-pkg and to tessaly-cli's locate and check: each case
// runs in a child with a memory limit and a watchdog, and must end with its message, neither
// ballooning nor hanging nor printing raw control bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <functional>
#include <sstream>

#include "package/entry_header.h"
#include "package/package_reader.h"
#include "tests/bounded_child.h"
#include "tests/save_fixtures.h"
#include "texts/messages.h"
#include "tools/cli/cli.h"
#include "tools/pkg/header_encoder.h"
#include "tools/pkg/pkg_cli.h"

// Under AddressSanitizer the memory limit is its limit on one allocation: the ballooning that
// these inputs provoked came as allocations of a hundred megabytes or more. Without the
// sanitizer nothing reads this.
extern "C" const char* __asan_default_options() {
    // The same 64 MiB as kMemoryLimit, so change the two together. The sanitizer's run-time calls
    // this by name while it starts up, so it should do no more than return a literal.
    return "max_allocation_size_mb=64";
}

namespace tessaly {
namespace {

using test::BoundedRun;
using test::Bytes;
using test::MakeSave;
using test::PutFile;
using test::TempDir;
using test::ToolRun;
using test::Wide;
using test::WriteFileBytes;
namespace fs = std::filesystem;

// Every case must finish within this growth of memory: a few times the largest input (3 MB).
constexpr uint64_t kMemoryLimit = uint64_t{64} << 20;
// Not a time limit: a case ends in milliseconds; this only stops a hang from stalling the run.
constexpr unsigned kWatchdogSeconds = 60;

// Relative to a user's Documents folder. The locate rows put it below a Wine prefix in the
// fixture's home, where the search is expected to find it.
constexpr char kEnSave[] = "Morkessa/Skyreach/Savedata/save.dat";

// Calls the tool's entry point directly, with no program name among the arguments. It runs inside
// the bounded child, so what the tool allocates counts against that child's limit.
ToolRun RunPkg(const std::vector<WString>& args) {
    std::ostringstream out, err;
    const int code = pkg::Run(args, out, err);
    return {code, out.str(), err.str()};
}

// Sets the home folder of the search roots to the fixture's, so that locate finds the Wine, Steam,
// Heroic and Lutris files which the row has made there.
ToolRun RunCli(const std::vector<WString>& args, const fs::path& home) {
    SearchRoots roots;
    roots.strHome = Wide(home);
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err, roots);
    return {code, out.str(), err.str()};
}

// Writes the low byte first: 0x1234 becomes 34 12 00 00. The caller must leave four bytes from at,
// since nothing checks the range.
void PutWord(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

// A compressed entry header with these words and this name, as tessaly-pkg writes headers.
Bytes Header(uint32_t dwPackedSize, uint32_t dwSize, uint32_t dwMethod, const WString& name) {
    // The zero fill matters: it leaves zeros after the name, for which no terminator is written.
    // The name must fit behind kEntryNameOffset, as its length is not checked.
    Bytes h(kEntryHeaderSize, 0);
    // Word i lands at byte 4 * i, so the packed size is at 16, the size at 20 and the method at
    // 24. They are written as given, which lets a row claim sizes its data do not have.
    const uint32_t words[] = {0x1234, 0x5678, 0, 0, dwPackedSize, dwSize, dwMethod, 0};
    for (size_t i = 0; i < 8; ++i)
        PutWord(h, 4 * i, words[i]);
    // Each UTF-16 unit goes in low byte first, so the letter a becomes 61 00.
    for (size_t i = 0; i < name.size(); ++i) {
        h[kEntryNameOffset + 2 * i] = static_cast<unsigned char>(name[i] & 0xFF);
        h[kEntryNameOffset + 2 * i + 1] = static_cast<unsigned char>(name[i] >> 8);
    }
    // The encoder gets a pointer without a length, so h must be the full header size. The encoded
    // length depends on the contents, hence rows that need it ask for size().
    return pkg::EncodeEntryHeader(h.data());
}

// A zlib stream of the bytes, with mask 0 (the mask leaves it as it is).
Bytes Deflated(const Bytes& content) {
    // compressBound gives the worst case, so compress cannot run out of room. n goes in as the
    // capacity and comes back as the length used, to which the buffer is then cut.
    uLongf n = compressBound(static_cast<uLong>(content.size()));
    Bytes out(n);
    EXPECT_EQ(compress(out.data(), &n, content.data(), static_cast<uLong>(content.size())), Z_OK);
    out.resize(n);
    return out;
}

// A zlib stream of n zero bytes, made a block at a time: the test holds no more than the stream.
Bytes DeflatedZeros(uint64_t n) {
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, Z_BEST_COMPRESSION), Z_OK);
    const Bytes zeros(1 << 16, 0);
    Bytes out;
    unsigned char buffer[1 << 16];
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        // A new block is handed over only when deflate has used up the last one. n counts the
        // bytes not yet handed over, so 96 MiB takes 1536 blocks of 64 KiB.
        if (z.avail_in == 0 && n != 0) {
            z.next_in = const_cast<unsigned char*>(zeros.data());
            z.avail_in = static_cast<uInt>(std::min<uint64_t>(n, zeros.size()));
            n -= z.avail_in;
        }
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        // n reaches 0 as the last block is handed over, and Z_FINISH is asked for from then on.
        // zlib wants it repeated until Z_STREAM_END, because the rest of the stream may not fit
        // into one buffer.
        result = deflate(&z, n == 0 ? Z_FINISH : Z_NO_FLUSH);
        // avail_out is the room left, so the difference is what this call produced. It can be
        // nothing, as deflate may hold data back.
        out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    }
    deflateEnd(&z);
    return out;
}

// The first argument is taken by value, so the caller's bytes stay as they were.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using cli::MessageId;

// A message up to its second part, its first filled in: the start of what it says.
std::string Opening(MessageId id, const std::string& first) {
    // The second part of the size message is a time the test cannot foretell, so the text is cut
    // before it. A message without %2 is kept whole.
    const std::string text = cli::Msg(id);
    return cli::FillPlaceholders(text.substr(0, text.find("%2")), {first});
}

// What a message says from its first part on, that part a path ending in name.
std::string FromPathEnding(const std::string& name, MessageId id, const std::string& second) {
    // Dropping everything up to %1 leaves out the temporary folder's path, which differs from run
    // to run. The empty first value keeps second in the place of %2. The message must contain %1,
    // or the cut falls in the wrong place.
    const std::string text = cli::Msg(id);
    return name + cli::FillPlaceholders(text.substr(text.find("%1") + 2), {"", second});
}

// A FIFO or a device, as the command line names it.
std::string Kind(MessageId kind) {
    return cli::Msg(kind);
}

// Makes a fixture in the test process; the command it returns runs in the bounded child.
using Command = std::function<ToolRun()>;

// Fixtures are made in the test process, outside the child's bounds. The commands they return
// capture by copy, since they run after make has returned and its locals are gone.
TEST(HostileInput, EachEndsBoundedWithItsMessage) {
    const WString a = u"a.txt";
    struct Row {
        const char* what;
        std::function<Command(const fs::path& dir)> make;
        int code;
        std::vector<std::string> expected;  // each must appear, whole, in the output or message
    };
    const Row rows[] = {
        {"a compressed entry that claims 0xFFFFFFFF bytes: extract",
         [&](const fs::path& dir) -> Command {
             // Deflate expands by about 1032 to 1 at most, so these few packed bytes could never
             // give 4 GiB. The expected message shows that the claim is refused for that reason.
             const Bytes stream = Deflated({'h', 'e', 'l', 'l', 'o'});
             WriteFileBytes(dir / "p.pkg", Concat(Header(static_cast<uint32_t>(stream.size()),
                                                         UINT32_MAX, METHOD_MASKED_ZLIB, a),
                                                  stream));
             return [=] { return RunPkg({u"extract", Wide(dir / "p.pkg"), a}); };
         },
         1,
         {"a compressed entry declares a size its packed bytes cannot inflate to"}},
        {"a stored entry of 4 bytes that claims 4 GiB: extract",
         [&](const fs::path& dir) -> Command {
             // Only four bytes follow the header, so the claimed size has to be held against what
             // is left of the file.
             WriteFileBytes(dir / "p.pkg", Concat(Header(UINT32_MAX, UINT32_MAX, METHOD_STORED, a),
                                                  {'d', 'a', 't', 'a'}));
             return [=] { return RunPkg({u"extract", Wide(dir / "p.pkg"), a}); };
         },
         1,
         {"an entry's data run past the end of the file"}},
        {"a million 3-byte entry headers: list",
         [&](const fs::path& dir) -> Command {
             // Each a run of 4095 zero bytes: a whole header with no data.
             Bytes tiny;
             // With no data, the next header follows at once, so 3,000,000 bytes would make a
             // million entries in memory. The expected text stops before the offset, which depends
             // on where the reader gives up.
             for (int i = 0; i < 1000000; ++i)
                 tiny.insert(tiny.end(), {0x4F, 0xFB, 0x00});
             WriteFileBytes(dir / "p.pkg", tiny);
             return [=] { return RunPkg({u"list", Wide(dir / "p.pkg")}); };
         },
         1,
         {"the package has more entries than a file of its size can hold (entry at offset "}},
        {"a FIFO given as a package: list",
         [&](const fs::path& dir) -> Command {
             // Nothing ever opens the other end. A plain blocking open for reading would wait for
             // a writer until the watchdog ended the child.
             EXPECT_EQ(::mkfifo((dir / "p.pkg").c_str(), 0600), 0);
             return [=] { return RunPkg({u"list", Wide(dir / "p.pkg")}); };
         },
         1,
         {"p.pkg: a FIFO (named pipe), not a regular file: it was not read"}},
        {"a FIFO given as the text to records",
         [&](const fs::path& dir) -> Command {
             EXPECT_EQ(::mkfifo((dir / "t.txt").c_str(), 0600), 0);
             return [=] { return RunPkg({u"records", Wide(dir / "t.txt")}); };
         },
         1,
         {"t.txt: a FIFO (named pipe), not a regular file: it was not read"}},
        {"a FIFO given as a file to pack",
         [&](const fs::path& dir) -> Command {
             EXPECT_EQ(::mkfifo((dir / "in.bin").c_str(), 0600), 0);
             return [=] { return RunPkg({u"pack", Wide(dir / "out.pkg"), Wide(dir / "in.bin")}); };
         },
         1,
         {"in.bin: a FIFO (named pipe), not a regular file: it was not read"}},
        {"a FIFO as libraryfolders.vdf: locate",
         [&](const fs::path& dir) -> Command {
             // The good save beside the FIFO shows that one unreadable settings file does not end
             // the search: locate must still report its 100 bytes and return 0.
             PutFile(dir / "home/.wine/drive_c/users/u/Documents" / kEnSave,
                     MakeSave(EDITION_EN, 100, 1, 1));
             fs::create_directories(dir / "home/.local/share/Steam/steamapps");
             EXPECT_EQ(
                 ::mkfifo((dir / "home/.local/share/Steam/steamapps/libraryfolders.vdf").c_str(),
                          0600),
                 0);
             return [=] { return RunCli({u"locate"}, dir / "home"); };
         },
         0,
         {Opening(MessageId::LocateSizeAndTime, "100")}},
        {"a FIFO as Heroic's game settings, /dev/zero as a Lutris game: locate",
         [&](const fs::path& dir) -> Command {
             PutFile(dir / "home/.wine/drive_c/users/u/Documents" / kEnSave,
                     MakeSave(EDITION_EN, 100, 1, 1));
             fs::create_directories(dir / "home/.config/heroic/GamesConfig");
             EXPECT_EQ(::mkfifo((dir / "home/.config/heroic/GamesConfig/g.json").c_str(), 0600), 0);
             fs::create_directories(dir / "home/.config/lutris/games");
             // The note must name a device, so the kind has to be that of the link's target and
             // not of the link. Reading /dev/zero would never reach an end.
             fs::create_symlink("/dev/zero", dir / "home/.config/lutris/games/g-1.yml");
             return [=] { return RunCli({u"locate"}, dir / "home"); };
         },
         0,
         {Opening(MessageId::LocateSizeAndTime, "100"),
          FromPathEnding("g.json", MessageId::LocateNoteSkipped,
                         cli::Msg(MessageId::LocateWhyNotAFile, {Kind(MessageId::KindFifo)})),
          FromPathEnding("g-1.yml", MessageId::LocateNoteSkipped,
                         cli::Msg(MessageId::LocateWhyNotAFile, {Kind(MessageId::KindDevice)}))}},
        {"a FIFO as a located save.dat: locate",
         [&](const fs::path& dir) -> Command {
             // Here the save itself is the FIFO and there is no other, so locate returns 1, unlike
             // the rows where only a settings file is one.
             const fs::path save = dir / "home/.wine/drive_c/users/u/Documents" / kEnSave;
             fs::create_directories(save.parent_path());
             EXPECT_EQ(::mkfifo(save.c_str(), 0600), 0);
             return [=] { return RunCli({u"locate"}, dir / "home"); };
         },
         1,
         {cli::Msg(MessageId::LocateSkipped, {Kind(MessageId::KindFifo)})}},
        {"a FIFO given to check",
         [&](const fs::path& dir) -> Command {
             EXPECT_EQ(::mkfifo((dir / "save.dat").c_str(), 0600), 0);
             return [=] { return RunCli({u"check", Wide(dir / "save.dat")}, dir / "home"); };
         },
         1,
         {FromPathEnding("save.dat", MessageId::CheckNotAFile, Kind(MessageId::KindFifo))}},
        {"a located save.dat that links to /dev/zero: locate",
         [&](const fs::path& dir) -> Command {
             const fs::path save = dir / "home/.wine/drive_c/users/u/Documents" / kEnSave;
             fs::create_directories(save.parent_path());
             fs::create_symlink("/dev/zero", save);
             return [=] { return RunCli({u"locate", u"--json"}, dir / "home"); };
         },
         1,
         {"\"note\":\"" + cli::Msg(MessageId::LocateSkipped, {Kind(MessageId::KindDevice)}) +
          "\""}},
        {"a located save.dat of 4,000 MB, sparse: locate",
         [&](const fs::path& dir) -> Command {
             const fs::path save = dir / "home/.wine/drive_c/users/u/Documents" / kEnSave;
             PutFile(save, {});
             // 4000 << 20 is 4,194,304,000 bytes, the size expected below. Growing an empty file
             // leaves a hole, so it takes hardly any disk space. The save is still listed with
             // code 0, with a note that it is over 64 MiB.
             fs::resize_file(save, uint64_t{4000} << 20);
             return [=] { return RunCli({u"locate"}, dir / "home"); };
         },
         0,
         {Opening(MessageId::LocateSizeAndTime, "4194304000"),
          cli::Msg(MessageId::LocateTooLong, {"64 MiB"})}},
        {"/dev/urandom given to list",
         [&](const fs::path&) -> Command {
             return [=] { return RunPkg({u"list", u"/dev/urandom"}); };
         },
         1,
         {"tessaly-pkg: /dev/urandom: a device, not a regular file: it was not read"}},
        {"a file whose first bytes are no entry header: list",
         [&](const fs::path& dir) -> Command {
             // A back-reference before the start of the header, then anything.
             WriteFileBytes(dir / "p.pkg", {0x80, 0x00, 'M', 'Z', 0x90, 0x00});
             return [=] { return RunPkg({u"list", Wide(dir / "p.pkg")}); };
         },
         1,
         {"not a package: no valid entry header at offset 0 (an entry header is malformed)"}},
        {"an empty file: extract",
         [&](const fs::path& dir) -> Command {
             WriteFileBytes(dir / "p.pkg", {});
             return [=] { return RunPkg({u"extract", Wide(dir / "p.pkg"), a}); };
         },
         1,
         {"p.pkg: not a package: the file is empty"}},
        {"an entry name holding a newline and an escape sequence: list",
         [&](const fs::path& dir) -> Command {
             // The listing parts its columns with real tabs and its rows with real newlines, so a
             // raw one in a name would forge a column or row. The escape character would reach the
             // terminal as a command.
             WriteFileBytes(dir / "p.pkg",
                            Concat(Header(1, 1, METHOD_STORED, u"ev\nil\x1b[31m\t"), {'x'}));
             return [=] { return RunPkg({u"list", Wide(dir / "p.pkg")}); };
         },
         0,
         {"\n0\t0\t1\t1\t0\tev\\nil\\u001b[31m\\t\n"}},
        {"a save's folder named with a newline and an escape sequence: restore --from",
         [&](const fs::path& dir) -> Command {
             // Only the kept save exists beforehand. The restore succeeds, and the path it prints
             // must be escaped in the same way as a name in a listing.
             const fs::path folder = dir / "ev\nil\x1b[31m";
             fs::create_directory(folder);
             PutFile(dir / "kept.sav", MakeSave(EDITION_TC, 100, 1, 1));
             return [=] {
                 return RunCli(
                     {u"restore", Wide(folder / "tc.dat"), u"--from", Wide(dir / "kept.sav")},
                     dir / "home");
             };
         },
         0,
         {"ev\\nil\\u001b[31m/tc.dat"}},
        {"a packed size near 4 GiB: list --json",
         [&](const fs::path& dir) -> Command {
             // 0xFFFFFFF0 is 16 short of 2^32, so adding a header of 16 bytes or more would wrap
             // in 32 bits. The span must be a 64-bit sum, and it is printed although the missing
             // data make the code 1.
             WriteFileBytes(dir / "p.pkg", Header(0xFFFFFFF0, 0xFFFFFFF0, METHOD_STORED, a));
             return [=] { return RunPkg({u"list", Wide(dir / "p.pkg"), u"--json"}); };
         },
         1,
         {"\"span\": " +
          std::to_string(Header(0xFFFFFFF0, 0xFFFFFFF0, METHOD_STORED, a).size() +
                         uint64_t{0xFFFFFFF0}) +
          "}"}},
        {"a compressed entry that truly inflates to 96 MiB: extract -o /dev/null",
         [&](const fs::path& dir) -> Command {
             // This header tells the truth. The output is larger than the 64 MiB limit while the
             // stream is only about 100 KB, so extract passes only if it writes in pieces instead
             // of holding the whole entry.
             const Bytes stream = DeflatedZeros(uint64_t{96} << 20);
             WriteFileBytes(dir / "p.pkg", Concat(Header(static_cast<uint32_t>(stream.size()),
                                                         uint32_t{96} << 20, METHOD_MASKED_ZLIB, a),
                                                  stream));
             return [=] {
                 return RunPkg({u"extract", Wide(dir / "p.pkg"), a, u"-o", u"/dev/null"});
             };
         },
         0,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new folder for each row lets them reuse names such as p.pkg. It must outlive the
        // child, which reads the fixture from it.
        TempDir dir;
        const Command command = row.make(dir.path());
        const BoundedRun ended = test::RunBounded(command, kMemoryLimit, kWatchdogSeconds);
        EXPECT_EQ(ended.strDeath, "");
        // A child that was killed or hung has no exit code or output worth comparing, so the row
        // ends with that one failure.
        if (!ended.strDeath.empty())
            continue;
        EXPECT_EQ(ended.run.code, row.code) << ended.run.err;
        // Both streams are searched as one text, so a row does not say which of them carries its
        // message.
        for (const std::string& expected : row.expected)
            EXPECT_NE((ended.run.out + ended.run.err).find(expected), std::string::npos)
                << expected << "\nout:\n"
                << ended.run.out << "err:\n"
                << ended.run.err;
    }
}

}  // namespace
}  // namespace tessaly
