/*
 * Reads and selects in a list view by placing each request's structure in the owning process,
 * sending the message with that remote address and copying the text back. Where text is wanted,
 * one block holds the structure at offset 0 and the text buffer right behind it, and is reused for
 * each cell or heading. The process handle must allow memory operations, reads and writes. The
 * structures go over in this program's own layout, so both processes need the same pointer size.
 */
#include "tests/wine/remote_list_view.h"

#include <commctrl.h>

namespace e2e {

namespace {

constexpr int kTextUnits = 1024;

// A block of memory in the other process, freed with this object.
class RemoteBlock {
  public:
    RemoteBlock(HANDLE hProcess, SIZE_T nBytes)
        : m_hProcess(hProcess),
          m_p(::VirtualAllocEx(hProcess, nullptr, nBytes, MEM_COMMIT | MEM_RESERVE,
                               PAGE_READWRITE)) {}
    ~RemoteBlock() {
        // MEM_RELEASE requires a size of 0 and frees the whole allocation. The process handle
        // stays the caller's.
        if (m_p)
            ::VirtualFreeEx(m_hProcess, m_p, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    char* Get() const { return static_cast<char*>(m_p); }
    // Offsets count bytes. A failed allocation makes this and Read return false.
    bool Write(SIZE_T nOffset, const void* pData, SIZE_T nBytes) const {
        return m_p && ::WriteProcessMemory(m_hProcess, Get() + nOffset, pData, nBytes, nullptr);
    }
    bool Read(SIZE_T nOffset, void* pData, SIZE_T nBytes) const {
        return m_p && ::ReadProcessMemory(m_hProcess, Get() + nOffset, pData, nBytes, nullptr);
    }

  private:
    HANDLE m_hProcess;
    void* m_p;
};

LRESULT Send(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Stays 0 when the send fails or times out, so callers then see no rows, an empty cell or a
    // refusal.
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(hWnd, nMsg, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

}  // namespace

std::vector<std::vector<std::wstring>> ListViewRows(HANDLE hProcess, HWND hList, int nColumns) {
    std::vector<std::vector<std::wstring>> rows;
    RemoteBlock block(hProcess, sizeof(LVITEMW) + kTextUnits * sizeof(wchar_t));
    if (!block.Get())
        return rows;
    const auto nRows = static_cast<int>(Send(hList, LVM_GETITEMCOUNT, 0, 0));
    for (int nRow = 0; nRow < nRows; ++nRow) {
        std::vector<std::wstring> row;
        for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
            LVITEMW item{};
            item.iSubItem = nColumn;
            // An address in the other process: it must not be dereferenced here.
            item.pszText = reinterpret_cast<LPWSTR>(block.Get() + sizeof(LVITEMW));
            item.cchTextMax = kTextUnits;
            std::wstring text(kTextUnits, L'\0');
            if (!block.Write(0, &item, sizeof(item)))
                return {};
            const auto nLength = static_cast<int>(
                Send(hList, LVM_GETITEMTEXTW, nRow, reinterpret_cast<LPARAM>(block.Get())));
            if (!block.Read(sizeof(LVITEMW), text.data(), kTextUnits * sizeof(wchar_t)))
                return {};
            // The reply is the length in characters: 5 keeps the first five, while 0 or anything
            // from 1024 up gives an empty cell.
            text.resize(nLength > 0 && nLength < kTextUnits ? static_cast<size_t>(nLength) : 0);
            row.push_back(text);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::wstring> ListViewHeadings(HANDLE hProcess, HWND hList, int nColumns) {
    std::vector<std::wstring> headings;
    RemoteBlock block(hProcess, sizeof(LVCOLUMNW) + kTextUnits * sizeof(wchar_t));
    for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = reinterpret_cast<LPWSTR>(block.Get() + sizeof(LVCOLUMNW));
        column.cchTextMax = kTextUnits;
        std::wstring text(kTextUnits, L'\0');
        // A failed allocation also ends here, through Write. One failing column discards the
        // headings already read.
        if (!block.Write(0, &column, sizeof(column)) ||
            !Send(hList, LVM_GETCOLUMNW, nColumn, reinterpret_cast<LPARAM>(block.Get())) ||
            !block.Read(sizeof(LVCOLUMNW), text.data(), kTextUnits * sizeof(wchar_t)))
            return {};
        // LVM_GETCOLUMNW replies only with success or failure, so the terminator gives the length.
        text.resize(text.find(L'\0'));
        headings.push_back(text);
    }
    return headings;
}

bool SelectListViewRow(HANDLE hProcess, HWND hList, int nRow) {
    RemoteBlock block(hProcess, sizeof(LVITEMW));
    LVITEMW item{};
    // stateMask names the bits to change and state their new values; other state bits of the row
    // stay as they are.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    if (!block.Write(0, &item, sizeof(item)))
        return false;
    return Send(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(nRow),
                reinterpret_cast<LPARAM>(block.Get())) != 0;
}

}  // namespace e2e
