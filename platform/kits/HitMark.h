// A short-lived mark where a shot landed: a scorch on a wall, a spark or a spray of blood on a
// character. It fades out over its last moments and removes itself.
#pragma once

#include "engine/Behaviour.h"

namespace kits {

class HitMark : public eng::Behaviour {
public:
    enum class Kind { Scorch, Spark, Blood };

    // Makes a mark at `point` facing along `normal`; returns its object.
    static eng::Object& create(eng::World& world, Kind kind, eng::Vec3 point, eng::Vec3 normal);

    float lifetime = 4.f;
    float fadeTime = 1.f;

    float age() const { return age_; }
    void update() override;

private:
    float age_ = 0;
};

} // namespace kits
