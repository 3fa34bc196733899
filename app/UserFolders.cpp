// Per-user folders of the game outside its store; see UserFolders.h.
#include "UserFolders.h"

#include "engine/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace app {

std::string defaultLogPath() {
    const fs::path tail = fs::path("lastshot") / "lastshot.log";
    // A relative XDG_STATE_HOME is invalid and ignored, as the base directory rules say.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / tail).string();
    const char* home = std::getenv("HOME");
    // An unset and an empty HOME are treated alike: the home folder then comes from the password
    // entry of the real user id.
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    // With no home folder at all, the path is relative and so falls under the working directory.
    if (!home || !home[0]) return tail.string();
    return (fs::path(home) / ".local" / "state" / tail).string();
}

bool makeFolderFor(const std::string& path, std::string& why) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    // A bare file name such as "run.log" has no parent part and needs no folder made.
    if (parent.empty() || fs::is_directory(parent, ec)) return true;
    fs::create_directories(parent, ec);
    if (!ec && fs::is_directory(parent, ec)) return true;
    why = ec ? ec.message() : "not a folder";
    return false;
}

bool addStateLog(eng::Log& log, const std::string& path, std::string& why) {
    if (!makeFolderFor(path, why)) return false;
    const fs::path p(path);
    const fs::path previous = p.extension() == ".log"
                                  ? fs::path(p).replace_extension(".previous.log")
                                  : fs::path(path + ".previous");
    std::error_code ec;
    // The rename must come before addFile, which starts the file afresh and would wipe the old
    // log. It replaces an earlier kept file, so one previous run survives.
    if (fs::is_regular_file(p, ec)) fs::rename(p, previous, ec); // best effort
    // Cleared so that an error left by an earlier call is not reported as the reason addFile
    // failed.
    errno = 0;
    if (log.addFile(path)) return true;
    why = errno ? std::strerror(errno) : "cannot be opened";
    return false;
}

} // namespace app
