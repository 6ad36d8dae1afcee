#include "winui/shell_manager.h"

#include <objbase.h>

namespace winui {

CShellManager::CShellManager()
    : m_bInitialized(
          SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
}

CShellManager::~CShellManager() {
    if (m_bInitialized)
        ::CoUninitialize();
}

}  // namespace winui
