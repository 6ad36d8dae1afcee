#include "app/startup_steps.h"

#include <shlobj.h>

#include <memory>
#include <new>
#include <vector>

#include "package/resource_writer.h"
#include "platform/file_system.h"

namespace {

using tessaly::WString;

const wchar_t* AsWide(const WString& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

// Enough tries to step past names whose package file an earlier start left behind.
constexpr int kPackageNameTries = 16;

}  // namespace

WString NewPackagePath() {
    wchar_t szFolder[MAX_PATH] = {};
    const DWORD nFolder = ::GetTempPathW(MAX_PATH, szFolder);
    if (nFolder == 0 || nFolder >= MAX_PATH)
        return {};
    // Each temporary name is held until the end, so that the system hands out a new one on the
    // next try instead of the same name again.
    std::vector<WString> heldNames;
    WString strPackage;
    for (int nTry = 0; nTry < kPackageNameTries && strPackage.empty(); ++nTry) {
        wchar_t szName[MAX_PATH] = {};
        if (!::GetTempFileNameW(szFolder, L"qor_", 0, szName))
            break;
        const WString strName(reinterpret_cast<const char16_t*>(szName));
        heldNames.push_back(strName);
        if (strName.size() < 3)
            break;
        // The extension's letters go, the dot stays.
        const WString strCandidate = strName.substr(0, strName.size() - 3) + u"sogp";
        if (!tessaly::PathExists(strCandidate))
            strPackage = strCandidate;
    }
    for (const WString& strName : heldNames)
        ::DeleteFileW(AsWide(strName));
    return strPackage;
}

void LoadInfoText(const WString& strPackagePath, tessaly::CPackageReader& reader,
                  tessaly::CInfoList& list) {
    if (strPackagePath.empty())
        return;
    tessaly::WriteResourceToFile(strPackagePath);
    if (reader.Open(strPackagePath, 0) == 1)
        ReadInfoText(reader, list);
}

int ReadInfoText(tessaly::CPackageReader& reader, tessaly::CInfoList& list) {
    const int nIndex = reader.FindEntry(u"dlluse.txt");
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= reader.m_entries.size())
        return 0;
    const size_t nBufferSize = static_cast<size_t>(reader.m_entries[nIndex].dwSize) + 4096;
    std::unique_ptr<unsigned char[]> pBuffer(new (std::nothrow) unsigned char[nBufferSize]);
    if (!pBuffer)
        return 0;
    // A failed extraction leaves the buffer's content undefined: it is not parsed.
    if (reader.ExtractEntry(nIndex, pBuffer.get()) != 1)
        return 0;
    const uint32_t dwProduced = reader.m_entries[nIndex].dwSize;
    if (dwProduced > nBufferSize)
        return 0;
    list.Parse(pBuffer.get(), dwProduced);
    return 1;
}

WString DocumentsFolder(HWND hWnd) {
    wchar_t szPath[512] = {};
    LPITEMIDLIST pidl = nullptr;
    if (SUCCEEDED(::SHGetSpecialFolderLocation(hWnd, CSIDL_PERSONAL, &pidl)) && pidl) {
        if (!::SHGetPathFromIDListW(pidl, szPath))
            szPath[0] = L'\0';
        ::CoTaskMemFree(pidl);
    }
    szPath[511] = L'\0';
    WString strPath(reinterpret_cast<const char16_t*>(szPath));
    // Some shells end the folder with a backslash; the save suffixes bring their own.
    while (!strPath.empty() && strPath.back() == u'\\')
        strPath.pop_back();
    return strPath;
}
