// The command-line parser on arbitrary arguments (the input split at zero bytes): it must
// accept within the options' ranges, or stop with status 0 (help) or 2 and one line.
#include "app/Options.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"lastshot"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    if (args.size() > 64) return 0;
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    const app::ParsedCommandLine r = app::parseCommandLine(int(argv.size()), argv.data());
    if (r.exitStatus) {
        if (*r.exitStatus != 0 && *r.exitStatus != 2) std::abort();
        if (*r.exitStatus == 2 && (r.message.empty() || r.message.find('\n') != std::string::npos))
            std::abort();
        return 0;
    }
    const app::Options& o = r.options;
    if (o.width < 1 || o.width > 16384 || o.height < 1 || o.height > 16384) std::abort();
    if (o.frames && (*o.frames < 1 || *o.frames > app::kMaxFrames)) std::abort();
    if (o.level && *o.level < 1) std::abort();
    if (o.fixedDt && !(*o.fixedDt > 0 && *o.fixedDt <= 1)) std::abort();
    if (o.scene.empty()) std::abort();
    return 0;
}
