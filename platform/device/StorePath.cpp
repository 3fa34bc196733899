/*
 * Adds the store's file name to a folder, with a separator only where it lacks one: "/a" and "/a/"
 * both give "/a/progress.db".
 */
#include "StorePath.h"

#include "engine/SettingsStore.h"

#include <SDL.h>

namespace dev {

std::string storePathIn(const char* prefPath) {
    if (!prefPath || !prefPath[0]) return {};
    std::string dir = prefPath;
    if (dir.back() != '/') dir += '/';
    return dir + "progress.db";
}

std::string defaultStorePath() {
#ifdef __ANDROID__
    char* pref = SDL_GetPrefPath("lastshot", "lastshot");
    std::string path = storePathIn(pref);
    SDL_free(pref);
    return path;
#else
    return eng::SettingsStore::defaultPath();
#endif
}

} // namespace dev
