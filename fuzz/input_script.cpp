// The input-script parser on arbitrary text: it must refuse or accept without crashing, name
// the line it refuses, and hand back events in time order that each came from a line.
#include "app/InputScript.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::InputScript script;
    std::istringstream in(text);
    std::string error;
    auto knownKey = [](std::string_view k) { return k == "Fire" || k == "space"; };
    const bool ok = script.load(in, knownKey, error);
    if (!ok) {
        if (error.rfind("line ", 0) != 0) std::abort();
        if (!script.events().empty()) std::abort();
        return 0;
    }
    double last = 0;
    for (const auto& e : script.events()) {
        if (!(e.time >= last) || e.line < 1) std::abort();
        last = e.time;
    }
    return 0;
}
