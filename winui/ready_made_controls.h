// The ready-made controls that dialog templates name by window class.
#pragma once

#include <windows.h>

#include <memory>

#include "winui/subclassed_control.h"

namespace winui {

// Window class of the hyperlink control; its address is the string resource of the control's id.
constexpr wchar_t kLinkClassName[] = L"MfcLink";
// Window class of the edit with a file-browse button at its right end.
constexpr wchar_t kEditBrowseClassName[] = L"MfcEditBrowse";

// Registers the classes above for the module, once.
void RegisterReadyMadeControlClasses(HINSTANCE hInstance);

// Gives a child window of one of those classes its behaviour; null for any other window.
std::unique_ptr<CSubclassedControl> AttachReadyMadeControl(HWND hWnd, HINSTANCE hInstance);

}  // namespace winui
