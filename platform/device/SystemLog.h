// The game log on the platform's own log. On Android, where nobody reads standard output,
// every line also goes to the system log under the tag "lastshot" (warnings and errors at
// their own priority); elsewhere the log keeps to its files and standard output.
#pragma once

#include <string_view>

namespace eng {
class Log;
}

namespace dev {

inline constexpr const char* kSystemLogTag = "lastshot";

// The system log's priority for a line of the game log: 0 plain, 1 warning, 2 error.
int systemLogLevel(std::string_view line);

// Routes `log` to the system log where the platform has one.
void routeToSystemLog(eng::Log& log);

} // namespace dev
