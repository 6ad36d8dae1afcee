// Readies the thread for the shell's dialogs and file handlers (COM, single-threaded apartment).
#pragma once

namespace winui {

class CShellManager {
  public:
    CShellManager();
    ~CShellManager();
    CShellManager(const CShellManager&) = delete;
    CShellManager& operator=(const CShellManager&) = delete;

  private:
    bool m_bInitialized;
};

}  // namespace winui
