// The ease curves, written as functions of 0..1 (start 0, end 1).
#include "Ease.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;            // overshoot of the back curves, about 10 %
constexpr float kBackInOut = kBack * 1.525f; // the same overshoot when each half is squeezed
constexpr float kElastic = 2.f * kPi / 3.f;  // one wobble per 0.3 of progress
// The in-out curve feeds it 20t, so one wobble takes 4.5 / 20 = 0.225 of progress.
constexpr float kElasticInOut = 2.f * kPi / 4.5f;

// Four parabolas of equal steepness that meet at height 1. Each later arc is shifted to its own
// middle and lifted so its ends touch 1: the second is 0.5 / d wide on either side, and n * (0.5 /
// d)^2 = 0.25, plus 0.75, makes 1. Changing one constant alone opens a jump at a join.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Powers of the in-out halves, mirrored about t = 0.5.
float inOutPow(float t, int n) {
    // Both halves give 0.5 at the middle. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
    // 0.75 gives 1 - 0.25 / 2 = 0.875, its mirror image.
    if (t < 0.5f) return std::pow(2.f, float(n - 1)) * std::pow(t, float(n));
    return 1.f - std::pow(-2.f * t + 2.f, float(n)) / 2.f;
}

struct Named {
    Ease curve;
    std::string_view name;
};

// Rows must follow the enum, since easeName() and allEases() read them by position.
constexpr std::array<Named, kEaseCount> kNames{{
    {Ease::Linear, "linear"},
    {Ease::InQuad, "easeInQuad"},
    {Ease::OutQuad, "easeOutQuad"},
    {Ease::InOutQuad, "easeInOutQuad"},
    {Ease::InCubic, "easeInCubic"},
    {Ease::OutCubic, "easeOutCubic"},
    {Ease::InOutCubic, "easeInOutCubic"},
    {Ease::InQuart, "easeInQuart"},
    {Ease::OutQuart, "easeOutQuart"},
    {Ease::InOutQuart, "easeInOutQuart"},
    {Ease::InQuint, "easeInQuint"},
    {Ease::OutQuint, "easeOutQuint"},
    {Ease::InOutQuint, "easeInOutQuint"},
    {Ease::InSine, "easeInSine"},
    {Ease::OutSine, "easeOutSine"},
    {Ease::InOutSine, "easeInOutSine"},
    {Ease::InExpo, "easeInExpo"},
    {Ease::OutExpo, "easeOutExpo"},
    {Ease::InOutExpo, "easeInOutExpo"},
    {Ease::InCirc, "easeInCirc"},
    {Ease::OutCirc, "easeOutCirc"},
    {Ease::InOutCirc, "easeInOutCirc"},
    {Ease::InBack, "easeInBack"},
    {Ease::OutBack, "easeOutBack"},
    {Ease::InOutBack, "easeInOutBack"},
    {Ease::InElastic, "easeInElastic"},
    {Ease::OutElastic, "easeOutElastic"},
    {Ease::InOutElastic, "easeInOutElastic"},
    {Ease::InBounce, "easeInBounce"},
    {Ease::OutBounce, "easeOutBounce"},
    {Ease::InOutBounce, "easeInOutBounce"},
    {Ease::Spring, "spring"},
    {Ease::Punch, "punch"},
}};

// Also catches a forgotten row: the array would end in a zeroed entry, whose curve is Linear at an
// index other than 0.
constexpr bool namesInEnumOrder() {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (static_cast<std::size_t>(kNames[i].curve) != i) return false;
    return true;
}
static_assert(namesInEnumOrder(), "kNames is indexed by the enum");

// Lower case without separators and without a leading "ease", so that every spelling of a
// name folds to the same key.
std::string fold(std::string_view s) {
    // For example "easeOutExpo" and "out-expo" both become "outexpo".
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '-' || c == '_' || c == ' ') continue;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char may hold.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // The length test keeps a bare "ease" from folding to an empty key.
    if (out.size() > 4 && out.compare(0, 4, "ease") == 0) out.erase(0, 4);
    return out;
}

} // namespace

float ease(Ease curve, float t) {
    // Also catches NaN, which would otherwise poison the object it moves.
    if (!(t > 0.f)) return 0.f;
    // The early returns make the ends exact where a formula only comes close: InExpo would give
    // 2^-10, about 0.001, at t = 0. Between the ends a curve may leave 0..1, as the back and
    // elastic ones do.
    if (t >= 1.f) return 1.f;

    switch (curve) {
    case Ease::Linear:
        return t;

    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad:
        return inOutPow(t, 2);

    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1.f - t;
        return 1.f - u * u * u;
    }
    case Ease::InOutCubic:
        return inOutPow(t, 3);

    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = 1.f - t;
        return 1.f - u * u * u * u;
    }
    case Ease::InOutQuart:
        return inOutPow(t, 4);

    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = 1.f - t;
        return 1.f - u * u * u * u * u;
    }
    case Ease::InOutQuint:
        return inOutPow(t, 5);

    case Ease::InSine:
        return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.f) / 2.f;

    case Ease::InExpo:
        // Doubles with every 0.1 of progress, reaching 2^0 = 1 at the end.
        return std::exp2(10.f * t - 10.f);
    case Ease::OutExpo:
        return 1.f - std::exp2(-10.f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.f * t - 10.f) / 2.f
                        : (2.f - std::exp2(-20.f * t + 10.f)) / 2.f;

    case Ease::InCirc:
        // A quarter circle; t is strictly between 0 and 1 here, so the root never sees a negative
        // number.
        return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                        : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) / 2.f;

    case Ease::InBack:
        // Equals t^2 * ((kBack + 1) * t - kBack), so it runs below 0 until t = 1.70158 / 2.70158,
        // about 0.63.
        return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        float u = t - 1.f;
        // InBack turned end for end: u runs from -1 to 0, and the value is above 1 once t passes
        // about 0.37.
        return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        if (t < 0.5f) {
            float u = 2.f * t;
            return u * u * ((kBackInOut + 1.f) * u - kBackInOut) / 2.f;
        }
        // Here u runs from -1 to 0. At u = -1 the bracket is -1, giving (-1 + 2) / 2 = 0.5, where
        // the first half ends.
        float u = 2.f * t - 2.f;
        return (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) / 2.f;
    }

    case Ease::InElastic:
        return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
        // The shift of 0.75 is a quarter wobble, so the sine starts at -1 and the curve at 0. The
        // swing around 1 halves with every 0.1 of progress.
        return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * kElastic) + 1.f;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::exp2(20.f * t - 10.f) *
                            std::sin((20.f * t - 11.125f) * kElasticInOut)) /
                              2.f
                        : std::exp2(-20.f * t + 10.f) *
                                  std::sin((20.f * t - 11.125f) * kElasticInOut) / 2.f +
                              1.f;

    case Ease::InBounce:
        // The same bounce played backwards and upside down, so the small hops come first.
        return 1.f - outBounce(1.f - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        // Each half runs a whole bounce at double speed and half height. At t = 0.25,
        // outBounce(0.5) is 0.765625, giving about 0.117.
        return t < 0.5f ? (1.f - outBounce(1.f - 2.f * t)) / 2.f
                        : (1.f + outBounce(2.f * t - 1.f)) / 2.f;

    case Ease::Spring: {
        // A sine whose frequency rises with t, damped by (1 - t)^2.2, on top of the straight
        // line, and stretched so it overshoots early and settles exactly at 1.
        float wobble = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.f - t, 2.2f);
        // At t = 0.5 this is about (0.157 + 0.5) * 1.6 = 1.05, already past the target.
        return (wobble + t) * (1.f + 1.2f * (1.f - t));
    }
    case Ease::Punch:
        // Four shakes (zero again at t = 1) that die away by a factor of 2 every 0.1.
        return t + std::exp2(-10.f * t) * std::sin(8.f * kPi * t);
    }
    // Reached only by a value outside the enum, which moves linearly, in step with the name
    // easeName() gives it.
    return t;
}

std::string_view easeName(Ease curve) {
    auto i = static_cast<std::size_t>(curve);
    // The names are string literals, so the returned view stays valid for the whole run.
    return i < kNames.size() ? kNames[i].name : std::string_view("linear");
}

std::optional<Ease> easeFromName(std::string_view name) {
    std::string key = fold(name);
    // Folds table names one by one, building a string for each until one matches, so look a name
    // up once and keep the enum rather than calling this every frame. An empty name matches no
    // row.
    for (const Named& n : kNames)
        if (fold(n.name) == key) return n.curve;
    return std::nullopt;
}

const std::array<Ease, kEaseCount>& allEases() {
    // Built on the first call and kept, so the returned reference stays good for later callers.
    static const std::array<Ease, kEaseCount> all = [] {
        std::array<Ease, kEaseCount> a{};
        for (std::size_t i = 0; i < kEaseCount; ++i)
            a[i] = kNames[i].curve;
        return a;
    }();
    return all;
}

} // namespace eng
