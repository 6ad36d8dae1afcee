#include "tools/pkg/pkg_cli.h"

#include <cstdint>
#include <new>
#include <string>

#include "package/info_list.h"
#include "package/package_reader.h"
#include "platform/file.h"
#include "platform/regular_file.h"
#include "texts/json_string.h"
#include "texts/printable_text.h"
#include "tools/pkg/fault_words.h"
#include "tools/pkg/file_error_words.h"
#include "tools/pkg/package_writer.h"

namespace tessaly::pkg {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFault = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: tessaly-pkg pack OUT FILE... [--folder F] [--stored]\n"
    "       tessaly-pkg list PKG [--offset N] [--json]\n"
    "       tessaly-pkg extract PKG NAME [--offset N] [-o OUT]\n"
    "       tessaly-pkg records TEXT [--json]\n";

// A command line split into its operands and the options it allows.
struct CommandLine {
    std::vector<WString> operands;
    bool bJson = false;
    bool bStored = false;
    bool bHasFolder = false;
    WString strFolder;
    uint32_t dwOffset = 0;
    bool bHasOutput = false;
    WString strOutput;
};

bool ParseOffset(const WString& text, uint32_t* pValue) {
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - u'0');
    }
    if (value > UINT32_MAX)
        return false;
    *pValue = static_cast<uint32_t>(value);
    return true;
}

// Splits args[1..]; false on an option that the command does not take or that lacks its value.
bool Split(const std::vector<WString>& args, const std::vector<WString>& allowed,
           CommandLine* pLine) {
    auto allows = [&](const WString& option) {
        for (const WString& a : allowed)
            if (a == option)
                return true;
        return false;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const WString& arg = args[i];
        if (arg.size() < 2 || arg[0] != u'-') {
            pLine->operands.push_back(arg);
            continue;
        }
        if (!allows(arg))
            return false;
        if (arg == u"--json") {
            pLine->bJson = true;
        } else if (arg == u"--stored") {
            pLine->bStored = true;
        } else if (++i >= args.size()) {
            return false;
        } else if (arg == u"--folder") {
            pLine->bHasFolder = true;
            pLine->strFolder = args[i];
        } else if (arg == u"-o") {
            pLine->bHasOutput = true;
            pLine->strOutput = args[i];
        } else if (!ParseOffset(args[i], &pLine->dwOffset)) {
            return false;
        }
    }
    return true;
}

// An input file that is refused before it is read, and why.
struct InputRefused {
    WString strPath;
    std::string strWhy;
};

std::string NotAFileText(SpecialFile kind) {
    return std::string(SpecialFileText(kind)) + ", not a regular file: it was not read";
}

std::vector<unsigned char> ReadWholeFile(const WString& strPath) {
    CFile file;
    SpecialFile kind = SpecialFile::none;
    CFileException error(CFileException::none, CFileException::opOpen, strPath);
    if (!OpenRegularFile(file, strPath, &kind, &error)) {
        if (kind != SpecialFile::none)
            throw InputRefused{strPath, NotAFileText(kind)};
        throw error;
    }
    const uint64_t length = file.GetLength();
    if (length >= UINT32_MAX)
        throw InputRefused{strPath, "4 GiB or larger, more than a package entry can hold"};
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    bytes.resize(file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    file.Close();
    return bytes;
}

void WriteWholeFile(const WString& strPath, const std::vector<unsigned char>& bytes) {
    CFile file;
    file.OpenOrThrow(strPath, CFile::modeWrite | CFile::modeCreate);
    file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.Close();
}

WString BaseName(const WString& strPath) {
    const size_t cut = strPath.find_last_of(u"/\\");
    return cut == WString::npos ? strPath : strPath.substr(cut + 1);
}

std::string Json(const WString& text) {
    return JsonString(Utf8FromWide(text));
}

int Fault(std::ostream& err, const WString& strPath, const std::string& what) {
    err << "tessaly-pkg: " << PrintableText(strPath) << ": " << what << "\n";
    return kExitFault;
}

std::string ScanFaultText(const CPackageReader& reader) {
    return std::string(PackageFaultText(reader.m_scanFault)) + " (entry at offset " +
           std::to_string(reader.m_dwScanFaultOffset) + ")";
}

// Why a file that opened holds no entry at all.
std::string NotAPackageText(const CPackageReader& reader, uint32_t dwOffset) {
    const std::string what = "not a package: ";
    if (reader.m_scanFault == PackageFault::TooLarge)
        return what + PackageFaultText(PackageFault::TooLarge);
    if (reader.m_dwLength == 0)
        return what + "the file is empty";
    if (dwOffset >= reader.m_dwLength)
        return what + "nothing at offset " + std::to_string(dwOffset) + " of a file of " +
               std::to_string(reader.m_dwLength) + " bytes";
    return what + "no valid entry header at offset " + std::to_string(dwOffset) + " (" +
           PackageFaultText(reader.m_scanFault) + ")";
}

// Opens the package for list and extract: a file that cannot be read, or that holds not even a
// first entry, is a fault.
int OpenPackage(CPackageReader& reader, const CommandLine& line, std::ostream& err) {
    const WString& path = line.operands[0];
    if (!reader.Open(path, line.dwOffset))
        return Fault(err, path,
                     reader.m_openKind != SpecialFile::none
                         ? NotAFileText(reader.m_openKind)
                         : std::string(PackageFaultText(PackageFault::CannotOpen)));
    if (reader.m_nCount == 0)
        return Fault(err, path, NotAPackageText(reader, line.dwOffset));
    return kExitOk;
}

std::string ExtractFaultText(const CPackageReader& reader) {
    if (reader.m_extractFault == PackageFault::NotAFile)
        return NotAFileText(reader.m_openKind);
    return PackageFaultText(reader.m_extractFault);
}

int Pack(const CommandLine& line, std::ostream& err) {
    if (line.operands.size() < 2)
        return err << kUsage, kExitUsage;
    std::vector<PackInput> inputs;
    for (size_t i = 1; i < line.operands.size(); ++i)
        inputs.push_back(
            {BaseName(line.operands[i]), line.strFolder, ReadWholeFile(line.operands[i])});
    std::vector<unsigned char> package;
    std::string error;
    if (!BuildPackage(inputs, line.bStored ? METHOD_STORED : METHOD_MASKED_ZLIB, &package, &error))
        return Fault(err, line.operands[0], error);
    WriteWholeFile(line.operands[0], package);
    return kExitOk;
}

int List(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (line.operands.size() != 1)
        return err << kUsage, kExitUsage;
    CPackageReader reader;
    if (int code = OpenPackage(reader, line, err))
        return code;
    out << (line.bJson ? "[" : "index\tmethod\tpacked\tsize\toffset\tname\n");
    for (uint32_t i = 0; i < reader.m_nCount; ++i) {
        const PackageEntry& e = reader.m_entries[i];
        if (!line.bJson) {
            out << i << '\t' << e.dwMethod << '\t' << e.dwPackedSize << '\t' << e.dwSize << '\t'
                << e.dwHeaderOffset << '\t' << PrintableText(e.strFolder + e.strName) << "\n";
            continue;
        }
        out << (i ? ",\n " : "\n ") << "{\"index\": " << i << ", \"name\": " << Json(e.strName)
            << ", \"folder\": " << Json(e.strFolder) << ", \"tag1\": " << e.dwTag1
            << ", \"tag2\": " << e.dwTag2 << ", \"reserved1\": " << e.dwReserved1
            << ", \"reserved2\": " << e.dwReserved2 << ", \"packed_size\": " << e.dwPackedSize
            << ", \"size\": " << e.dwSize << ", \"method\": " << e.dwMethod
            << ", \"mask\": " << e.dwMask << ", \"header_offset\": " << e.dwHeaderOffset
            << ", \"data_offset\": " << e.dwDataOffset << ", \"span\": " << EntrySpan(e) << "}";
    }
    if (line.bJson)
        out << (reader.m_nCount ? "\n]\n" : "]\n");
    if (reader.m_scanFault != PackageFault::Ok)
        return Fault(err, line.operands[0], ScanFaultText(reader));
    for (uint32_t i = 0; i < reader.m_nCount; ++i) {
        const PackageFault fault = CheckEntry(reader.m_entries[i]);
        if (fault != PackageFault::Ok)
            return Fault(
                err, line.operands[0],
                std::string(PackageFaultText(fault)) + " (entry " + std::to_string(i) + ")");
    }
    return kExitOk;
}

int Extract(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (line.operands.size() != 2)
        return err << kUsage, kExitUsage;
    CPackageReader reader;
    if (int code = OpenPackage(reader, line, err))
        return code;
    const int index = reader.FindEntry(line.operands[1]);
    if (index < 0) {
        std::string what = "no entry named \"" + PrintableText(line.operands[1]) + "\"";
        if (reader.m_scanFault != PackageFault::Ok)
            what += "; " + ScanFaultText(reader);
        return Fault(err, line.operands[0], what);
    }
    // A first pass only checks that the entry unpacks whole, so that nothing is written of an
    // entry that fails half way; neither pass holds more than a block of it.
    const auto whole = [&reader, index](const ContentSink& sink) {
        return reader.StreamEntry(index, sink).fault == PackageFault::Ok;
    };
    if (!whole([](const unsigned char*, uint32_t) {}))
        return Fault(err, line.operands[0], ExtractFaultText(reader));
    if (line.bHasOutput) {
        CFile file;
        file.OpenOrThrow(line.strOutput, CFile::modeWrite | CFile::modeCreate);
        if (!whole([&file](const unsigned char* p, uint32_t n) { file.Write(p, n); }))
            return Fault(err, line.operands[0], ExtractFaultText(reader));
        file.Close();
    } else {
        const auto write = [&out](const unsigned char* p, uint32_t n) {
            out.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
        };
        if (!whole(write))
            return Fault(err, line.operands[0], ExtractFaultText(reader));
    }
    return kExitOk;
}

int Records(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (line.operands.size() != 1)
        return err << kUsage, kExitUsage;
    const std::vector<unsigned char> text = ReadWholeFile(line.operands[0]);
    CInfoList list;
    const int32_t result = list.Parse(text.data(), static_cast<uint32_t>(text.size()));
    if (result == 0 && list.m_fault == InfoFault::NoByteOrderMark)
        return Fault(err, line.operands[0], InfoFaultText(list.m_fault));
    out << (line.bJson ? "[" : "");
    for (int32_t i = 0; i < list.m_nCount; ++i) {
        const InfoRecord& r = list.m_records[static_cast<size_t>(i)];
        const WString* texts[] = {&r.strText1, &r.strText2, &r.strText3, &r.strText4,
                                  &r.strText5, &r.strText6, &r.strText7};
        if (line.bJson) {
            out << (i ? ",\n " : "\n ") << "{\"number\": " << r.nNumber;
            for (size_t t = 0; t < std::size(texts); ++t)
                out << ", \"text" << t + 1 << "\": " << Json(*texts[t]);
            out << "}";
        } else {
            out << "record " << i << ": number " << r.nNumber << "\n";
            for (size_t t = 0; t < std::size(texts); ++t)
                out << "  text" << t + 1 << ": " << Json(*texts[t]) << "\n";
        }
    }
    if (line.bJson)
        out << (list.m_nCount ? "\n]\n" : "]\n");
    if (result != 1)
        return Fault(err, line.operands[0], InfoFaultText(list.m_fault));
    return kExitOk;
}

}  // namespace

int Run(const std::vector<WString>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        return err << kUsage, kExitUsage;
    const WString& command = args[0];
    if (command == u"--help" || command == u"-h")
        return out << kUsage, kExitOk;
    CommandLine line;
    try {
        if (command == u"pack")
            return Split(args, {u"--folder", u"--stored"}, &line) ? Pack(line, err)
                                                                  : (err << kUsage, kExitUsage);
        if (command == u"list")
            return Split(args, {u"--offset", u"--json"}, &line) ? List(line, out, err)
                                                                : (err << kUsage, kExitUsage);
        if (command == u"extract")
            return Split(args, {u"--offset", u"-o"}, &line) ? Extract(line, out, err)
                                                            : (err << kUsage, kExitUsage);
        if (command == u"records")
            return Split(args, {u"--json"}, &line) ? Records(line, out, err)
                                                   : (err << kUsage, kExitUsage);
    } catch (const CFileException& e) {
        return Fault(err, e.m_strFileName, FileErrorWords(e));
    } catch (const InputRefused& refused) {
        return Fault(err, refused.strPath, refused.strWhy);
    } catch (const std::bad_alloc&) {
        err << "tessaly-pkg: out of memory\n";
        return kExitFault;
    }
    err << kUsage;
    return kExitUsage;
}

}  // namespace tessaly::pkg
