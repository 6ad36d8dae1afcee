// A fake home with Steam's Proton prefixes, one per Steam app, where follow finds the saves of
// either edition: each save written a given number of seconds ago.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/locate_expectations.h"
#include "tests/save_fixtures.h"

namespace tessaly::test {

class SteamHome {
  public:
    std::filesystem::path Save(const std::string& app, Edition edition) const {
        return m_home.path() / ".local/share/Steam/steamapps/compatdata" / app /
               "pfx/drive_c/users/steamuser/Documents" /
               (edition == EDITION_EN ? kEnSaveBelowDocuments : kTcSaveBelowDocuments);
    }
    // The save, written nAgeSeconds before the home was made.
    void Put(const std::string& app, Edition edition, const Bytes& bytes, int nAgeSeconds) const {
        PutFile(Save(app, edition), bytes);
        std::filesystem::last_write_time(Save(app, edition),
                                         m_now - std::chrono::seconds(nAgeSeconds));
    }
    // The save's folder, the edition having run there without saving yet.
    void PutFolder(const std::string& app, Edition edition) const {
        std::filesystem::create_directories(Save(app, edition).parent_path());
    }
    const TempDir& Home() const { return m_home; }

  private:
    TempDir m_home;
    // Whole seconds, so that two files given the same age have the same time.
    const std::filesystem::file_time_type m_now =
        std::chrono::time_point_cast<std::chrono::seconds>(
            std::filesystem::file_time_type::clock::now());
};

}  // namespace tessaly::test
