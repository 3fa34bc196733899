/*
 * Turns what the device layer delivers into log lines and on-screen counts. The constructor
 * registers four operations by name, which the scene's controls call, while update() reads touches
 * straight from the input without going through any control. Labels and speaker are handles tested
 * at each use, so clicks are still counted and logged when none is set.
 */
#include "DeviceProbe.h"

#include "Sounds.h"

#include "engine/Input.h"
#include "engine/World.h"

#include <fmt/format.h>

namespace scenes {

namespace {
const char* phaseName(eng::TouchPhase p) {
    switch (p) {
    case eng::TouchPhase::Began:
        return "Began";
    case eng::TouchPhase::Moved:
        return "Moved";
    case eng::TouchPhase::Stationary:
        return "Stationary";
    case eng::TouchPhase::Ended:
        return "Ended";
    case eng::TouchPhase::Canceled:
        return "Canceled";
    }
    // Reached only by a value outside the five phases above.
    return "?";
}
} // namespace

// The scene builder refers to these names as strings, so a renamed operation must be renamed there
// too.
DeviceProbe::DeviceProbe() {
    op("Fire", &DeviceProbe::Fire);
    op("Reload", &DeviceProbe::Reload);
    op("Volume", &DeviceProbe::Volume);
    op("Mute", &DeviceProbe::Mute);
}

void DeviceProbe::update() {
    const auto& touches = world().input().touches();
    for (const auto& t : touches) {
        // A resting finger would otherwise add a line every frame. It still counts in the total
        // that other touches print.
        if (t.phase == eng::TouchPhase::Stationary) continue;
        world().log().info(fmt::format("Touch {} {} {:.0f} {:.0f} of {}", t.fingerId,
                                       phaseName(t.phase), t.position.x, t.position.y,
                                       touches.size()));
    }
}

void DeviceProbe::play(const char* clip) {
    if (auto* s = Speaker.get()) s->playOneShot(world().audio().clip(clip));
}

void DeviceProbe::Fire() {
    ++fires_;
    world().log().info(fmt::format("Fire {}", fires_));
    if (auto* l = FireCount.get()) l->setText(fmt::format("Fire: {}", fires_));
    // data() passes no length, so the sound's name must be null-terminated, as a string literal
    // is.
    play(sound::pistolShot.data());
}

void DeviceProbe::Reload() {
    ++reloads_;
    world().log().info(fmt::format("Reload {}", reloads_));
    if (auto* l = ReloadCount.get()) l->setText(fmt::format("Reload: {}", reloads_));
    play(sound::reload.data());
}

void DeviceProbe::Volume(float value) {
    world().audio().setVolume(value);
    world().log().info(fmt::format("Volume {:.2f}", value));
}

void DeviceProbe::Mute(bool on) {
    if (auto* s = Speaker.get()) s->setMute(on);
    world().log().info(on ? "Mute on" : "Mute off");
}

} // namespace scenes
