// The driver's side of the font probe (font_probe.h): puts the probe into Tessaly.exe and reads
// what it reports of a window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// One window as the probe saw it.
struct FontLine {
    int nId = 0;
    std::wstring strClass;
    std::wstring strFace;
    int nMissing = 0;  // characters of its text without a glyph in its font
    bool bOverflows = false;
};

// The probe hooked into one thread of the program while this lives.
class CFontProbe {
  public:
    // strFolder: where the probe's library lies, with a trailing backslash.
    CFontProbe(const std::wstring& strFolder, DWORD dwThreadId);
    ~CFontProbe();
    CFontProbe(const CFontProbe&) = delete;
    CFontProbe& operator=(const CFontProbe&) = delete;

    bool IsHooked() const { return m_hHook != nullptr; }
    // The report of a top-level window of the thread and the windows inside it; empty when the
    // probe did not answer.
    std::vector<FontLine> Probe(HWND hTop) const;

  private:
    HMODULE m_hLibrary = nullptr;
    HHOOK m_hHook = nullptr;
    HANDLE m_hMemory = nullptr;
};

}  // namespace e2e
