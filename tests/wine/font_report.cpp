/*
 * Shares a named block of memory with a library hooked into another thread, asks for a report by a
 * posted message and parses the text that appears in the block. The constructor creates the memory
 * before the hook, so the block exists by the time the hook can run. A hook implies that memory
 * and library are there too, so Probe tests m_hHook alone.
 */
#include "tests/wine/font_report.h"

#include <cstring>
#include <sstream>

#include "tests/wine/driver_support.h"
#include "tests/wine/font_probe.h"

namespace e2e {

CFontProbe::CFontProbe(const std::wstring& strFolder, DWORD dwThreadId) {
    m_hMemory = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     kFontReportBytes, kFontReportName);
    m_hLibrary = ::LoadLibraryW((strFolder + L"tessaly-e2e-fonts.dll").c_str());
    const auto pProc = m_hLibrary ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                        ::GetProcAddress(m_hLibrary, kFontProbeHookName)))
                                  : nullptr;
    if (pProc && m_hMemory)
        m_hHook = ::SetWindowsHookExW(WH_GETMESSAGE, pProc, m_hLibrary, dwThreadId);
}

CFontProbe::~CFontProbe() {
    // Unhooked while the library that holds the hook procedure is still loaded.
    if (m_hHook)
        ::UnhookWindowsHookEx(m_hHook);
    if (m_hLibrary)
        ::FreeLibrary(m_hLibrary);
    if (m_hMemory)
        ::CloseHandle(m_hMemory);
}

std::vector<FontLine> CFontProbe::Probe(HWND hTop) const {
    std::vector<FontLine> lines;
    if (!m_hHook)
        return lines;
    auto* pReport = static_cast<wchar_t*>(::MapViewOfFile(m_hMemory, FILE_MAP_WRITE, 0, 0, 0));
    if (!pReport)
        return lines;
    // The first character signals the answer: cleared before the request, so the wait cannot end
    // on an earlier report. Left at zero, it yields no rows.
    pReport[0] = L'\0';
    ::PostMessageW(hTop, ::RegisterWindowMessageW(kFontProbeMessage), 0, 0);
    WaitFor([&] { return pReport[0] != L'\0'; }, 10000);
    std::wistringstream in{std::wstring(pReport)};
    ::UnmapViewOfFile(pReport);
    for (std::wstring row; std::getline(in, row);) {
        std::wistringstream fields(row);
        FontLine line;
        std::wstring id, missing, overflows;
        std::getline(fields, id, L'\t');
        std::getline(fields, line.strClass, L'\t');
        std::getline(fields, line.strFace, L'\t');
        std::getline(fields, missing, L'\t');
        std::getline(fields, overflows, L'\t');
        // Fields 7, Static, Tahoma, 0, 1 give nId 7, nMissing 0 and bOverflows true.
        line.nId = std::stoi(id);
        line.nMissing = std::stoi(missing);
        line.bOverflows = overflows == L"1";
        lines.push_back(line);
    }
    return lines;
}

}  // namespace e2e
