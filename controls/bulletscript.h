// The bullet of a mission's last kill, replayed as a short film: the object creeps toward the
// kit's last hit point while three shell pieces break away, speeds up, strikes, starts the
// target's death with a death sound, and its camera (a child) eases through three framing
// presets into a final framing that stays until the scene is replaced. The kit's shot
// handling creates it from the object template "RX_Bullet"; nothing in the game does.
#pragma once

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class bulletscript : public eng::Behaviour {
public:
    bulletscript();

    eng::Handle<eng::Object> Bullet;       // the visible bullet; destroyed on arrival
    eng::Handle<eng::Object> bulletCamera; // child camera eased toward the active preset
    eng::Handle<eng::Object> shell0;
    eng::Handle<eng::Object> shell1;
    eng::Handle<eng::Object> shell2;

private:
    float distance = 0;      // creation point to hit point
    eng::Vec3 CamLastpos{0}; // final camera local position
    eng::Vec3 lookDir{0};    // final camera local Euler angles
    float speed = 0.01f;     // fraction of `distance` covered per second

public:
    eng::ClipRef deathsound;
    eng::Vec3 Pos1{0};
    eng::Vec3 Pos2{0};
    eng::Vec3 Pos3{0};
    eng::Vec3 Rotate1{0};
    eng::Vec3 Rotate2{0};
    eng::Vec3 Rotate3{0};
    bool Place1 = true;
    bool Place2 = false;
    bool Place3 = false;

    void start() override;
    void update() override;

    // The shell routine: the pieces break away one after another, then the bullet speeds up.
    eng::Routine UnparentShell();

    bool arrived() const { return arrived_; }
    // The camera's Euler angles as the plain numbers the easing works on.
    eng::Vec3 cameraAngles() const { return camAngles_; }

private:
    bool targetPoint(eng::Vec3& out) const;
    void frame(float dt);
    void arrive();
    void killTarget();
    void playDeathSound();
    eng::Routine dropSoundObject(eng::Handle<eng::Object> o, float after);

    // Angles are eased as plain numbers, so they are kept here rather than read back from the
    // rotation, which would wrap them into 0..360 and turn a short sweep into a spin. They are
    // read afresh when something else turned the camera.
    eng::Vec3 camAngles_{0};
    bool haveAngles_ = false;
    bool arrived_ = false;
    bool hadTarget_ = false;
    bool warnedNoKit_ = false;
    bool warnedNoController_ = false;
};
