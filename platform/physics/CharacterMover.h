// The body of a walking character (the player, walkers): an upright capsule that code moves by
// a requested displacement. The mover slides along what it meets instead of passing through
// it, climbs steps up to stepOffset, walks slopes up to slopeLimit and no steeper, keeps to the
// ground when walking down stairs and slopes, and reports whether it stands on ground.
//
// The capsule stands along world y whatever the object's rotation, with its centre at the
// object's position plus center(); the constructor puts the centre half the height above the
// object's origin, so that the origin is at the feet.
// It is a collider too: ray casts hit it and trigger volumes see it.
//
// move() takes the whole displacement, gravity included; simpleMove() takes a horizontal
// velocity and adds gravity itself.
#pragma once

#include "Collider.h"

namespace physics {

class CharacterMover : public Collider {
public:
    enum Flags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

    explicit CharacterMover(float radius = 0.4f, float height = 1.8f);

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);

    float stepOffset = 0.35f; // highest step climbed, metres
    float slopeLimit = 45.f;  // steepest walkable slope, degrees
    float skinWidth = 0.01f;  // gap kept to surfaces, metres
    float gravity = 9.81f;    // used by simpleMove, metres per second squared

    // Moves by `displacement` (world metres) and returns what the capsule touched. Does
    // nothing while the mover is out of the physics world (disabled or switched off).
    unsigned move(eng::Vec3 displacement);
    // Walks at a horizontal `velocity` for dt seconds, falling under gravity when off the
    // ground.
    unsigned simpleMove(eng::Vec3 velocity, float dt);

    bool isGrounded() const { return grounded_; }
    eng::Vec3 groundNormal() const { return groundNormal_; }
    unsigned collisionFlags() const { return flags_; }
    // Vertical speed simpleMove carries between calls; set it to jump.
    float verticalSpeed() const { return verticalSpeed_; }
    void setVerticalSpeed(float v) { verticalSpeed_ = v; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(eng::Vec3 scale) const override;
    bool joinsBody() const override { return false; }
    bool followsRotation() const override { return false; }

private:
    struct Sweep {
        bool hit = false;
        float fraction = 1;
        eng::Vec3 normal{0};
        eng::Vec3 point{0};
    };
    struct Slide {
        eng::Vec3 position{0};
        bool hitSides = false;
        bool hitAbove = false;
    };
    struct Landing {
        eng::Vec3 position{0};
        bool hit = false;
        bool walkable = false;
        float travelled = 0;
        eng::Vec3 normal{0, 1, 0};
    };

    eng::Vec3 capsuleCentre() const;
    void placeAt(eng::Vec3 centre);
    Sweep sweep(eng::Vec3 from, eng::Vec3 to) const;
    // Moves straight by delta, stopping short of the first thing in the way.
    eng::Vec3 moveStraight(eng::Vec3 from, eng::Vec3 delta, Sweep* hitOut) const;
    Slide slideSideways(eng::Vec3 from, eng::Vec3 delta) const;
    Landing dropDown(eng::Vec3 from, float distance, float highestEdge) const;
    eng::Vec3 slideAlong(eng::Vec3 from, eng::Vec3 delta, int iterations) const;
    eng::Vec3 pushOut(eng::Vec3 centre);
    bool touchingGround(eng::Vec3 centre, eng::Vec3* normal) const;
    bool walkable(eng::Vec3 normal) const;
    bool groundUnder(eng::Vec3 contact, eng::Vec3 centre, eng::Vec3 sweepNormal) const;
    bool isSlopeFace(const Sweep& hit, eng::Vec3 moveDir) const;
    // Normal y of what a ray straight down meets (-2 when it meets nothing).
    float probeNormalY(eng::Vec3 from, float length, eng::Vec3* normal,
                       float* distance = nullptr) const;

    float radius_;
    float height_;
    bool grounded_ = false;
    eng::Vec3 groundNormal_{0, 1, 0};
    unsigned flags_ = None;
    float verticalSpeed_ = 0;
};

} // namespace physics
