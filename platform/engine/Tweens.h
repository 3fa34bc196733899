// The tween library: move, scale, rotate and fade scene objects over time with Penner ease
// curves, delays and loop types, advanced once per frame in scaled time.
#pragma once

namespace eng {

class World;

class Tweens {
public:
    explicit Tweens(World& world) : world_(world) {}
    // Advances every running tween by the frame's scaled time.
    void advance(float scaledDt);
    // Drops tweens whose object is gone.
    void dropDead();

private:
    World& world_;
};

} // namespace eng
