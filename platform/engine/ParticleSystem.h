// Many small camera-facing sprites (sparks, smoke, blood, snow) kept as plain data on one
// behaviour instead of one scene object each. The renderer draws every particle of every
// system that shares a texture and a blend mode in one instanced call.
//
// An emitter throws particles out of a box round its object in bursts and/or at a steady
// rate; each lives for its lifetime, moves with its velocity under gravity and drag, and
// changes size and color over its life. Particles live in world coordinates, so moving the
// emitter leaves the ones already thrown where they are. A system may also be fed and moved
// by its owner (snow): particles with no lifetime never age out.
#pragma once

#include "Behaviour.h"
#include "Math.h"
#include "Random.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class ParticleBlend : std::uint8_t {
    Alpha,    // covers what is behind by its alpha (smoke, dust, blood, snow)
    Additive, // adds its light to what is behind (fire, sparks, flashes)
};

struct ParticleEmitter {
    float rate = 0.f;         // particles a second while `emitting`
    float lifetime = 1.f;     // seconds; 0 or less: forever
    float lifetimeSpread = 0; // each particle's lifetime is lifetime * (1 +- spread)
    Vec3 shape{0};            // half-extents of the box particles start in, round the object
    Vec3 velocity{0};         // m/s at birth, in world axes
    Vec3 velocitySpread{0};   // plus a random part of up to this on each axis
    float speedSpread = 0.f;  // plus up to this many m/s in a random direction
    Vec3 gravity{0};          // m/s^2
    float drag = 0.f;         // fraction of the velocity lost a second
    float sizeStart = 0.1f;   // metres across at birth
    float sizeEnd = 0.1f;     // at the end of its life
    float sizeSpread = 0.f;   // each particle's size is scaled by 1 +- this
    // Color over life: start at birth, mid at `midPoint` of the life, end at its end.
    Color colorStart{1, 1, 1, 1};
    Color colorMid{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 0};
    float midPoint = 0.5f;
    ParticleBlend blend = ParticleBlend::Alpha;
    std::string texture = "puff"; // a generated pattern by name
    int maxParticles = 256;       // emission past this many live particles is dropped
};

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vec3 position{0};
        Vec3 velocity{0};
        float age = 0.f;
        float life = 1.f; // 0 or less: lives until removed
        float size = 1.f; // this particle's scale of the emitter's sizes
    };

    ParticleEmitter emitter;
    bool emitting = false; // emits at `emitter.rate` while on

    // Throws out `count` particles from the emitter's box round its object at once.
    void burst(int count);
    // The same from `at` (world), with `push` added to every particle's velocity.
    void burstAt(Vec3 at, int count, Vec3 push = Vec3(0));
    // Adds one particle as given (no randomness); false when the system is full.
    bool add(const Particle& p);
    void clear() { particles_.clear(); }

    // Advances every particle by dt seconds and emits what the rate asks for; update() does
    // this with the frame's scaled time.
    void step(float dt);
    void update() override;

    int liveCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // For an owner that moves its particles itself.
    std::vector<Particle>& particles() { return particles_; }
    // Particles emitted since the system was made (bursts and rate alike).
    long long emitted() const { return emitted_; }

    // The size and color a particle shows now.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    // The stream of random numbers that scatters this system's particles. Each system has its
    // own, so effects never shift the game's own random sequence.
    void seed(std::uint32_t s) { rng_ = Random(s); }

private:
    void spawn(Vec3 centre, Vec3 push);

    std::vector<Particle> particles_;
    Random rng_{0x5eed};
    float owed_ = 0.f; // fraction of a particle the rate owes from earlier frames
    long long emitted_ = 0;
};

} // namespace eng
