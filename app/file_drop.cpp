#include "app/file_drop.h"

#include "platform/win32/windows_support.h"
#include "winui/window_owners.h"

namespace {

// Squared distance from the point to the nearest point of the rectangle; 0 inside it.
long long DistanceSquared(POINT pt, const RECT& rc) {
    const long long dx = pt.x < rc.left     ? rc.left - pt.x
                         : pt.x >= rc.right ? pt.x - rc.right + 1
                                            : 0;
    const long long dy = pt.y < rc.top       ? rc.top - pt.y
                         : pt.y >= rc.bottom ? pt.y - rc.bottom + 1
                                             : 0;
    return dx * dx + dy * dy;
}

}  // namespace

int FieldAtOrNearest(POINT pt, const std::vector<DropField>& fields) {
    int nBest = 0;
    long long nBestDistance = -1;
    for (const DropField& field : fields) {
        const long long nDistance = DistanceSquared(pt, field.rect);
        if (nBestDistance < 0 || nDistance < nBestDistance) {
            nBest = field.nId;
            nBestDistance = nDistance;
        }
    }
    return nBest;
}

DroppedFile TakeDroppedFile(HWND hWnd, HDROP hDrop) {
    const winui::CDropHandle drop(hDrop);
    DroppedFile dropped{{}, {}};
    // False: the point is in screen coordinates, the drop fell on the window's frame.
    if (!::DragQueryPoint(drop.Get(), &dropped.pt))
        ::ScreenToClient(hWnd, &dropped.pt);
    if (::DragQueryFileW(drop.Get(), 0xFFFFFFFF, nullptr, 0) > 0) {
        const UINT nLength = ::DragQueryFileW(drop.Get(), 0, nullptr, 0);
        std::vector<wchar_t> buffer(static_cast<size_t>(nLength) + 1, L'\0');
        const UINT nGot = ::DragQueryFileW(drop.Get(), 0, buffer.data(), nLength + 1);
        dropped.strPath = tessaly::win32::FromWide(buffer.data(), nGot);
    }
    return dropped;
}
