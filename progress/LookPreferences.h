// The player's look preferences in the settings store, under keys of the game's own: how fast
// the view turns, as a percentage of the standard rate, and whether pushing up looks down.
// Missing keys read as the defaults (100 %, not inverted). A stored speed outside the range
// the settings offer is pulled into it, written back and reported in one log line, so a bad
// value costs one line once rather than a spinning view.
#pragma once

#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <string_view>

namespace progress {

namespace key {
inline constexpr std::string_view lookSensitivity = "LookSensitivity";
inline constexpr std::string_view invertLook = "InvertLook";
} // namespace key

inline constexpr int kLookSensitivityMin = 25;
inline constexpr int kLookSensitivityMax = 300;
inline constexpr int kLookSensitivityDefault = 100;

// Percent, in kLookSensitivityMin .. kLookSensitivityMax.
int lookSensitivity(eng::SettingsStore& store, eng::Log& log);
// Stores `percent` pulled into the range.
void setLookSensitivity(eng::SettingsStore& store, int percent);
bool invertLook(const eng::SettingsStore& store);
void setInvertLook(eng::SettingsStore& store, bool on);

// The speeds the settings step through: from any value, the next one up (direction > 0) or
// down (direction < 0), staying at the ends.
int lookSensitivityStep(int percent, int direction);

} // namespace progress
