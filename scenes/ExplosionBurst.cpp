// The explosion burst. See ExplosionBurst.h.
#include "ExplosionBurst.h"

#include "Sounds.h"

#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

namespace scenes {

namespace {

// This order is shared by the names and settings in build(), by systems_ and by the burst counts
// in onEnable(). A new system needs an entry in each and must stand before kSystems, which serves
// as the count.
enum System { kFlash, kFire, kSmoke, kSparks, kDebris, kSystems };

} // namespace

// Called from onEnable() while systems_ is empty, so the systems are made once and reused by later
// blasts. The sizes are worked out from radius here; changing radius afterwards does not resize
// them.
void ExplosionBurst::build() {
    using eng::Color;
    using eng::ParticleBlend;
    const char* names[kSystems] = {"Flash", "Fire", "Smoke", "Sparks", "Debris"};
    for (int i = 0; i < kSystems; ++i) {
        eng::Object& o = world().create(names[i], &object());
        // Lifts the centre of the blast a metre above the object, which may itself be placed at
        // ground level.
        o.setLocalPosition({0, 1.f, 0});
        auto& ps = o.add<eng::ParticleSystem>();
        eng::ParticleEmitter& e = ps.emitter;
        switch (i) {
        case kFlash: // a white-hot disc that lights the street for a blink
            e.lifetime = 0.22f;
            // With the default radius of 1.7 the disc grows from 4.25 to 7.65.
            e.sizeStart = radius * 2.5f;
            e.sizeEnd = radius * 4.5f;
            e.colorStart = {1.f, 0.98f, 0.85f, 1.f};
            e.colorMid = {1.f, 0.8f, 0.45f, 0.8f};
            e.colorEnd = {1.f, 0.5f, 0.2f, 0.f};
            e.midPoint = 0.3f;
            e.blend = ParticleBlend::Additive;
            break;
        case kFire: // thrown out fast, slowed by the air, rising as it cools
            e.lifetime = 0.75f;
            e.lifetimeSpread = 0.35f;
            e.shape = eng::Vec3(0.3f);
            e.velocity = {0, 1.5f, 0};
            e.speedSpread = 7.f;
            e.drag = 3.f;
            e.gravity = {0, 1.5f, 0};
            e.sizeStart = radius * 0.45f;
            e.sizeEnd = radius * 1.3f;
            e.sizeSpread = 0.3f;
            e.colorStart = {1.f, 0.95f, 0.7f, 1.f};
            e.colorMid = {1.f, 0.5f, 0.1f, 0.85f};
            e.colorEnd = {0.45f, 0.08f, 0.02f, 0.f};
            e.midPoint = 0.3f;
            e.blend = ParticleBlend::Additive;
            // Leaves room for the 40 particles onEnable() throws at once; the caps further down do
            // the same for 26, 48 and 30.
            e.maxParticles = 64;
            break;
        case kSmoke: // dark, slow, rising and spreading over the fire
            e.lifetime = 1.7f;
            e.lifetimeSpread = 0.18f;
            e.shape = eng::Vec3(0.5f);
            e.velocity = {0, 1.4f, 0};
            e.speedSpread = 3.f;
            e.drag = 1.6f;
            e.gravity = {0, 0.7f, 0};
            e.sizeStart = radius * 0.6f;
            e.sizeEnd = radius * 2.4f;
            e.sizeSpread = 0.25f;
            // Starts fully transparent and is densest at the mid point, 0.15 * 1.7 = about 0.26 s,
            // just after the 0.22 s flash has gone. Opaque smoke from the start would cover the
            // flash.
            e.colorStart = {0.3f, 0.27f, 0.24f, 0.f};
            e.colorMid = {0.24f, 0.22f, 0.21f, 0.75f};
            e.colorEnd = {0.3f, 0.3f, 0.3f, 0.f};
            e.midPoint = 0.15f;
            e.maxParticles = 48;
            break;
        case kSparks: // fast bright points that fall
            e.lifetime = 0.6f;
            e.lifetimeSpread = 0.4f;
            e.velocity = {0, 3.f, 0};
            e.speedSpread = 13.f;
            e.drag = 0.8f;
            e.gravity = {0, -9.8f, 0};
            e.sizeStart = 0.12f;
            e.sizeEnd = 0.05f;
            e.colorStart = {1.f, 0.95f, 0.6f, 1.f};
            e.colorMid = {1.f, 0.6f, 0.15f, 1.f};
            e.colorEnd = {0.8f, 0.2f, 0.05f, 0.f};
            e.blend = ParticleBlend::Additive;
            e.maxParticles = 64;
            break;
        case kDebris: // dark chips thrown up and raining down
            e.lifetime = 1.3f;
            e.lifetimeSpread = 0.3f;
            e.shape = eng::Vec3(0.2f);
            e.velocity = {0, 4.f, 0};
            e.speedSpread = 7.f;
            e.drag = 0.3f;
            e.gravity = {0, -9.8f, 0};
            e.sizeStart = e.sizeEnd = 0.11f;
            e.sizeSpread = 0.5f;
            e.colorStart = e.colorMid = {0.12f, 0.1f, 0.09f, 1.f};
            e.colorEnd = {0.12f, 0.1f, 0.09f, 0.6f};
            e.midPoint = 0.8f;
            e.texture = "white";
            e.maxParticles = 48;
            break;
        default:
            break;
        }
        systems_.push_back(&ps);
    }
}

// Systems that no longer exist are left out, so an index here need not match the System order. The
// list is empty before the first switch-on.
std::vector<eng::ParticleSystem*> ExplosionBurst::systems() const {
    std::vector<eng::ParticleSystem*> out;
    for (const auto& h : systems_)
        if (auto* ps = h.get()) out.push_back(ps);
    return out;
}

void ExplosionBurst::onEnable() {
    if (systems_.empty()) build();
    // Starting from zero here lets a switch-on in the middle of a blast begin a whole new one.
    elapsed_ = 0.f;
    playing_ = true;
    // Each blast scatters its own way, from where it happens, without drawing on the game's
    // random numbers.
    const eng::Vec3 at = object().position();
    // Hashes the raw bits of x and z, which works for negative and fractional positions alike, and
    // unsigned overflow simply wraps. The same spot gives the same scatter each time; height plays
    // no part.
    std::uint32_t seed = std::bit_cast<std::uint32_t>(at.x) * 73856093u ^
                         std::bit_cast<std::uint32_t>(at.z) * 19349663u;
    const int counts[kSystems] = {1, 40, 26, 48, 30};
    for (std::size_t i = 0; i < systems_.size(); ++i)
        if (auto* ps = systems_[i].get()) {
            // Drops what is left of an earlier blast, so a restart does not mix old particles with
            // new.
            ps->clear();
            // The index moves each system to a seed of its own; with a shared one, all five would
            // start from the same random sequence.
            ps->seed(seed + static_cast<std::uint32_t>(i) * 2654435761u);
            ps->burst(counts[i]);
        }
    // These objects are switched off, not destroyed, and nothing here switches them on again.
    for (const auto& h : blownAway)
        if (eng::Object* o = h.get()) o->setActive(false);
    lightUp(1.f);
    // The source is added at the first blast if the object has none, and found again at later
    // ones.
    eng::AudioSource* src = object().get<eng::AudioSource>();
    if (!src) src = &object().add<eng::AudioSource>();
    if (auto clip = world().audio().clip(std::string(sound::explosion)))
        src->playOneShot(clip, 1.f);
    if (eng::Object* p = world().findWithTag("Player"))
        if (auto* player = p->get<kits::FpsPlayer>()) {
            const float d = glm::distance(p->position(), at);
            // Falls from 1 at the blast to 0 at shakeReach. The floor of 0.1 keeps a zero reach
            // from dividing by zero.
            const float k = 1.f - std::clamp(d / std::max(shakeReach, 0.1f), 0.f, 1.f);
            // With the default reach of 40, a player 20 m away has k = 0.5 and is shaken by 0.25 +
            // 0.75 * 0.25 = 0.4375. Shakes run from 1 at the centre to just above 0.25 near the
            // edge, then stop.
            if (k > 0.f) player->shake(0.25f + 0.75f * k * k);
        }
}

void ExplosionBurst::lightUp(float share) {
    // The fire lights the street round it: bright at the flash, gone once the fire has cooled.
    auto& pl = world().renderSettings().pointLight;
    pl.position = object().position() + eng::Vec3(0, 1.5f, 0);
    pl.color = {1.f, 0.62f, 0.28f, 1};
    pl.range = lightRange;
    pl.intensity = lightIntensity * share;
    // update() tests the light's intensity for exact equality with this copy, so it must be the
    // very value written above.
    light_ = pl.intensity;
}

void ExplosionBurst::update() {
    if (!playing_) return;
    elapsed_ += world().time().deltaTime;
    // Only while the light is still the one this blast set (a shot's flash may take it over).
    if (light_ > 0.f && world().renderSettings().pointLight.intensity == light_) {
        // The squared share drops fast at first: with the defaults, 0.45 s gives k = 0.5 and an
        // intensity of 3 * 0.25 = 0.75. At 0.9 s it reaches zero, which also clears light_ and
        // ends the fade.
        const float k = 1.f - std::clamp(elapsed_ / lightSeconds, 0.f, 1.f);
        lightUp(k * k);
    }
    bool any = false;
    for (const auto& h : systems_)
        if (const auto* ps = h.get(); ps && ps->liveCount() > 0) any = true;
    // Ends when the last particle dies or at duration, whichever comes first; the clear below
    // matters in the second case. The fade runs only while playing_ is set, so duration must not
    // be shorter than lightSeconds.
    if (!any || elapsed_ >= duration) {
        for (const auto& h : systems_)
            if (auto* ps = h.get()) ps->clear();
        playing_ = false;
    }
}

} // namespace scenes
