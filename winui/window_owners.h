// Owners of what the window code acquires from user32, gdi32 and the shell (fonts, bitmaps,
// device contexts, hooks, drops, selections into a device context), each released in its
// destructor.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "platform/win32/windows_support.h"

namespace winui {

// A GDI object that the code created (a font, a brush), deleted with DeleteObject.
template <typename T>
struct GdiObjectTraits {
    using Handle = T;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};
using CFontHandle = tessaly::win32::CUniqueResource<GdiObjectTraits<HFONT>>;
using CBitmapHandle = tessaly::win32::CUniqueResource<GdiObjectTraits<HBITMAP>>;

// A memory device context that the code created, deleted with DeleteDC.
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DeleteDC(h); }
};
using CMemoryDC = tessaly::win32::CUniqueResource<MemoryDcTraits>;

// A thread's hook of SetWindowsHookExW, removed with UnhookWindowsHookEx.
struct HookTraits {
    using Handle = HHOOK;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::UnhookWindowsHookEx(h); }
};
using CHookHandle = tessaly::win32::CUniqueResource<HookTraits>;

// The files of a drop that WM_DROPFILES handed over, released with DragFinish.
struct DropTraits {
    using Handle = HDROP;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DragFinish(h); }
};
using CDropHandle = tessaly::win32::CUniqueResource<DropTraits>;

// The device context of one WM_PAINT: BeginPaint when made, EndPaint when destroyed.
class CPaintDC {
  public:
    explicit CPaintDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::BeginPaint(hWnd, &m_ps)) {}
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC Get() const { return m_hDC; }

  private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps{};
    HDC m_hDC;
};

// The device context of a window's client area (null: the screen), released when destroyed.
class CClientDC {
  public:
    explicit CClientDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
    ~CClientDC() {
        if (m_hDC)
            ::ReleaseDC(m_hWnd, m_hDC);
    }
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;

    HDC Get() const { return m_hDC; }

  private:
    HWND m_hWnd;
    HDC m_hDC;
};

// The device context of a whole window, frame included, released when destroyed.
class CWindowDC {
  public:
    explicit CWindowDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetWindowDC(hWnd)) {}
    ~CWindowDC() {
        if (m_hDC)
            ::ReleaseDC(m_hWnd, m_hDC);
    }
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;

    HDC Get() const { return m_hDC; }

  private:
    HWND m_hWnd;
    HDC m_hDC;
};

// A GDI object selected into a device context, and the one it replaced selected back when
// destroyed. A null object selects nothing.
class CSelectedObject {
  public:
    CSelectedObject(HDC hDC, HGDIOBJ hObject)
        : m_hDC(hDC), m_hOld(hDC && hObject ? ::SelectObject(hDC, hObject) : nullptr) {}
    ~CSelectedObject() {
        if (m_hOld)
            ::SelectObject(m_hDC, m_hOld);
    }
    CSelectedObject(const CSelectedObject&) = delete;
    CSelectedObject& operator=(const CSelectedObject&) = delete;

  private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

}  // namespace winui
