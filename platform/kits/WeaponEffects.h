// What a shot looks like beyond the flash on the gun: the flash's light on what is round the
// player, spent cases thrown out of the ejection port, and tracers streaking toward the aim
// for automatic fire. The inventory owns one and drives it; cases and tracers come from small
// pools made once, so a long burst makes no objects.
#pragma once

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>
#include <vector>

namespace eng {
class World;
}

namespace kits {

class WeaponEffects {
public:
    static constexpr int kShells = 8;
    static constexpr int kTracers = 4;
    static constexpr float kShellSeconds = 0.5f;
    static constexpr float kTracerSpeed = 350.f; // metres a second
    static constexpr float kTracerLength = 3.f;
    static constexpr float kLightSeconds = 0.07f;

    // The pools: cases under the camera (they fly in its space, gone before it turns far),
    // tracers in the scene.
    void build(eng::World& world, eng::Object& camera);
    // A case leaves `port` (in the camera's space) to the right and up.
    void eject(eng::Vec3 port);
    // A number in [lo, hi) that varies from shot to shot. Looks only: drawn from a count of
    // its own, not the world's generator, so what a shot looks like never changes where the
    // game's random draws fall.
    float vary(float lo, float hi);
    // A tracer from `muzzle` toward `target`, both in the world.
    void tracer(eng::Vec3 muzzle, eng::Vec3 target);
    // The flash's light at `at` in the world.
    void flashLight(eng::World& world, eng::Vec3 at);
    // Moves what flies and fades the light, by scaled time.
    void update(eng::World& world, float dt);

    int shellsFlying() const;
    int tracersFlying() const;
    bool lightOn() const { return lightLeft_ > 0; }

private:
    struct Shell {
        eng::Handle<eng::Object> object;
        eng::Vec3 velocity{0};
        eng::Vec3 spin{0};
        float left = 0;
    };
    struct Tracer {
        eng::Handle<eng::Object> object;
        eng::Vec3 from{0};
        eng::Vec3 dir{0, 0, 1};
        float distance = 0;
        float travelled = 0;
        bool flying = false;
    };
    std::vector<Shell> shells_;
    std::vector<Tracer> tracers_;
    int nextShell_ = 0;
    int nextTracer_ = 0;
    float lightLeft_ = 0;
    float lightIntensity_ = 0;
    std::uint32_t draws_ = 0;
};

} // namespace kits
