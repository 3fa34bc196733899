// The power cell of a mission won by charging and collecting it: the player steps into its
// trigger volume and presses the start control, holds the spot while it charges (the region's
// enemies come out), then presses the collect control, which completes the mission. The
// controls, the charge bar and the collect prompt belong to the mission controller.
#pragma once

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/InstanceSlot.h"
#include "engine/Object.h"

#include <cstdint>

namespace eng {
class Label;
}

enum class CellState : std::int32_t {
    Static = 1,
    Activated = 2,
    Charged = 3,
    Collected = 4,
};

class Cell : public eng::Behaviour {
public:
    Cell();

    CellState State = CellState::Static;
    eng::Handle<eng::Object> ParticleActive;
    eng::Handle<eng::Object> ParticleCharging;
    eng::Handle<eng::Object> CellObj;
    eng::Handle<eng::Label> TimerText; // nothing reads it
    static eng::InstanceSlot<Cell> instance;
    eng::Handle<eng::AudioSource> ASource;
    eng::ClipRef ChargeClip;
    eng::ClipRef ChargeLoop;
    eng::ClipRef ReadyClip;
    eng::ClipRef CollectClip;

private:
    bool collected = false;

public:
    float ChargeTime = 120.f;
    float timeleft = 0.f;
    eng::Handle<eng::Object> CellRegionNPCs; // may be absent

    void start() override;
    void update() override;
    void onTriggerEnter(physics::Collider& other) override;
    void onTriggerStay(physics::Collider& other) override;
    void onTriggerExit(physics::Collider& other) override;

    void StartCharging();
    void CellReady();
    void Collect();

private:
    void spin(float dt);
};
