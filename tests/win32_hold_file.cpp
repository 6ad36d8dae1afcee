// Stands in for another program in the Win32 tests.
//   hold PATH: holds the file open with no sharing, as a running game holds its save, until
//              standard input closes; writes one byte to standard output once the file is held.
//   share PATH: the same, with every kind of sharing allowed, as a game that keeps its save open
//              and lets others read it.
//   probe PATH: opens the file for reading with every kind of sharing allowed and closes it.
// When the file cannot be opened, exits at once with the system's error code; 0 otherwise.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3)
        return ERROR_BAD_ARGUMENTS;
    const bool exclusive = std::wcscmp(argv[1], L"hold") == 0;
    const bool hold = exclusive || std::wcscmp(argv[1], L"share") == 0;
    const DWORD share = exclusive ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE file = ::CreateFileW(argv[2], GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return static_cast<int>(::GetLastError());
    if (hold) {
        DWORD n = 0;
        const char ready = 'R';
        ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), &ready, 1, &n, nullptr);
        char ignored = 0;
        while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &ignored, 1, &n, nullptr) && n != 0) {
        }
    }
    ::CloseHandle(file);
    return 0;
}
