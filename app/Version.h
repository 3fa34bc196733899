// The program's version: the project version from CMake and, in a build from a git checkout,
// the commit (both filled in at build time by cmake/WriteVersion.cmake).
#pragma once

#include <string>

namespace app {

extern const char* const kVersion; // "0.1.0"
extern const char* const kCommit;  // "3f2a9c1b7d4e", "...-dirty", or empty outside a checkout

// "lastshot 0.1.0 (commit 3f2a9c1b7d4e)": what --version prints and the log's first line.
inline std::string versionLine() {
    std::string line = std::string("lastshot ") + kVersion;
    if (kCommit[0]) line += std::string(" (commit ") + kCommit + ")";
    return line;
}

} // namespace app
