#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/user_folders.h"

namespace tessaly {

WString EnvironmentVariable(const char* szName) {
    const char* value = std::getenv(szName);
    return value ? WideFromUtf8(value) : WString();
}

WString HomeFolder() {
    // A relative $HOME would put what is kept between runs in whatever folder a program was
    // started in (a game's): it is no home, as the base directory specification has it.
    WString home = EnvironmentVariable("HOME");
    if (!home.empty() && home[0] == u'/')
        return home;
    // Without $HOME (a service, sudo -i gone wrong) the user database still knows.
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? WideFromUtf8(entry->pw_dir) : WString();
}

WString DocumentsFolder() {
    return WString();
}

WString AppStateFolder() {
    // The base directory specification ignores a relative value.
    const WString state = EnvironmentVariable("XDG_STATE_HOME");
    if (!state.empty() && state[0] == u'/')
        return state + u"/tessaly";
    const WString home = HomeFolder();
    return home.empty() ? WString() : home + u"/.local/state/tessaly";
}

}  // namespace tessaly
