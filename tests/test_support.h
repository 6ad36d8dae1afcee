// Temporary folders and whole-file helpers shared by the file-level tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/wide_string.h"

namespace tessaly::test {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return m_path; }
    fs::path operator/(const std::string& utf8Name) const;

  private:
    fs::path m_path;
};

WString Wide(const fs::path& path);
Bytes ReadFileBytes(const fs::path& path);
void WriteFileBytes(const fs::path& path, const Bytes& bytes);

}  // namespace tessaly::test
