#include "app/startup_steps.h"

#include <memory>
#include <new>
#include <vector>

#include "package/resource_writer.h"
#include "platform/file_system.h"
#include "platform/win32/windows_support.h"

namespace {

using tessaly::WString;
using tessaly::win32::AsWide;

// The info text in Chinese (PRC): the one every package holds, shown where no other fits.
constexpr char16_t kDefaultInfoText[] = u"dlluse.txt";

// Enough tries to step past names whose package file an earlier start left behind.
constexpr int kPackageNameTries = 16;

// The empty files that GetTempFileNameW made, deleted when the search ends, however it ends.
class CHeldTempNames {
  public:
    CHeldTempNames() = default;
    ~CHeldTempNames() {
        for (const WString& strName : m_names)
            ::DeleteFileW(AsWide(strName));
    }
    CHeldTempNames(const CHeldTempNames&) = delete;
    CHeldTempNames& operator=(const CHeldTempNames&) = delete;

    // Makes a new one in the folder with the prefix; empty when the system makes none.
    WString Make(const wchar_t* pszFolder, const wchar_t* pszPrefix) {
        wchar_t szName[MAX_PATH] = {};
        m_names.reserve(m_names.size() + 1);  // so that the file is never made and then lost
        if (!::GetTempFileNameW(pszFolder, pszPrefix, 0, szName))
            return {};
        m_names.push_back(tessaly::win32::FromWide(szName));
        return m_names.back();
    }

  private:
    std::vector<WString> m_names;
};

// Extracts the entry named pszEntry and parses it into list; false when there is no such entry,
// it cannot be extracted or it is no info text, and then the list is untouched.
bool ReadInfoTextEntry(tessaly::CPackageReader& reader, const char16_t* pszEntry,
                       tessaly::CInfoList& list) {
    const int nIndex = reader.FindEntry(pszEntry);
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= reader.m_entries.size())
        return false;
    const size_t nBufferSize = static_cast<size_t>(reader.m_entries[nIndex].dwSize) + 4096;
    std::unique_ptr<unsigned char[]> pBuffer(new (std::nothrow) unsigned char[nBufferSize]);
    if (!pBuffer)
        return false;
    // A failed extraction leaves the buffer's content undefined: it is not parsed.
    if (reader.ExtractEntry(nIndex, pBuffer.get()) != 1)
        return false;
    const uint32_t dwProduced = reader.m_entries[nIndex].dwSize;
    if (dwProduced > nBufferSize)
        return false;
    return list.Parse(pBuffer.get(), dwProduced) == 1;
}

}  // namespace

const char16_t* InfoTextEntryFor(LANGID nWindowLanguage) {
    return nWindowLanguage == MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL)
               ? u"dlluse-zh-Hant.txt"
               : kDefaultInfoText;
}

WString NewPackagePath() {
    wchar_t szFolder[MAX_PATH] = {};
    const DWORD nFolder = ::GetTempPathW(MAX_PATH, szFolder);
    if (nFolder == 0 || nFolder >= MAX_PATH)
        return {};
    // Each temporary name is held until the end, so that the system hands out a new one on the
    // next try instead of the same name again.
    CHeldTempNames heldNames;
    WString strPackage;
    for (int nTry = 0; nTry < kPackageNameTries && strPackage.empty(); ++nTry) {
        const WString strName = heldNames.Make(szFolder, L"qor_");
        if (strName.size() < 3)
            break;
        // The extension's letters go, the dot stays.
        const WString strCandidate = strName.substr(0, strName.size() - 3) + u"sogp";
        if (!tessaly::PathExists(strCandidate))
            strPackage = strCandidate;
    }
    return strPackage;
}

void LoadInfoText(const WString& strPackagePath, tessaly::CPackageReader& reader,
                  tessaly::CInfoList& list, LANGID nWindowLanguage) {
    if (strPackagePath.empty())
        return;
    tessaly::WriteResourceToFile(strPackagePath);
    if (reader.Open(strPackagePath, 0) == 1)
        ReadInfoText(reader, list, nWindowLanguage);
}

bool ReadInfoText(tessaly::CPackageReader& reader, tessaly::CInfoList& list,
                  LANGID nWindowLanguage) {
    const char16_t* pszEntry = InfoTextEntryFor(nWindowLanguage);
    if (ReadInfoTextEntry(reader, pszEntry, list))
        return true;
    // A package of an older build, or a damaged entry: the texts of Chinese (PRC) still help.
    return pszEntry != kDefaultInfoText && ReadInfoTextEntry(reader, kDefaultInfoText, list);
}
