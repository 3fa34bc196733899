// The puffs where shots land: a spray of blood where one strikes a person, dust and a few
// sparks where one strikes a wall or the ground. One object per world ("ImpactEffects") holds
// a particle system for each, so a burst of automatic fire adds particles, not objects. The
// puffs are sized to be seen across a street (a few tenths of a metre, growing as they thin).
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace eng {
class ParticleSystem;
}

namespace kits {

class ImpactEffects : public eng::Behaviour {
public:
    enum class Surface { Flesh, Hard };

    // The world's impact effects, made (as a root object of the open scene) on first use.
    static ImpactEffects& in(eng::World& world);

    // A shot landed at `point` on a surface facing `normal`, travelling along `direction`.
    void hit(Surface surface, eng::Vec3 point, eng::Vec3 normal, eng::Vec3 direction);

    eng::ParticleSystem* blood() const { return blood_.get(); }
    eng::ParticleSystem* dust() const { return dust_.get(); }
    eng::ParticleSystem* sparks() const { return sparks_.get(); }

    void awake() override;

private:
    void build();

    bool built_ = false;
    eng::Handle<eng::ParticleSystem> blood_, dust_, sparks_;
};

} // namespace kits
