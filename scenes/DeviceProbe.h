// The probe of the "DeviceCheck" scene: counts the clicks of its two buttons and shows them,
// logs slider and toggle changes, and logs every touch that begins, moves, ends or is
// cancelled, so end-to-end runs can see exactly what the device layer delivered.
#pragma once

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Label.h"

namespace scenes {

class DeviceProbe : public eng::Behaviour {
public:
    eng::Handle<eng::Label> FireCount;
    eng::Handle<eng::Label> ReloadCount;
    eng::Handle<eng::AudioSource> Speaker;

    DeviceProbe();

    void update() override;

    void Fire();
    void Reload();
    void Volume(float value);
    void Mute(bool on);

    int fires() const { return fires_; }
    int reloads() const { return reloads_; }

private:
    void play(const char* clip);
    int fires_ = 0;
    int reloads_ = 0;
};

} // namespace scenes
