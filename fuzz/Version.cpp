// The version the parsers name in --version; the fuzz build has no release to name.
#include "app/Version.h"

namespace app {
extern const char* const kVersion = "fuzz";
extern const char* const kCommit = "";
} // namespace app
