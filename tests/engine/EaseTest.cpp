// Tests of the ease curves: every curve against its closed form at sample points, exact
// endpoints, a few hand-worked values that tell in from out, spring and punch, and names.
#include "engine/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using eng::Ease;

namespace {

constexpr double kPi = std::numbers::pi;

// The classic (t, b, c, d) equations, written out with start b = 0, change c = 1 and
// duration d = 1 in double precision, independently of the engine's float code.
double outBounceRef(double t) {
    // The factor 7.5625 is 2.75 squared, so the first parabola reaches exactly 1 at t = 1/2.75.
    // The three later arcs reuse it, each centred on its own low point and lifted so that it meets
    // its neighbours at 1.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        // This arc is centred on 1.5/2.75. For t = 0.5 the shifted t is about -0.04545, its square
        // times 7.5625 is 0.015625, and adding 0.75 gives the 0.765625 used in HandWorkedValues.
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + .75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + .9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + .984375;
}

// A sine of period p under an exponential envelope. The quarter-period shift s puts the sine at -1
// where the envelope is 1, which makes the in form exactly 1 at t = 1 and the out form exactly 0
// at t = 0. At the opposite ends a remainder of about 0.0005 is left, so these formulas are
// compared at inner points only.
double elasticRef(double t, bool in) {
    const double p = 0.3, s = p / 4;
    if (in) {
        t -= 1;
        return -(std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
    }
    return std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

// The period is 1.5 times that of the one-sided curves. Both halves give 0.5 at t = 0.5: there the
// shifted t is 0 and the sine is -1, so the first form tends to 0.5 and the second is -0.5 + 1.
double inOutElasticRef(double t) {
    const double p = 0.3 * 1.5, s = p / 4;
    t *= 2;
    if (t < 1) {
        t -= 1;
        return -.5 * (std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
    }
    t -= 1;
    return std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) * .5 + 1;
}

// One row of the comparison table; the name serves only to label a failure.
struct Reference {
    Ease curve;
    const char* name;
    std::function<double(double)> f;
};

// The table is built on the first call and shared by the tests after that. The back curves capture
// s by value because the lambdas outlive this function's local.
const std::vector<Reference>& references() {
    const double s = 1.70158;
    static const std::vector<Reference> refs = {
        {Ease::Linear, "linear", [](double t) { return t; }},
        {Ease::InQuad, "InQuad", [](double t) { return t * t; }},
        {Ease::OutQuad, "OutQuad", [](double t) { return -t * (t - 2); }},
        {Ease::InOutQuad, "InOutQuad",
         [](double t) {
             // Doubling t lets each half of an in-out curve be written as a full curve at half
             // height; the other in-out entries start the same way.
             t *= 2;
             if (t < 1) return .5 * t * t;
             t -= 1;
             return -.5 * (t * (t - 2) - 1);
         }},
        {Ease::InCubic, "InCubic", [](double t) { return t * t * t; }},
        {Ease::OutCubic, "OutCubic",
         [](double t) {
             t -= 1;
             return t * t * t + 1;
         }},
        {Ease::InOutCubic, "InOutCubic",
         [](double t) {
             t *= 2;
             if (t < 1) return .5 * t * t * t;
             // Shifting by 2 makes the second half run from -1 to 0, so the power term dies away
             // towards the end. For t = 0.75 it is -0.5, giving 0.5 * (-0.125 + 2) = 0.9375.
             t -= 2;
             return .5 * (t * t * t + 2);
         }},
        {Ease::InQuart, "InQuart", [](double t) { return t * t * t * t; }},
        {Ease::OutQuart, "OutQuart",
         [](double t) {
             t -= 1;
             // An even power is positive on both sides of zero, so it has to be subtracted from 1
             // here, where the cubic and quintic forms add theirs.
             return -(t * t * t * t - 1);
         }},
        {Ease::InOutQuart, "InOutQuart",
         [](double t) {
             t *= 2;
             if (t < 1) return .5 * t * t * t * t;
             t -= 2;
             return -.5 * (t * t * t * t - 2);
         }},
        {Ease::InQuint, "InQuint", [](double t) { return t * t * t * t * t; }},
        {Ease::OutQuint, "OutQuint",
         [](double t) {
             t -= 1;
             return t * t * t * t * t + 1;
         }},
        {Ease::InOutQuint, "InOutQuint",
         [](double t) {
             t *= 2;
             if (t < 1) return .5 * t * t * t * t * t;
             t -= 2;
             return .5 * (t * t * t * t * t + 2);
         }},
        {Ease::InSine, "InSine", [](double t) { return -std::cos(t * (kPi / 2)) + 1; }},
        {Ease::OutSine, "OutSine", [](double t) { return std::sin(t * (kPi / 2)); }},
        {Ease::InOutSine, "InOutSine", [](double t) { return -.5 * (std::cos(kPi * t) - 1); }},
        {Ease::InExpo, "InExpo", [](double t) { return std::pow(2, 10 * (t - 1)); }},
        {Ease::OutExpo, "OutExpo", [](double t) { return -std::pow(2, -10 * t) + 1; }},
        {Ease::InOutExpo, "InOutExpo",
         [](double t) {
             t *= 2;
             // For t = 0.25 the doubled t is 0.5, and half of 2 to the -5 is 0.015625.
             if (t < 1) return .5 * std::pow(2, 10 * (t - 1));
             t -= 1;
             return .5 * (-std::pow(2, -10 * t) + 2);
         }},
        {Ease::InCirc, "InCirc", [](double t) { return -(std::sqrt(1 - t * t) - 1); }},
        {Ease::OutCirc, "OutCirc",
         [](double t) {
             t -= 1;
             return std::sqrt(1 - t * t);
         }},
        {Ease::InOutCirc, "InOutCirc",
         [](double t) {
             t *= 2;
             if (t < 1) return -.5 * (std::sqrt(1 - t * t) - 1);
             t -= 2;
             return .5 * (std::sqrt(1 - t * t) + 1);
         }},
        {Ease::InBack, "InBack", [s](double t) { return t * t * ((s + 1) * t - s); }},
        {Ease::OutBack, "OutBack",
         [s](double t) {
             t -= 1;
             return t * t * ((s + 1) * t + s) + 1;
         }},
        {Ease::InOutBack, "InOutBack",
         [s](double t) {
             // The in-out form uses a larger overshoot factor than the one-sided curves. Both
             // halves must use the same s2, though they meet at 0.5 whatever its value.
             const double s2 = s * 1.525;
             t *= 2;
             if (t < 1) return .5 * (t * t * ((s2 + 1) * t - s2));
             t -= 2;
             return .5 * (t * t * ((s2 + 1) * t + s2) + 2);
         }},
        {Ease::InElastic, "InElastic", [](double t) { return elasticRef(t, true); }},
        {Ease::OutElastic, "OutElastic", [](double t) { return elasticRef(t, false); }},
        {Ease::InOutElastic, "InOutElastic", inOutElasticRef},
        {Ease::InBounce, "InBounce", [](double t) { return 1 - outBounceRef(1 - t); }},
        {Ease::OutBounce, "OutBounce", outBounceRef},
        {Ease::InOutBounce, "InOutBounce",
         [](double t) {
             // The first half is the bounce mirrored in time and height, the second the plain
             // bounce, each squeezed into half the range.
             if (t < .5) return (1 - outBounceRef(1 - 2 * t)) * .5;
             return outBounceRef(2 * t - 1) * .5 + .5;
         }},
        // Damped sine of rising frequency over the straight line, stretched to land on 1.
        {Ease::Spring, "Spring",
         [](double t) {
             // The power of 1 - t removes the sine at t = 1 and the last factor is then 1, so the
             // curve ends on 1. A t above 1 would raise a negative number to a fractional power
             // and give NaN.
             return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) *
                    (1 + 1.2 * (1 - t));
         }},
        // Four decaying shakes about the straight line.
        {Ease::Punch, "Punch",
         [](double t) { return t + std::pow(2, -10 * t) * std::sin(8 * kPi * t); }},
    };
    return refs;
}

} // namespace

// The closed-form test walks the reference table, so a curve without a row there would go
// unchecked without this test. Enum values serve as indices and must stay below kEaseCount.
TEST(Ease, EveryCurveHasAReference) {
    std::vector<bool> seen(eng::kEaseCount, false);
    for (const auto& r : references())
        seen[static_cast<std::size_t>(r.curve)] = true;
    for (Ease c : eng::allEases())
        EXPECT_TRUE(seen[static_cast<std::size_t>(c)]) << eng::easeName(c);
}

TEST(Ease, MatchesClosedFormAtSamplePoints) {
    // The points reach all four bounce arcs: 0.36 lies just before the first boundary at about
    // 0.3636, and 0.97 lies in the last arc, which starts at about 0.909.
    const double ts[] = {0.05, 0.1, 0.2, 0.25, 0.3, 0.36, 0.45, 0.5,
                         0.55, 0.6, 0.7, 0.75, 0.8, 0.9,  0.97};
    for (const auto& r : references())
        for (double t : ts) {
            double expected = r.f(t);
            // The tolerance takes up the engine's float arithmetic and the rounding of t itself,
            // which the reference receives as a double.
            EXPECT_NEAR(eng::ease(r.curve, static_cast<float>(t)), expected, 2e-5)
                << r.name << " at t = " << t;
        }
}

// Worked by hand, so that a reference and the engine cannot share a mistake such as
// swapping in and out.
TEST(Ease, HandWorkedValues) {
    struct Case {
        Ease curve;
        float t;
        double expected;
    };
    // In and out are sampled where they differ, such as 0.25 against 0.75 for the quads. The
    // elastic row sits at t = 0.15, where the sine is exactly 1 and only the envelope, 2 to the
    // -1.5, is left.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.5f, 0.875},
        {Ease::InOutCubic, 0.25f, 0.0625},
        {Ease::InOutCubic, 0.75f, 0.9375},
        {Ease::InQuart, 0.5f, 0.0625},
        {Ease::OutQuart, 0.5f, 0.9375},
        {Ease::InQuint, 0.5f, 0.03125},
        {Ease::OutQuint, 0.5f, 0.96875},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5)},
        {Ease::InOutSine, 0.5f, 0.5},
        {Ease::InExpo, 0.5f, 0.03125},
        {Ease::OutExpo, 0.5f, 0.96875},
        {Ease::InOutExpo, 0.25f, 0.015625},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
        {Ease::InBack, 0.5f, -0.0876975},
        {Ease::OutBack, 0.5f, 1.0876975},
        {Ease::OutBounce, 0.5f, 0.765625},
        {Ease::InBounce, 0.5f, 0.234375},
        {Ease::OutElastic, 0.15f, 1 + std::pow(2, -1.5)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eng::ease(c.curve, c.t), c.expected, 1e-6)
            << eng::easeName(c.curve) << " at " << c.t;
}

TEST(Ease, EndpointsAreExactAndTheCurvesRunIntoThem) {
    for (Ease c : eng::allEases()) {
        // Exact equality is meant: the plain OutExpo formula ends at about 0.99902, which would
        // leave a value just short of its target.
        EXPECT_EQ(eng::ease(c, 0.f), 0.f) << eng::easeName(c);
        EXPECT_EQ(eng::ease(c, 1.f), 1.f) << eng::easeName(c);
        // No jump hidden behind the exact endpoints.
        EXPECT_NEAR(eng::ease(c, 1e-6f), 0.f, 3e-3) << eng::easeName(c);
        // The steepest honest approach is the circle's, about 0.0014 at this distance, and the
        // exponential ends are about 0.001 off, so 0.003 admits both.
        EXPECT_NEAR(eng::ease(c, 1.f - 1e-6f), 1.f, 3e-3) << eng::easeName(c);
        // Outside 0..1 (and NaN) the curve holds at its ends instead of running off.
        EXPECT_EQ(eng::ease(c, -0.5f), 0.f) << eng::easeName(c);
        EXPECT_EQ(eng::ease(c, 1.5f), 1.f) << eng::easeName(c);
        // NaN fails every ordered comparison, so where it ends up depends on how the range check
        // is written; this fixes it at the start of the curve.
        EXPECT_EQ(eng::ease(c, std::nanf("")), 0.f) << eng::easeName(c);
    }
}

TEST(Ease, SpringOvershootsAndPunchKicksAheadThenShakesOut) {
    float springPeak = 0;
    // The ends are left out because they are pinned to 0 and 1. The formula peaks at about 1.08
    // near t = 0.6.
    for (int i = 1; i < 100; ++i)
        springPeak = std::max(springPeak, eng::ease(Ease::Spring, i / 100.f));
    EXPECT_GT(springPeak, 1.05f);

    EXPECT_GT(eng::ease(Ease::Punch, 0.06f), 0.6f); // far ahead of the straight line early on
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.f;
        // Each shake is at most half the size of the one 0.1 before it.
        EXPECT_LE(std::abs(eng::ease(Ease::Punch, t) - t), std::exp2(-10.f * t) + 1e-6f) << t;
    }
}

TEST(Ease, DefaultIsOutExpo) {
    EXPECT_EQ(eng::kDefaultEase, Ease::OutExpo);
}

// Case, hyphens, underscores and a leading "ease" make no difference, but the rest must be a whole
// curve name: "easeOutExp" is refused, and so is "ease" alone.
TEST(Ease, NamesFromText) {
    struct Case {
        const char* text;
        std::optional<Ease> expected;
    };
    const Case cases[] = {
        {"easeOutExpo", Ease::OutExpo},
        {"easeInCubic", Ease::InCubic},
        {"linear", Ease::Linear},
        {"spring", Ease::Spring},
        {"punch", Ease::Punch},
        {"EASEINOUTSINE", Ease::InOutSine},
        {"easeinoutsine", Ease::InOutSine},
        {"OutBack", Ease::OutBack},
        {"out-back", Ease::OutBack},
        {"ease_in_out_bounce", Ease::InOutBounce},
        {"Linear", Ease::Linear},
        {"Spring", Ease::Spring},
        {"", std::nullopt},
        {"ease", std::nullopt},
        {"easeOutExp", std::nullopt},
        {"wobble", std::nullopt},
        {"easeSideways", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::easeFromName(c.text), c.expected) << '"' << c.text << '"';

    for (Ease c : eng::allEases())
        EXPECT_EQ(eng::easeFromName(eng::easeName(c)), c) << eng::easeName(c);
    // The round trip above would also pass with another accepted spelling, so the exact form is
    // fixed here.
    EXPECT_EQ(eng::easeName(Ease::OutExpo), "easeOutExpo");
    EXPECT_EQ(eng::easeName(Ease::InOutSine), "easeInOutSine");
}
