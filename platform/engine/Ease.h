// Ease curves: pure functions of progress t in 0..1 that start at 0 and end at 1, by enum or
// by name. The tween library shapes every tween with one of them; anything else that wants a
// curve (camera blends, fades) can call them directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

// clang-format off
enum class Ease : std::uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,           // overshoot by the classic 1.70158
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Spring, // overshoots and wobbles into place
    Punch,  // a sharp kick ahead of the straight line that shakes itself out by the end
};
// clang-format on

inline constexpr std::size_t kEaseCount = static_cast<std::size_t>(Ease::Punch) + 1;

// What a tween uses when its request names no curve.
inline constexpr Ease kDefaultEase = Ease::OutExpo;

// The curve's value at t. t outside 0..1 is clamped, and the endpoints are exact: 0 at t = 0
// and 1 at t = 1 for every curve, so a finished tween lands on its target to the bit.
float ease(Ease curve, float t);

// Canonical text name: "linear", "spring", "punch", otherwise "ease" + form + family, as in
// "easeInCubic", "easeOutExpo", "easeInOutSine".
std::string_view easeName(Ease curve);

// Curve from its name. Case, '-', '_' and spaces are ignored and the "ease" prefix is
// optional, so "easeOutExpo", "EASEOUTEXPO", "out-expo" and "OutExpo" all name the same
// curve. nullopt for a name that is no curve.
std::optional<Ease> easeFromName(std::string_view name);

// Every curve, in enum order.
const std::array<Ease, kEaseCount>& allEases();

} // namespace eng
