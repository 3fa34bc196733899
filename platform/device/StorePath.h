// Where the settings store lives by default on this platform. On Android an app may write only
// its own folder, which SDL_GetPrefPath gives; everywhere else it is the engine's XDG default,
// $XDG_DATA_HOME/lastshot/progress.db.
#pragma once

#include <string>

namespace dev {

// The store file inside a per-app folder as SDL_GetPrefPath gives it (ending in a separator);
// empty when there is no such folder.
std::string storePathIn(const char* prefPath);

// The default store file of this platform; empty when the platform offers no writable folder,
// and the game then keeps its progress in memory.
std::string defaultStorePath();

} // namespace dev
