// A list view in another process, read and worked through memory of that process: its messages
// carry pointers, which Windows does not carry across processes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The texts of every row, each in column order; empty when they cannot be read.
std::vector<std::vector<std::wstring>> ListViewRows(HANDLE hProcess, HWND hList, int nColumns);

// The headings of the columns, in order; empty when they cannot be read.
std::vector<std::wstring> ListViewHeadings(HANDLE hProcess, HWND hList, int nColumns);

// Selects one row and gives it the focus; false when the process would not take it.
bool SelectListViewRow(HANDLE hProcess, HWND hList, int nRow);

}  // namespace e2e
