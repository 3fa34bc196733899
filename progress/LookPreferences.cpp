// The look preferences: see LookPreferences.h.
#include "LookPreferences.h"

#include <algorithm>
#include <array>
#include <string>

namespace progress {

namespace {
// Even steps of about a quarter each way, 100 % among them.
constexpr std::array<int, 11> kSteps{25, 35, 50, 65, 80, 100, 125, 150, 190, 240, 300};
} // namespace

// A missing key returns the default without writing it. A stored 400 is returned as 300, logged
// and written back, so the next read finds a valid value and stays silent.
int lookSensitivity(eng::SettingsStore& store, eng::Log& log) {
    if (!store.hasKey(key::lookSensitivity)) return kLookSensitivityDefault;
    const int stored = store.getInt(key::lookSensitivity);
    const int v = std::clamp(stored, kLookSensitivityMin, kLookSensitivityMax);
    if (v != stored) {
        log.warning("LookSensitivity " + std::to_string(stored) + " is out of range " +
                    std::to_string(kLookSensitivityMin) + ".." +
                    std::to_string(kLookSensitivityMax) + "; using " + std::to_string(v));
        store.setInt(key::lookSensitivity, v);
    }
    return v;
}

void setLookSensitivity(eng::SettingsStore& store, int percent) {
    store.setInt(key::lookSensitivity,
                 std::clamp(percent, kLookSensitivityMin, kLookSensitivityMax));
}

// Any non-zero number counts as inverted, although setInvertLook() writes only 1 or 0.
bool invertLook(const eng::SettingsStore& store) {
    return store.getInt(key::invertLook) != 0;
}

void setInvertLook(eng::SettingsStore& store, bool on) {
    store.setInt(key::invertLook, on ? 1 : 0);
}

// The comparisons are strict, so a value between steps moves to its neighbour: 110 goes up to 125
// or down to 100, and 100 goes up to 125. Direction 0 only pulls the value into the range.
int lookSensitivityStep(int percent, int direction) {
    if (direction > 0) {
        // Both searches take the first match, which is the nearest step only while kSteps stays in
        // ascending order.
        for (int s : kSteps)
            if (s > percent) return s;
        return kSteps.back();
    }
    if (direction < 0) {
        for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it)
            if (*it < percent) return *it;
        return kSteps.front();
    }
    return std::clamp(percent, kLookSensitivityMin, kLookSensitivityMax);
}

} // namespace progress
