// The per-user places the game writes outside its store: the log file of a windowed run in
// the XDG state directory, and the folders that the store and the log need created first.
#pragma once

#include <string>

namespace eng {
class Log;
}

namespace app {

// $XDG_STATE_HOME/lastshot/lastshot.log, else ~/.local/state/lastshot/lastshot.log.
std::string defaultLogPath();

// Creates the folder that will hold `path`, with its parents. False, with the reason in
// `why`, when it is missing and cannot be made.
bool makeFolderFor(const std::string& path, std::string& why);

// Adds `path` as a further output of `log`, started afresh; the previous run's file is kept
// beside it as lastshot.previous.log (or <name>.previous), so a crash's log survives one
// restart. False, with the reason in `why`, when the folder or the file cannot be made.
bool addStateLog(eng::Log& log, const std::string& path, std::string& why);

} // namespace app
