// Moves its object along a path at a speed: a smooth curve (Catmull-Rom) through way points,
// open or closed, travelled at an even pace by arc length, the object facing along the curve
// with its feet on the way points' height. The speed can change while moving; at the end of an
// open path the follower stops or starts again from the first point, as its own setting says
// (a closed path always goes round). Each time it reaches the end it logs "Reached" and calls
// the callback its owner set. A character it carries walks with its pose paced to the real
// speed, and the follower lets go of a character that is down.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"

#include <functional>
#include <vector>

namespace kits {

class PathFollower : public eng::Behaviour {
public:
    enum class EndMode { Stop, Loop };

    PathFollower();

    // --- what the scene sets ---
    std::vector<eng::Vec3> points; // way points in world space, in order
    bool closed = false;           // the curve runs from the last point back to the first
    EndMode endMode = EndMode::Stop;
    // Called (after the "Reached" line) every time the end of the path is reached.
    std::function<void()> onPathEnd;

    // --- operations ---
    void setSpeed(float metresPerSecond);
    float speed() const { return speed_; }
    // Allows movement (the behaviour's enabled flag).
    void enable() { setEnabled(true); }
    // Sets off from where it stands on the path (the first point the first time). A path of
    // fewer than two points cannot be followed: one log line, and the object stays put.
    void startMoving();
    void stop();
    bool moving() const { return moving_; }
    // Metres per second it moved in the last frame it ran (0 when standing).
    float actualSpeed() const { return actualSpeed_; }

    // --- the curve ---
    bool hasPath() const { return points.size() >= 2; }
    // Length along the curve, metres.
    float length() const;
    // Point and unit direction (flat) at `s` metres along the curve, clamped to the ends.
    eng::Vec3 pointAt(float s) const;
    eng::Vec3 directionAt(float s) const;
    // Metres travelled along the curve since the current lap started.
    float travelled() const { return travelled_; }

    void update() override;

private:
    // Raw curve position: segment i at parameter u in [0, 1].
    eng::Vec3 curve(std::size_t segment, float u) const;
    std::size_t segmentCount() const;
    void rebuild() const;
    void place(float s);

    float speed_ = 0.f;
    float actualSpeed_ = 0.f;
    float travelled_ = 0.f;
    bool moving_ = false;
    bool warned_ = false;
    // Arc-length table: cumulative length at evenly spaced curve parameters; rebuilt when the
    // way points change.
    mutable std::vector<float> table_;
    mutable std::vector<eng::Vec3> builtFrom_;
    mutable bool builtClosed_ = false;
};

} // namespace kits
