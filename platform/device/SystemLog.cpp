/*
 * Grades a log line by its opening words and, on Android, sends it on at that priority.
 */
#include "SystemLog.h"

#include "engine/Log.h"

#ifdef __ANDROID__
#include <android/log.h>

#include <string>
#endif

namespace dev {

int systemLogLevel(std::string_view line) {
    if (line.starts_with("Error: ")) return 2;
    if (line.starts_with("Warning: ")) return 1;
    return 0;
}

void routeToSystemLog([[maybe_unused]] eng::Log& log) {
#ifdef __ANDROID__
    log.setSink([](std::string_view line) {
        // Indexed by systemLogLevel(), so the order must match its 0, 1, 2.
        static constexpr int kPriority[] = {ANDROID_LOG_INFO, ANDROID_LOG_WARN, ANDROID_LOG_ERROR};
        const std::string text(line);
        __android_log_write(kPriority[systemLogLevel(line)], kSystemLogTag, text.c_str());
    });
#endif
}

} // namespace dev
