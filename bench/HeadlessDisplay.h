// The one headless display a benchmark program renders on (SDL's offscreen driver with EGL),
// opened on first use; nullptr when it cannot be opened, and the caller skips.
#pragma once

#include "device/Display.h"

#include <cstdio>
#include <memory>
#include <string>

namespace benchutil {

inline dev::Display* headlessDisplay() {
    static std::unique_ptr<dev::Display> d = [] {
        std::string error;
        dev::DisplayOptions o;
        o.headless = true;
        auto p = dev::Display::open(o, error);
        if (!p) std::fprintf(stderr, "no display: %s\n", error.c_str());
        return p;
    }();
    return d.get();
}

} // namespace benchutil
