#include "app/file_drop.h"

#include <shellapi.h>

#include <string>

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

bool TakeDroppedFile(HWND hWnd, HDROP hDrop, tessaly::WString* pPath, POINT* pPoint) {
    // False: the point is in screen coordinates, the drop fell on the window's frame.
    if (!::DragQueryPoint(hDrop, pPoint))
        ::ScreenToClient(hWnd, pPoint);
    const UINT nFiles = ::DragQueryFileW(hDrop, 0xFFFFFFFF, nullptr, 0);
    std::wstring strPath;
    if (nFiles > 0) {
        const UINT nLength = ::DragQueryFileW(hDrop, 0, nullptr, 0);
        strPath.assign(static_cast<size_t>(nLength) + 1, L'\0');
        strPath.resize(::DragQueryFileW(hDrop, 0, strPath.data(), nLength + 1));
    }
    ::DragFinish(hDrop);
    pPath->assign(strPath.begin(), strPath.end());
    return !pPath->empty();
}
