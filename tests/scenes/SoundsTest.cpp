// The synthesised sounds: every clip is there, clean (finite, within -1..1, no click at its
// ends), and shaped like what it is meant to be.
#include "scenes/Sounds.h"

#include "engine/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace scenes;

namespace {

// The map is filled on the first call and kept until the process ends, so the tests share one set
// of clips and the references that clip() hands out stay good. A second clip under the same name
// would replace the first and make the map smaller, which the size check in
// EveryClipIsThereAndClean would notice.
const std::map<std::string, eng::ClipRef>& clips() {
    static const auto all = [] {
        std::map<std::string, eng::ClipRef> m;
        for (auto& c : soundClips())
            m[c->name] = c;
        return m;
    }();
    return all;
}

const eng::AudioClip& clip(std::string_view name) {
    auto it = clips().find(std::string(name));
    // An unknown name throws with the name in the message, and GoogleTest reports that as a
    // failure of the running test, so callers need no null check.
    if (it == clips().end()) throw std::runtime_error("no clip " + std::string(name));
    return *it->second;
}

// The loudness of a stretch given in seconds, as the root of the mean squared sample. At 1000
// samples a second, 0.05 to 0.2 would cover samples 50 to 199.
double rms(const eng::AudioClip& c, double from, double to) {
    // The end is cut to the clip's length but the start is not checked. It must not be negative,
    // so a caller that passes length() - 0.1 needs a clip of at least 0.1 s.
    const auto a = std::size_t(from * c.sampleRate),
               b = std::min(c.samples().size(), std::size_t(to * c.sampleRate));
    double sum = 0;
    for (std::size_t i = a; i < b; ++i)
        sum += double(c.samples()[i]) * c.samples()[i];
    // An empty stretch counts as silence, which also avoids dividing by zero.
    return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

// Zero crossings a second over a stretch: a rough measure of how high it sounds.
double crossingRate(const eng::AudioClip& c, double from, double to) {
    // Same conversion from seconds to samples as in rms. The count is divided by the time asked
    // for, not the time left after the cut, so the stretch should lie inside the clip.
    const auto a = std::size_t(from * c.sampleRate),
               b = std::min(c.samples().size(), std::size_t(to * c.sampleRate));
    int n = 0;
    // Each sample is compared with the one before it, hence the start at a + 1. Zero counts as
    // positive, and a steady 100 Hz tone gives about 200 crossings a second.
    for (std::size_t i = a + 1; i < b; ++i)
        n += (c.samples()[i - 1] < 0) != (c.samples()[i] < 0);
    return double(n) / (to - from);
}

} // namespace

TEST(Sounds, EveryClipIsThereAndClean) {
    const std::string_view names[] = {sound::pistolShot,    sound::rifleShot,
                                      sound::shotgunShot,   sound::sniperShot,
                                      sound::reload,        sound::footstep,
                                      sound::hit,           sound::explosion,
                                      sound::click,         sound::select,
                                      sound::panelOpen,     sound::panelClose,
                                      sound::levelComplete, sound::levelFailed,
                                      sound::musicLoop,     sound::deathCry,
                                      sound::bulletWhoosh,  sound::cellHum,
                                      sound::cellReady,     sound::harbourAmbient,
                                      sound::desertAmbient, sound::mountainAmbient,
                                      sound::hitMarker,     sound::headShotMarker,
                                      sound::killMarker,    sound::hurt,
                                      sound::heartbeat,     sound::plantAmbient,
                                      sound::jungleAmbient, sound::airfieldAmbient,
                                      sound::cityAmbient};
    // The 31 names are looked up one by one below; an equal count also shows that no clip exists
    // outside this list.
    EXPECT_EQ(clips().size(), std::size(names));
    for (auto name : names) {
        const auto& c = clip(name);
        EXPECT_EQ(c.sampleRate, kSoundSampleRate) << name;
        ASSERT_GT(c.length(), 0.04) << name;
        float peak = 0;
        for (float s : c.samples()) {
            // This has to come before the peak: std::max(peak, NaN) keeps the old peak, so a NaN
            // would otherwise pass unseen.
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.f) << name;
        EXPECT_GT(peak, 0.3f) << name << " is nearly silent";
        // The clips fall into three groups by how they end. Ambient loops must meet their own
        // start, one-shot sounds must end near zero, and the music and the cell hum are left to
        // LoopsJoinWithoutASeam.
        const bool ambient = name == sound::harbourAmbient || name == sound::desertAmbient ||
                             name == sound::mountainAmbient || name == sound::plantAmbient ||
                             name == sound::jungleAmbient || name == sound::airfieldAmbient ||
                             name == sound::cityAmbient;
        if (ambient) { // an ambient loop runs from its last sample straight into its first
            EXPECT_LT(std::abs(c.samples().back() - c.samples().front()), 0.05f)
                << name << " clicks where it loops";
        } else if (name != sound::musicLoop && name != sound::cellHum) { // loops join their start
            EXPECT_LT(std::abs(c.samples().back()), 0.01f) << name << " ends on a click";
        }
    }
}

TEST(Sounds, TheSameBuildMakesTheSameSamples) {
    // A second call must give clips of its own, not yet made, even though those in clips() may
    // have been sampled by an earlier test. All are checked for readiness before any samples are
    // read, then compared value for value.
    auto again = soundClips();
    for (auto& c : again)
        EXPECT_FALSE(c->ready()) << c->name << ": made before anything asked for it";
    for (auto& c : again)
        EXPECT_EQ(c->samples(), clip(c->name).samples()) << c->name;
}

TEST(Sounds, GunshotsHitAtOnceAndHeavierGunsRingLonger) {
    for (auto name : {sound::pistolShot, sound::rifleShot, sound::shotgunShot, sound::sniperShot}) {
        const auto& c = clip(name);
        // The first 30 ms must be more than four times as loud as the last 0.1 s.
        EXPECT_GT(rms(c, 0, 0.03), 4 * rms(c, c.length() - 0.1, c.length()))
            << name << ": a bang, then a tail";
    }
    // Length orders pistol, rifle, sniper rifle and, below, the explosion. The shotgun is judged
    // by its loudness between 0.05 and 0.2 s instead.
    EXPECT_LT(clip(sound::pistolShot).length(), clip(sound::rifleShot).length());
    EXPECT_LT(clip(sound::rifleShot).length(), clip(sound::sniperShot).length());
    EXPECT_GT(rms(clip(sound::shotgunShot), 0.05, 0.2), rms(clip(sound::pistolShot), 0.05, 0.2))
        << "a shotgun blast carries on longer than a pistol's";
    EXPECT_GT(clip(sound::explosion).length(), clip(sound::sniperShot).length());
}

TEST(Sounds, PanelSweepsRiseToOpenAndFallToClose) {
    const auto& open = clip(sound::panelOpen);
    const auto& close = clip(sound::panelClose);
    // Both windows are 0.08 s wide, one early and one late. If the early one had 400 crossings a
    // second, the late one would need more than 600; the closing sweep is held to the same ratio
    // the other way round.
    EXPECT_GT(crossingRate(open, 0.18, 0.26), 1.5 * crossingRate(open, 0.02, 0.1));
    EXPECT_GT(crossingRate(close, 0.02, 0.1), 1.5 * crossingRate(close, 0.16, 0.24));
}

TEST(Sounds, LoopsJoinWithoutASeam) {
    struct Case {
        std::string_view name;
        double minLength;
    };
    for (const Case& c : {Case{sound::musicLoop, 4.0}, Case{sound::cellHum, 1.5}}) {
        const auto& m = clip(c.name);
        EXPECT_GT(m.length(), c.minLength) << c.name;
        // The jump from the last sample to the first is no bigger than an ordinary step.
        float biggestStep = 0;
        // The largest step between neighbouring samples is the yardstick for the seam, so a loop
        // is measured against its own movement and not a fixed limit.
        for (std::size_t i = 1; i < m.samples().size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(m.samples()[i] - m.samples()[i - 1]));
        EXPECT_LE(std::abs(m.samples().front() - m.samples().back()), biggestStep) << c.name;
        // A silent loop would pass the seam check with a jump of 0 against a step of 0, so the
        // loudness is checked too.
        EXPECT_GT(rms(m, 0, m.length()), 0.05) << c.name;
    }
}

TEST(Sounds, EffectsAreNumberedAsTheAudioManagerPlaysThem) {
    eng::Audio audio;
    addSounds(audio);
    auto list = soundEffectList(audio);
    // The checks below index up to 5, so the list needs at least six entries, none of them null.
    // The positions matter: an entry slipped in earlier in the list would shift the panel and
    // level sounds.
    ASSERT_GE(list.size(), 6u);
    for (auto& c : list)
        ASSERT_TRUE(c);
    EXPECT_EQ(list[2]->name, sound::panelOpen);
    EXPECT_EQ(list[3]->name, sound::panelClose);
    EXPECT_EQ(list[4]->name, sound::levelComplete);
    EXPECT_EQ(list[5]->name, sound::levelFailed);
}
