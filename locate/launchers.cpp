#include "locate/launchers.h"

#include "locate/launcher_prefixes.h"

namespace tessaly {

namespace {

#ifdef _WIN32
// Windows keeps its saves in its own documents folder: its build reads no Linux launcher's files.
constexpr auto kAddHeroicPrefixes = nullptr;
constexpr auto kAddLutrisPrefixes = nullptr;
constexpr auto kAddBottlesPrefixes = nullptr;
#else
constexpr auto kAddHeroicPrefixes = &AddHeroicPrefixes;
constexpr auto kAddLutrisPrefixes = &AddLutrisPrefixes;
constexpr auto kAddBottlesPrefixes = &AddBottlesPrefixes;
#endif

}  // namespace

constexpr LauncherFacts kLaunchers[kLauncherCount] = {
    {FolderPlace::System, nullptr, PrefixName::None, nullptr},
    {FolderPlace::WinePrefix, "wine", PrefixName::None, &AddWinePrefix},
    {FolderPlace::SteamApp, "steam", PrefixName::SteamApp, &AddSteamPrefixes},
    {FolderPlace::Heroic, "heroic", PrefixName::Game, kAddHeroicPrefixes},
    {FolderPlace::Lutris, "lutris", PrefixName::Game, kAddLutrisPrefixes},
    {FolderPlace::Bottles, "bottles", PrefixName::Game, kAddBottlesPrefixes},
    {FolderPlace::Given, "given", PrefixName::None, nullptr},
};

namespace {

// Each row in its place: a row missing or out of order stops the build.
constexpr bool RowsInOrder() {
    for (size_t i = 0; i < kLauncherCount; ++i) {
        if (kLaunchers[i].place != static_cast<FolderPlace>(i))
            return false;
    }
    return true;
}
static_assert(RowsInOrder(), "kLaunchers has one row for each FolderPlace, in its order");

}  // namespace

}  // namespace tessaly
