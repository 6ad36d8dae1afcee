/*
 * Collects stream text in m_pending and hands it on in pieces that end on a whole UTF-8 character.
 * overflow and xsputn append and call sync at a newline; sync cuts off the writable part, and
 * WriteOut sends it to the console as UTF-16 or to a file or pipe as bytes. No put area is set, so
 * every character passes through these overrides.
 */
#include "tools/cli/console_output.h"

#include <windows.h>

#include <algorithm>

#include "platform/wide_string.h"

namespace tessaly::cli {

namespace {

// The length of the longest start of strText that ends on a whole UTF-8 character.
size_t WholeCharacters(const std::string& strText) {
    size_t at = strText.size();
    size_t back = 0;
    // A lead byte among the last three whose sequence runs past the end is held back.
    while (at > 0 && back < 4) {
        const auto c = static_cast<unsigned char>(strText[at - 1]);
        ++back;
        if ((c & 0xC0) != 0x80) {
            // With "a" followed by E6 96, E6 needs 3 bytes but only 2 are there, so the result is
            // 1 and both bytes wait.
            const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            return need > back ? at - 1 : strText.size();
        }
        --at;
    }
    // Four continuation bytes in a row are malformed; they go out as they are rather than wait
    // forever.
    return strText.size();
}

}  // namespace

CConsoleOutput::CConsoleOutput(unsigned long nStdHandle)
    : m_hOutput(::GetStdHandle(nStdHandle)), m_bConsole(false) {
    DWORD mode = 0;
    // GetConsoleMode fails for files and pipes, which is what sends them down the byte path.
    m_bConsole = m_hOutput && m_hOutput != INVALID_HANDLE_VALUE &&
                 ::GetConsoleMode(m_hOutput, &mode) != FALSE;
}

CConsoleOutput::~CConsoleOutput() {
    sync();
}

CConsoleOutput::int_type CConsoleOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    m_pending += traits_type::to_char_type(c);
    if (c == '\n')
        sync();
    return c;
}

std::streamsize CConsoleOutput::xsputn(const char* p, std::streamsize n) {
    m_pending.append(p, static_cast<size_t>(n));
    if (m_pending.find('\n') != std::string::npos)
        sync();
    return n;
}

int CConsoleOutput::sync() {
    const size_t whole = WholeCharacters(m_pending);
    if (whole == 0)
        return 0;
    WriteOut(m_pending.substr(0, whole));
    // Erased even if the write failed, so a closed pipe cannot make m_pending grow.
    m_pending.erase(0, whole);
    return 0;
}

void CConsoleOutput::WriteOut(const std::string& strText) {
    if (m_bConsole) {
        const WString wide = WideFromUtf8(strText);
        const auto* p = reinterpret_cast<const wchar_t*>(wide.data());
        size_t done = 0;
        while (done < wide.size()) {
            DWORD n = 0;
            const auto count = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
            // n counts UTF-16 units and may be less than asked; stopping at 0 prevents an endless
            // loop.
            if (!::WriteConsoleW(m_hOutput, p + done, count, &n, nullptr) || n == 0)
                return;
            done += n;
        }
        return;
    }
    size_t done = 0;
    while (done < strText.size()) {
        DWORD n = 0;
        const auto count = static_cast<DWORD>(strText.size() - done);
        if (!::WriteFile(m_hOutput, strText.data() + done, count, &n, nullptr) || n == 0)
            return;
        done += n;
    }
}

}  // namespace tessaly::cli
