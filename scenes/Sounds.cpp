// Sound synthesis. Each clip is built from a few classic ingredients: noise bursts shaped by
// envelopes, resonant filters swept over time, pitch-falling sine "thumps", damped metallic
// rings, and simple tonal voices for the jingles and the music bed. A private xorshift
// generator keeps the noise deterministic without touching the world's seeded generator.
#include "Sounds.h"

#include "flow/GameAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace scenes {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = float(kSoundSampleRate);

class Noise {
public:
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return float(s_) / 2147483647.5f - 1.f;
    }
    float uniform() { return 0.5f * (next() + 1.f); }

private:
    std::uint32_t s_;
};

// One-pole low-pass; the high-pass is the input minus it.
struct OnePole {
    float a = 1, y = 0;
    void cutoff(float hz) { a = 1.f - std::exp(-2.f * kPi * hz / kRate); }
    float low(float x) { return y += a * (x - y); }
    float high(float x) { return x - low(x); }
};

// State-variable filter: low, band and high outputs from one cutoff and resonance.
struct Svf {
    float lowOut = 0, bandOut = 0, highOut = 0;
    float f = 0.1f, damp = 1.f;
    void set(float hz, float resonance) {
        hz = std::clamp(hz, 20.f, kRate / 6.5f); // the simple form is stable below ~rate/6
        f = 2.f * std::sin(kPi * hz / kRate);
        damp = 1.f / std::max(resonance, 0.5f);
    }
    void step(float x) {
        lowOut += f * bandOut;
        highOut = x - lowOut - damp * bandOut;
        bandOut += f * highOut;
    }
};

float decay(float t, float tau) {
    return t < 0 ? 0.f : std::exp(-t / tau);
}

// Rises linearly over `attack`, then decays exponentially.
float envelope(float t, float attack, float tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Exponential glide from a to b with time constant tau.
float glide(float t, float a, float b, float tau) {
    return b + (a - b) * std::exp(-t / tau);
}

std::size_t frameCount(float seconds) {
    return std::size_t(seconds * kRate);
}

std::vector<float> silence(float seconds) {
    return std::vector<float>(frameCount(seconds), 0.f);
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s)
        m = std::max(m, std::abs(v));
    if (m <= 0) return;
    const float k = peak / m;
    for (float& v : s)
        v *= k;
}

// Short fades so a one-shot never starts or stops on a click.
void fadeEdges(std::vector<float>& s, float inSeconds, float outSeconds) {
    const std::size_t in = std::min(s.size(), std::size_t(inSeconds * kRate));
    const std::size_t out = std::min(s.size(), std::size_t(outSeconds * kRate));
    for (std::size_t i = 0; i < in; ++i)
        s[i] *= float(i) / float(in);
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= float(i) / float(out);
}

// ------------------------------------------------------------------ weapons

struct ShotShape {
    float crackTau, crackLevel;                 // supersonic crack: high-passed noise
    float bodyTau, bodyFrom, bodyTo, bodyLevel; // muzzle blast: low-passed noise, closing filter
    float thumpFrom, thumpTo, thumpTau, thumpLevel; // chest thump: falling sine
    float tailTau, tailHz, tailLevel;               // reverberant tail
    float drive;                                    // soft saturation
    std::vector<std::pair<float, float>> echoes;    // delay seconds, gain
    std::uint32_t seed;
};

std::vector<float> gunshot(float seconds, const ShotShape& p) {
    auto out = silence(seconds);
    Noise noise(p.seed);
    OnePole crackFilter;
    crackFilter.cutoff(2500);
    Svf body;
    OnePole tailFilter;
    tailFilter.cutoff(p.tailHz);
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        const float w = noise.next();
        const float crack = crackFilter.high(w) * decay(t, p.crackTau) * p.crackLevel;
        body.set(glide(t, p.bodyFrom, p.bodyTo, p.bodyTau * 0.8f), 0.9f);
        body.step(w);
        const float blast = body.lowOut * envelope(t, 0.0008f, p.bodyTau) * p.bodyLevel;
        phase += 2.f * kPi * glide(t, p.thumpFrom, p.thumpTo, 0.03f) / kRate;
        const float thump = std::sin(phase) * envelope(t, 0.001f, p.thumpTau) * p.thumpLevel;
        const float tail = tailFilter.low(w) * envelope(t, 0.012f, p.tailTau) * p.tailLevel;
        out[i] = std::tanh(p.drive * (crack + blast + thump + tail));
    }
    // Echoes off buildings: darker, later copies of the shot.
    if (!p.echoes.empty()) {
        const auto dry = out;
        for (auto [delay, gain] : p.echoes) {
            OnePole dark;
            dark.cutoff(1800);
            const std::size_t d = std::size_t(delay * kRate);
            for (std::size_t i = d; i < out.size(); ++i)
                out[i] += dark.low(dry[i - d]) * gain;
        }
    }
    normalise(out, 0.95f);
    fadeEdges(out, 0.0002f, 0.02f);
    return out;
}

std::vector<float> pistolShot(float seconds) {
    return gunshot(seconds, {0.004f,
                             0.6f,
                             0.045f,
                             7000,
                             700,
                             1.6f,
                             180,
                             70,
                             0.035f,
                             0.7f,
                             0.14f,
                             900,
                             1.2f,
                             1.6f,
                             {{0.11f, 0.18f}},
                             11u});
}
std::vector<float> rifleShot(float seconds) {
    return gunshot(seconds, {0.006f,
                             1.0f,
                             0.06f,
                             8500,
                             900,
                             1.7f,
                             140,
                             55,
                             0.05f,
                             0.8f,
                             0.22f,
                             800,
                             1.4f,
                             1.8f,
                             {{0.14f, 0.22f}, {0.29f, 0.1f}},
                             23u});
}
std::vector<float> shotgunShot(float seconds) {
    return gunshot(seconds, {0.005f,
                             0.5f,
                             0.11f,
                             4500,
                             350,
                             2.2f,
                             95,
                             40,
                             0.09f,
                             1.1f,
                             0.3f,
                             600,
                             1.6f,
                             2.2f,
                             {{0.16f, 0.25f}, {0.34f, 0.12f}},
                             37u});
}
std::vector<float> sniperShot(float seconds) {
    return gunshot(seconds, {0.009f,
                             1.4f,
                             0.08f,
                             9500,
                             600,
                             1.8f,
                             75,
                             32,
                             0.12f,
                             1.2f,
                             0.45f,
                             500,
                             1.5f,
                             2.0f,
                             {{0.19f, 0.35f}, {0.42f, 0.2f}, {0.71f, 0.1f}},
                             41u});
}

// A metallic click: a tick of noise and two damped rings, optionally with a low knock.
void addClick(std::vector<float>& b, float at, float level, float ring1, float ring2, float tau,
              float knockHz, Noise& noise) {
    const std::size_t start = std::size_t(at * kRate);
    const std::size_t len = std::size_t(0.09f * kRate);
    OnePole hp;
    hp.cutoff(3000);
    for (std::size_t j = 0; j < len && start + j < b.size(); ++j) {
        const float t = float(j) / kRate;
        const float tick = hp.high(noise.next()) * decay(t, 0.0025f);
        const float ring = 0.6f * std::sin(2 * kPi * ring1 * t) * decay(t, tau) +
                           0.4f * std::sin(2 * kPi * ring2 * t) * decay(t, tau * 0.6f);
        const float knock = knockHz > 0 ? std::sin(2 * kPi * knockHz * t) * decay(t, 0.02f) : 0.f;
        b[start + j] += level * (0.7f * tick + 0.45f * ring + 0.8f * knock);
    }
}

// A sliding scrape of metal on metal between two times.
void addScrape(std::vector<float>& b, float from, float to, float level, float hz, Noise& noise) {
    Svf band;
    band.set(hz, 3.f);
    const std::size_t s = std::size_t(from * kRate),
                      e = std::min(b.size(), std::size_t(to * kRate));
    for (std::size_t i = s; i < e; ++i) {
        const float u = float(i - s) / float(e - s);
        band.step(noise.next());
        b[i] += level * band.bandOut * std::sin(kPi * u);
    }
}

std::vector<float> reloadSound(float seconds) {
    auto b = silence(seconds);
    Noise noise(53u);
    addClick(b, 0.04f, 0.8f, 2300, 3700, 0.012f, 0, noise);   // magazine catch
    addScrape(b, 0.08f, 0.26f, 0.35f, 2600, noise);           // magazine slides out
    addScrape(b, 0.34f, 0.46f, 0.3f, 2200, noise);            // and the new one in
    addClick(b, 0.47f, 1.0f, 1800, 2900, 0.018f, 220, noise); // seated
    addScrape(b, 0.68f, 0.78f, 0.3f, 3200, noise);            // slide pulled back
    addClick(b, 0.78f, 0.7f, 3100, 4800, 0.01f, 0, noise);
    addClick(b, 0.88f, 1.0f, 2600, 4200, 0.015f, 160, noise); // slide slams home
    normalise(b, 0.85f);
    fadeEdges(b, 0.001f, 0.03f);
    return b;
}

// ------------------------------------------------------------------ bodies and blasts

std::vector<float> footstep(float seconds) {
    auto b = silence(seconds);
    Noise noise(67u);
    // Heel then toe: each a soft low thud with a gravelly crunch of grains.
    for (auto [at, level] : {std::pair{0.f, 1.f}, std::pair{0.05f, 0.6f}}) {
        Svf crunch;
        crunch.set(1700, 1.4f);
        float phase = 0;
        float grain = 0;
        const std::size_t s = std::size_t(at * kRate);
        for (std::size_t j = 0; s + j < b.size(); ++j) {
            const float t = float(j) / kRate;
            phase += 2 * kPi * glide(t, 110, 55, 0.02f) / kRate;
            const float thud = std::sin(phase) * envelope(t, 0.002f, 0.025f);
            if (noise.uniform() < 0.004f) grain = 1.f; // grit under the sole
            grain *= 0.995f;
            crunch.step(noise.next() * (0.35f + grain));
            const float grit = crunch.bandOut * envelope(t, 0.003f, 0.05f);
            b[s + j] += level * (0.9f * thud + 1.3f * grit);
        }
    }
    normalise(b, 0.7f);
    fadeEdges(b, 0.0005f, 0.03f);
    return b;
}

std::vector<float> hitSound(float seconds) {
    auto b = silence(seconds);
    Noise noise(71u);
    Svf band;
    band.set(900, 1.6f);
    OnePole hp;
    hp.cutoff(4000);
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float w = noise.next();
        phase += 2 * kPi * glide(t, 170, 70, 0.025f) / kRate;
        const float thump = std::sin(phase) * envelope(t, 0.001f, 0.03f);
        band.step(w);
        const float flesh = band.bandOut * envelope(t, 0.001f, 0.025f);
        const float smack = hp.high(w) * decay(t, 0.003f);
        b[i] = std::tanh(2.5f * (thump + 1.4f * flesh + 0.6f * smack));
    }
    normalise(b, 0.9f);
    fadeEdges(b, 0.0002f, 0.03f);
    return b;
}

std::vector<float> explosion(float seconds) {
    auto b = silence(seconds);
    Noise noise(83u);
    Svf blast;
    OnePole rumble;
    rumble.cutoff(180);
    OnePole crackleHp;
    crackleHp.cutoff(2000);
    float phase = 0;
    float debris = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float w = noise.next();
        blast.set(glide(t, 4200, 110, 0.35f), 0.8f);
        blast.step(w);
        const float roar = blast.lowOut * envelope(t, 0.004f, 0.7f);
        phase += 2 * kPi * glide(t, 62, 27, 0.25f) / kRate;
        const float boom = std::sin(phase) * envelope(t, 0.006f, 0.5f);
        const float low = rumble.low(w) * envelope(t, 0.05f, 1.2f);
        // Debris: sparse ticks, thinning out as the blast settles.
        if (noise.uniform() < 0.0025f * decay(t, 0.8f)) debris = noise.next();
        debris *= 0.97f;
        const float crackle = crackleHp.high(debris);
        b[i] = std::tanh(2.f * (1.6f * roar + 1.1f * boom + 3.f * low + 0.5f * crackle));
    }
    normalise(b, 0.95f);
    fadeEdges(b, 0.0005f, 0.25f);
    return b;
}

// ------------------------------------------------------------------ interface

std::vector<float> clickSound(float seconds) {
    auto b = silence(seconds);
    Noise noise(97u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        b[i] = std::sin(2 * kPi * 2000 * t) * decay(t, 0.006f) +
               0.4f * std::sin(2 * kPi * 3300 * t) * decay(t, 0.003f) +
               0.3f * noise.next() * decay(t, 0.001f);
    }
    normalise(b, 0.6f);
    fadeEdges(b, 0.0002f, 0.01f);
    return b;
}

// A soft square-ish voice (odd harmonics).
float softSquare(float phase) {
    return std::sin(phase) + std::sin(3 * phase) / 3.f + std::sin(5 * phase) / 8.f;
}

std::vector<float> selectSound(float seconds) {
    auto b = silence(seconds);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const bool second = t >= 0.05f;
        const float hz = second ? 1760.f : 1320.f;
        const float local = second ? t - 0.05f : t;
        b[i] = softSquare(2 * kPi * hz * t) * envelope(local, 0.002f, second ? 0.03f : 0.015f);
    }
    normalise(b, 0.5f);
    fadeEdges(b, 0.0005f, 0.01f);
    return b;
}

// A resonant whoosh whose centre glides from one pitch to another, with a faint tone riding it.
std::vector<float> sweep(float fromHz, float toHz, float seconds, std::uint32_t seed) {
    auto b = silence(seconds);
    Noise noise(seed);
    Svf band;
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float u = float(i) / float(b.size());
        const float hz = fromHz * std::pow(toHz / fromHz, u);
        band.set(hz, 4.f);
        band.step(noise.next());
        phase += 2 * kPi * hz * 0.5f / kRate;
        const float shape = std::sin(kPi * std::min(1.f, u * 1.25f)); // quick in, softer out
        b[i] = (band.bandOut + 0.25f * std::sin(phase)) * shape;
    }
    normalise(b, 0.55f);
    fadeEdges(b, 0.001f, 0.01f);
    return b;
}

float noteHz(int midi) {
    return 440.f * std::pow(2.f, float(midi - 69) / 12.f);
}

// A bell-like voice: a few harmonics with their own decays.
void addBell(std::vector<float>& b, float at, float hz, float tau, float level, float vibrato = 0) {
    const std::size_t s = std::size_t(at * kRate);
    float phase = 0;
    for (std::size_t j = 0; s + j < b.size(); ++j) {
        const float t = float(j) / kRate;
        const float f = hz * (1.f + vibrato * std::sin(2 * kPi * 5.5f * t) * std::min(1.f, t * 2));
        phase += 2 * kPi * f / kRate;
        const float v = std::sin(phase) * envelope(t, 0.005f, tau) +
                        0.5f * std::sin(2 * phase) * envelope(t, 0.004f, tau * 0.6f) +
                        0.25f * std::sin(3 * phase) * envelope(t, 0.003f, tau * 0.4f);
        b[s + j] += level * v;
    }
}

std::vector<float> levelComplete(float seconds) {
    auto b = silence(seconds);
    const int arpeggio[] = {72, 76, 79, 84}; // C major, rising to the octave
    for (int i = 0; i < 4; ++i)
        addBell(b, 0.12f * float(i), noteHz(arpeggio[i]), i == 3 ? 0.6f : 0.22f,
                i == 3 ? 1.f : 0.8f, i == 3 ? 0.004f : 0.f);
    // A warm chord underneath the final note.
    for (int n : {60, 64, 67}) {
        const std::size_t s = std::size_t(0.36f * kRate);
        for (std::size_t j = 0; s + j < b.size(); ++j) {
            const float t = float(j) / kRate;
            const float tri = std::asin(std::sin(2 * kPi * noteHz(n) * t)) * (2.f / kPi);
            b[s + j] += 0.22f * tri * envelope(t, 0.04f, 0.7f);
        }
    }
    normalise(b, 0.8f);
    fadeEdges(b, 0.001f, 0.15f);
    return b;
}

std::vector<float> levelFailed(float seconds) {
    auto b = silence(seconds);
    // Four falling steps, the last one held and sagging: a saw voice through a "wah" filter.
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float at = 0.34f * float(i);
        const float len = last ? 1.0f : 0.32f;
        Svf wah;
        float phase = 0;
        const std::size_t s = std::size_t(at * kRate);
        const std::size_t n = std::size_t(len * kRate);
        for (std::size_t j = 0; j < n && s + j < b.size(); ++j) {
            const float t = float(j) / kRate;
            const float u = t / len;
            float hz = noteHz(notes[i]);
            if (last)
                hz *= std::pow(2.f, -1.5f * u * u / 12.f) *
                      (1.f + 0.006f * std::sin(2 * kPi * 5 * t));
            phase += hz / kRate;
            phase -= std::floor(phase);
            const float saw = 2.f * phase - 1.f;
            wah.set(400.f + 1500.f * std::sin(kPi * std::min(1.f, u * (last ? 1.4f : 1.f))), 2.5f);
            wah.step(saw);
            const float env =
                std::min(1.f, t / 0.02f) * std::min(1.f, (len - t) / (last ? 0.4f : 0.05f));
            b[s + j] += wah.lowOut * env;
        }
    }
    normalise(b, 0.75f);
    fadeEdges(b, 0.001f, 0.05f);
    return b;
}

// ------------------------------------------------------------------ music

// A four-bar loop (Am F C G) at 100 beats a minute: a filtered pad, a bass line, kick,
// snare and hats. Percussion tails wrap around the end so the loop joins without a seam.
// Four bars of four beats at 100 beats a minute.
constexpr float kBeat = 0.6f;
constexpr float kBar = 4 * kBeat;
constexpr float kMusicSeconds = 4 * kBar;

std::vector<float> musicLoop(float seconds) {
    constexpr float beat = kBeat;
    constexpr float bar = kBar;
    auto b = silence(seconds);
    const std::size_t n = b.size();
    Noise noise(101u);
    auto mixWrapped = [&](float at, float seconds, auto&& voice) {
        const std::size_t s = std::size_t(at * kRate);
        const std::size_t len = std::size_t(seconds * kRate);
        for (std::size_t j = 0; j < len; ++j)
            b[(s + j) % n] += voice(float(j) / kRate);
    };
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
    const int roots[4] = {45, 41, 48, 43};

    // Pad: two slightly detuned saws per chord tone, gently low-passed, each bar faded at its
    // edges so chord changes (and the wrap from G back to Am) are smooth.
    OnePole padFilter;
    padFilter.cutoff(1100);
    float phases[3][2] = {};
    for (std::size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        const int chord = std::min(3, int(t / bar));
        const float inBar = t - float(chord) * bar;
        const float edge = std::min({1.f, inBar / 0.03f, (bar - inBar) / 0.03f});
        float v = 0;
        for (int k = 0; k < 3; ++k)
            for (int d = 0; d < 2; ++d) {
                float& p = phases[k][d];
                p += noteHz(chords[chord][k]) * (d ? 1.0015f : 0.9985f) / kRate;
                p -= std::floor(p);
                v += 2.f * p - 1.f;
            }
        b[i] += 0.05f * padFilter.low(v) * edge;
    }
    for (int barIndex = 0; barIndex < 4; ++barIndex) {
        const float t0 = float(barIndex) * bar;
        // Bass: root on 1, the and-of-2 and 3.
        for (float at : {0.f, 1.5f, 2.f, 3.5f}) {
            const float hz = noteHz(roots[barIndex]);
            mixWrapped(t0 + at * beat, 0.5f, [hz](float t) {
                const float ph = 2 * kPi * hz * t;
                return 0.3f * (std::sin(ph) + 0.35f * std::sin(2 * ph)) *
                       envelope(t, 0.004f, 0.18f);
            });
        }
        // Kick on 1 and 3.
        for (float at : {0.f, 2.f}) {
            mixWrapped(t0 + at * beat, 0.4f, [](float t) {
                const float ph =
                    2 * kPi * (45.f * t + (120.f - 45.f) * 0.03f * (1 - std::exp(-t / 0.03f)));
                return 0.55f * std::sin(ph) * envelope(t, 0.002f, 0.12f);
            });
        }
        // Snare on 2 and 4.
        for (float at : {1.f, 3.f}) {
            auto snare = std::make_shared<Svf>();
            snare->set(1800, 1.2f);
            mixWrapped(t0 + at * beat, 0.3f, [snare, &noise](float t) {
                snare->step(noise.next());
                return 0.35f * snare->bandOut * envelope(t, 0.001f, 0.07f) +
                       0.18f * std::sin(2 * kPi * 190 * t) * envelope(t, 0.001f, 0.04f);
            });
        }
        // Hats on every eighth, the off-beats a little louder.
        for (int e = 0; e < 8; ++e) {
            auto hp = std::make_shared<OnePole>();
            hp->cutoff(7000);
            const float level = e % 2 ? 0.12f : 0.07f;
            mixWrapped(t0 + float(e) * beat * 0.5f, 0.08f, [hp, &noise, level](float t) {
                return level * hp->high(noise.next()) * envelope(t, 0.0005f, 0.018f);
            });
        }
    }
    normalise(b, 0.7f);
    return b;
}

// The last target's cry: a short voiced grunt (a falling pulse tone through a vowel-like band)
// over a breath of noise, then the body's thud as it meets the ground.
std::vector<float> deathCry(float seconds) {
    auto b = silence(seconds);
    Noise noise(97u);
    Svf vowel;
    vowel.set(620, 3.f);
    Svf breathBand;
    breathBand.set(1400, 1.2f);
    OnePole thudLp;
    thudLp.cutoff(240);
    float phase = 0, thudPhase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float w = noise.next();
        phase += 2 * kPi * glide(t, 150, 85, 0.3f) / kRate;
        const float pulse = std::tanh(4.f * std::sin(phase)); // buzzy, like a voice
        vowel.step(pulse);
        const float voice = (vowel.bandOut + 0.25f * pulse) * envelope(t, 0.03f, 0.22f);
        breathBand.step(w);
        const float breath = breathBand.bandOut * envelope(t, 0.02f, 0.3f);
        const float tt = t - 0.62f;
        thudPhase += tt > 0 ? 2 * kPi * glide(tt, 90, 40, 0.06f) / kRate : 0.f;
        const float thud =
            tt > 0 ? (std::sin(thudPhase) + 0.8f * thudLp.low(w)) * envelope(tt, 0.002f, 0.09f)
                   : 0.f;
        b[i] = std::tanh(1.8f * (voice + 0.35f * breath + 1.2f * thud));
    }
    normalise(b, 0.85f);
    fadeEdges(b, 0.002f, 0.08f);
    return b;
}

// The slow bullet: a deep rushing swell that builds for two seconds, then the sharp rush of
// the speed-up as the band opens and the level drops away.
std::vector<float> bulletWhoosh(float seconds) {
    auto b = silence(seconds);
    Noise noise(101u);
    Svf rush;
    OnePole rumble;
    rumble.cutoff(90);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float w = noise.next();
        const float open = t < 1.9f ? 250.f + 350.f * t / 1.9f : glide(t - 1.9f, 600, 3200, 0.08f);
        rush.set(open, 1.8f);
        rush.step(w);
        const float swell = t < 1.9f ? 0.25f + 0.75f * t / 1.9f : decay(t - 1.9f, 0.18f);
        b[i] = std::tanh(1.5f * (rush.bandOut * swell + 2.5f * rumble.low(w) * swell));
    }
    normalise(b, 0.6f);
    fadeEdges(b, 0.05f, 0.1f);
    return b;
}

// The charging cell: a low electric hum that swells twice a second. Every partial fits a whole
// number of cycles into the two seconds, so the loop has no seam.
std::vector<float> cellHum(float seconds) {
    auto b = silence(seconds);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float pulse = 0.75f + 0.25f * std::sin(2 * kPi * 2.f * t);
        b[i] =
            pulse * (0.6f * std::sin(2 * kPi * 110.f * t) + 0.3f * std::sin(2 * kPi * 220.f * t) +
                     0.12f * softSquare(2 * kPi * 330.f * t));
    }
    normalise(b, 0.35f);
    return b;
}

// The cell is charged: three rising bell tones.
std::vector<float> cellReady(float seconds) {
    auto b = silence(seconds);
    const int notes[3] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) {
        const float at = 0.12f * float(k), hz = noteHz(notes[k]);
        for (std::size_t i = std::size_t(at * kRate); i < b.size(); ++i) {
            const float t = float(i) / kRate - at;
            b[i] += std::sin(2 * kPi * hz * t) * std::exp(-t * 5.f) * 0.4f;
        }
    }
    normalise(b, 0.6f);
    fadeEdges(b, 0.001f, 0.05f);
    return b;
}

// ------------------------------------------------------------------ ambient loops

// Makes a loop join without a seam: the last `overlap` seconds are faded into the start and
// cut off, so the end runs straight into the beginning.
std::vector<float> joinLoop(std::vector<float> b, float overlap) {
    const std::size_t n = std::min(b.size() / 2, frameCount(overlap));
    const std::size_t keep = b.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = float(i) / float(n);
        b[i] = b[i] * t + b[keep + i] * (1 - t);
    }
    b.resize(keep);
    return b;
}

// Wind: noise through a band-pass whose centre and level drift in slow gusts.
void addWind(std::vector<float>& b, float level, float lowHz, float highHz, std::uint32_t seed) {
    Noise noise(seed);
    Svf f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float gust = 0.5f + 0.3f * std::sin(2 * kPi * 0.11f * t) +
                           0.2f * std::sin(2 * kPi * 0.23f * t + 1.3f);
        f.set(lowHz + (highHz - lowHz) * gust, 2.5f);
        f.step(noise.next());
        b[i] += level * (0.4f + 0.6f * gust) * f.bandOut;
    }
}

// The harbour at dusk: waves lapping at the quay (low noise swelling every few seconds) and
// gulls calling now and then (falling, warbling glides).
std::vector<float> harbourAmbient(float seconds) {
    auto b = silence(seconds + 1.f);
    Noise noise(201u);
    OnePole lp;
    lp.cutoff(420.f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float swell = std::pow(0.5f + 0.5f * std::sin(2 * kPi * t / 3.7f), 2.f);
        b[i] = 0.8f * swell * lp.low(noise.next());
    }
    const float calls[] = {0.8f, 1.25f, 4.6f, 6.9f, 7.3f};
    for (float at : calls) {
        float phase = 0;
        for (std::size_t i = std::size_t(at * kRate); i < b.size(); ++i) {
            const float t = float(i) / kRate - at;
            if (t > 0.42f) break;
            const float hz = 1900.f - 900.f * t / 0.42f + 120.f * std::sin(2 * kPi * 22.f * t);
            phase += 2 * kPi * hz / kRate;
            b[i] += 0.16f * envelope(t, 0.03f, 0.14f) * softSquare(phase);
        }
    }
    normalise(b, 0.45f);
    return joinLoop(std::move(b), 1.f);
}

// The desert at noon: dry wind with a whistling edge.
std::vector<float> desertAmbient(float seconds) {
    auto b = silence(seconds + 1.f);
    addWind(b, 1.f, 300.f, 1400.f, 211u);
    addWind(b, 0.25f, 2200.f, 3600.f, 212u);
    normalise(b, 0.4f);
    return joinLoop(std::move(b), 1.f);
}

// The mountain base: a low wind and machinery far off, a generator's hum and a slow clank.
std::vector<float> mountainAmbient(float seconds) {
    auto b = silence(seconds + 1.f);
    addWind(b, 1.f, 180.f, 700.f, 221u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        b[i] += 0.05f * (std::sin(2 * kPi * 50.f * t) + 0.5f * std::sin(2 * kPi * 100.f * t)) *
                (0.8f + 0.2f * std::sin(2 * kPi * 0.5f * t));
    }
    Noise clank(231u);
    for (float at = 0.6f; at < seconds; at += 1.8f)
        addClick(b, at, 0.12f, 140.f, 310.f, 0.09f, 60.f, clank);
    normalise(b, 0.4f);
    return joinLoop(std::move(b), 1.f);
}

// A loop may start anywhere along itself: this one is turned to start where the wave is near
// zero and flattest, so the point where it comes round is as quiet as any other.
std::vector<float> startAtQuietPoint(std::vector<float> b) {
    if (b.size() < 2) return b;
    std::size_t best = 1;
    float bestScore = 1e9f;
    for (std::size_t i = 1; i < b.size(); ++i) {
        const float score = std::abs(b[i] - b[i - 1]) + std::abs(b[i]);
        if (score < bestScore) bestScore = score, best = i;
    }
    std::rotate(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(best), b.end());
    return b;
}

// Rain: broadband noise with its lowest and highest parts taken off, and drops ticking on
// near surfaces now and then.
void addRain(std::vector<float>& b, float level, std::uint32_t seed) {
    Noise noise(seed);
    OnePole lo, hi;
    lo.cutoff(500.f);
    hi.cutoff(3200.f);
    Noise drops(seed + 1);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float n = hi.low(lo.high(noise.next()));
        b[i] += level * n;
    }
    for (float at = 0.05f; at < float(b.size()) / kRate - 0.1f;
         at += 0.05f + 0.25f * drops.uniform()) {
        const std::size_t s = std::size_t(at * kRate);
        const float hz = 1600.f + 1600.f * drops.uniform();
        const float gain = level * (0.3f + 0.5f * drops.uniform());
        for (std::size_t j = 0; j < std::size_t(0.02f * kRate) && s + j < b.size(); ++j) {
            const float t = float(j) / kRate;
            b[s + j] += gain * std::sin(2 * kPi * hz * t) * std::exp(-t * 260.f);
        }
    }
}

// The plant at night: a deep electrical hum with its harmonics beating slowly, the rumble of
// machinery inside the halls, and steam hissing from the vents now and then.
std::vector<float> plantAmbient(float seconds) {
    auto b = silence(seconds + 1.f);
    Noise noise(241u);
    OnePole rumble;
    rumble.cutoff(90.f);
    OnePole hissHp;
    hissHp.cutoff(2500.f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float hum = std::sin(2 * kPi * 50.f * t) + 0.6f * std::sin(2 * kPi * 100.3f * t) +
                          0.3f * std::sin(2 * kPi * 150.f * t) +
                          0.15f * std::sin(2 * kPi * 200.6f * t);
        b[i] = 0.14f * hum * (0.85f + 0.15f * std::sin(2 * kPi * 0.3f * t));
        b[i] += 0.9f * rumble.low(noise.next());
        // Hiss: a vent blows for about a second every few seconds.
        const float cycle = std::fmod(t, 3.3f);
        const float blow = cycle < 1.2f ? std::sin(kPi * cycle / 1.2f) : 0.f;
        b[i] += 0.22f * blow * hissHp.high(noise.next());
    }
    Noise clank(251u);
    for (float at = 1.1f; at < seconds; at += 2.7f)
        addClick(b, at, 0.08f, 220.f, 530.f, 0.12f, 90.f, clank);
    normalise(b, 0.4f);
    return startAtQuietPoint(joinLoop(std::move(b), 1.f));
}

// The jungle in the rain: rain on leaves, cicadas swelling and fading in a high, buzzing
// chorus, and a frog now and then.
std::vector<float> jungleAmbient(float seconds) {
    auto b = silence(seconds + 1.f);
    addRain(b, 0.8f, 261u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float swell = std::pow(0.5f + 0.5f * std::sin(2 * kPi * t / 4.3f), 3.f);
        const float buzz = 0.5f + 0.5f * std::sin(2 * kPi * 47.f * t);
        b[i] += 0.09f * swell * buzz *
                (std::sin(2 * kPi * 4400.f * t) + 0.5f * std::sin(2 * kPi * 5150.f * t));
    }
    for (float at : {0.9f, 1.25f, 5.2f, 5.5f, 5.8f}) {
        for (std::size_t i = std::size_t(at * kRate); i < b.size(); ++i) {
            const float t = float(i) / kRate - at;
            if (t > 0.18f) break;
            const float pulse = 0.5f + 0.5f * std::sin(2 * kPi * 28.f * t);
            b[i] += 0.25f * envelope(t, 0.01f, 0.06f) * pulse * std::sin(2 * kPi * 180.f * t);
        }
    }
    normalise(b, 0.42f);
    return startAtQuietPoint(joinLoop(std::move(b), 1.f));
}

// The airfield: wind across open ground and an engine running up far off, its roar swelling
// and its turbine whine rising and falling.
std::vector<float> airfieldAmbient(float seconds) {
    auto b = silence(seconds + 1.f);
    addWind(b, 0.9f, 250.f, 900.f, 271u);
    Noise noise(281u);
    Svf roar;
    roar.set(380.f, 1.2f);
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float run = 0.5f + 0.5f * std::sin(2 * kPi * t / 9.f - 1.2f);
        roar.step(noise.next());
        b[i] += 0.55f * (0.3f + 0.7f * run) * roar.bandOut;
        phase += 2 * kPi * (2100.f + 700.f * run) / kRate;
        b[i] += 0.025f * run * std::sin(phase);
    }
    normalise(b, 0.4f);
    return startAtQuietPoint(joinLoop(std::move(b), 1.f));
}

// The city at night in the rain: rain on the street, the low rumble of traffic a few blocks
// off, and a siren far away.
std::vector<float> cityAmbient(float seconds) {
    auto b = silence(seconds + 1.f);
    addRain(b, 0.7f, 291u);
    Noise noise(301u);
    OnePole traffic;
    traffic.cutoff(160.f);
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float pass = 0.6f + 0.4f * std::sin(2 * kPi * t / 5.1f);
        b[i] += 1.4f * pass * traffic.low(noise.next());
        // The siren wails between two notes, faint and far.
        const float wail = 700.f + 250.f * std::sin(2 * kPi * 0.4f * t);
        phase += 2 * kPi * wail / kRate;
        const float far = std::max(0.f, std::sin(2 * kPi * t / 8.f));
        b[i] += 0.03f * far * std::sin(phase);
    }
    normalise(b, 0.4f);
    return startAtQuietPoint(joinLoop(std::move(b), 1.f));
}

// A short tick for a hit, pitched up for a head shot; a kill rings twice.
std::vector<float> markerTone(float seconds, float hz, int rings) {
    auto b = silence(seconds);
    for (int k = 0; k < rings; ++k) {
        const float at = 0.07f * float(k);
        for (std::size_t i = std::size_t(at * kRate); i < b.size(); ++i) {
            const float t = float(i) / kRate - at;
            b[i] += (std::sin(2 * kPi * hz * t) + 0.3f * std::sin(2 * kPi * 2.01f * hz * t)) *
                    std::exp(-t * 38.f);
        }
    }
    normalise(b, 0.5f);
    fadeEdges(b, 0.0005f, 0.01f);
    return b;
}

// A grunt: a low, falling voiced buzz with breath, not the sharp slap of a bullet hitting.
std::vector<float> hurtSound(float seconds) {
    auto b = silence(seconds);
    Noise noise(133u);
    Svf voice;
    voice.set(650, 3.f);
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        phase += 2 * kPi * glide(t, 150, 95, 0.2f) / kRate;
        const float buzz = std::fmod(phase / (2 * kPi), 1.f) * 2 - 1;
        voice.step(buzz + 0.3f * noise.next());
        b[i] = voice.bandOut * envelope(t, 0.01f, 0.12f);
    }
    normalise(b, 0.55f);
    fadeEdges(b, 0.002f, 0.04f);
    return b;
}

// Two soft, low thumps: lub-dub.
std::vector<float> heartbeatSound(float seconds) {
    auto b = silence(seconds);
    for (float at : {0.f, 0.16f}) {
        for (std::size_t i = std::size_t(at * kRate); i < b.size(); ++i) {
            const float t = float(i) / kRate - at;
            b[i] += std::sin(2 * kPi * 52.f * t) * std::exp(-t * 22.f) * (at > 0 ? 0.7f : 1.f);
        }
    }
    normalise(b, 0.7f);
    fadeEdges(b, 0.002f, 0.03f);
    return b;
}

// Every clip: its name, its length and the routine that synthesises it.
struct Recipe {
    std::string_view name;
    float seconds;
    std::vector<float> (*make)(float seconds);
};

constexpr Recipe kRecipes[] = {
    {sound::pistolShot, 0.45f, pistolShot},
    {sound::rifleShot, 0.6f, rifleShot},
    {sound::shotgunShot, 0.9f, shotgunShot},
    {sound::sniperShot, 1.4f, sniperShot},
    {sound::reload, 1.05f, reloadSound},
    {sound::footstep, 0.32f, footstep},
    {sound::hit, 0.26f, hitSound},
    {sound::explosion, 3.f, explosion},
    {sound::click, 0.06f, clickSound},
    {sound::select, 0.13f, selectSound},
    {sound::panelOpen, 0.3f, [](float s) { return sweep(350, 2400, s, 89u); }},
    {sound::panelClose, 0.26f, [](float s) { return sweep(2400, 350, s, 91u); }},
    {sound::levelComplete, 1.9f, levelComplete},
    {sound::levelFailed, 2.1f, levelFailed},
    {sound::musicLoop, kMusicSeconds, musicLoop},
    {sound::deathCry, 1.1f, deathCry},
    {sound::bulletWhoosh, 2.6f, bulletWhoosh},
    {sound::cellHum, 2.f, cellHum},
    {sound::cellReady, 0.9f, cellReady},
    {sound::harbourAmbient, 8.f, harbourAmbient},
    {sound::desertAmbient, 8.f, desertAmbient},
    {sound::mountainAmbient, 8.f, mountainAmbient},
    {sound::plantAmbient, 8.f, plantAmbient},
    {sound::jungleAmbient, 8.f, jungleAmbient},
    {sound::airfieldAmbient, 9.f, airfieldAmbient},
    {sound::cityAmbient, 8.f, cityAmbient},
    {sound::hitMarker, 0.12f, [](float s) { return markerTone(s, 1900, 1); }},
    {sound::headShotMarker, 0.16f, [](float s) { return markerTone(s, 2600, 1); }},
    {sound::killMarker, 0.24f, [](float s) { return markerTone(s, 2300, 2); }},
    {sound::hurt, 0.35f, hurtSound},
    {sound::heartbeat, 0.5f, heartbeatSound},
};

} // namespace

std::vector<eng::ClipRef> soundClips() {
    std::vector<eng::ClipRef> out;
    for (const Recipe& r : kRecipes) {
        out.push_back(std::make_shared<eng::AudioClip>(
            std::string(r.name), kSoundSampleRate, frameCount(r.seconds),
            [make = r.make, seconds = r.seconds] { return make(seconds); }));
    }
    return out;
}

void addSounds(eng::Audio& audio) {
    for (auto& c : soundClips())
        audio.addClip(std::move(c));
}

std::vector<eng::ClipRef> soundEffectList(const eng::Audio& audio) {
    std::vector<eng::ClipRef> out(static_cast<std::size_t>(flow::sounds::count));
    auto put = [&](int number, std::string_view name) {
        out[std::size_t(number)] = audio.clip(std::string(name));
    };
    put(flow::sounds::click, sound::click);
    put(flow::sounds::select, sound::select);
    put(flow::sounds::panelOpened, sound::panelOpen);
    put(flow::sounds::panelClosed, sound::panelClose);
    put(flow::sounds::levelComplete, sound::levelComplete);
    put(flow::sounds::levelFailed, sound::levelFailed);
    return out;
}

} // namespace scenes
