// The explosion burst. See ExplosionBurst.h.
#include "ExplosionBurst.h"

#include "Sounds.h"

#include "engine/Audio.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace scenes {

void ExplosionBurst::build() {
    // A white-hot core and a cluster of fire balls thrown out around it, then slower smoke
    // rising above. Fire glows at its own color; smoke takes the light.
    struct Shape {
        eng::Vec3 drift;
        float delay, size;
        bool smoke;
    };
    const Shape shapes[] = {
        {{0, 0.4f, 0}, 0.f, 0.75f, false},          {{0.9f, 0.5f, 0.2f}, 0.02f, 0.5f, false},
        {{-0.8f, 0.7f, 0.4f}, 0.04f, 0.55f, false}, {{0.2f, 0.3f, -0.9f}, 0.05f, 0.45f, false},
        {{-0.3f, 1.1f, -0.4f}, 0.07f, 0.5f, false}, {{0.5f, 1.3f, 0.6f}, 0.09f, 0.4f, false},
        {{-1.1f, 0.2f, -0.3f}, 0.1f, 0.35f, false}, {{1.0f, 0.2f, -0.6f}, 0.12f, 0.35f, false},
        {{0.1f, 1.9f, 0.1f}, 0.25f, 0.8f, true},    {{-0.6f, 2.4f, 0.3f}, 0.35f, 0.7f, true},
        {{0.6f, 2.8f, -0.2f}, 0.45f, 0.75f, true},
    };
    auto mesh = eng::Mesh::sphere(1.f, 18, 12);
    for (const Shape& s : shapes) {
        eng::Object& o = world().create(s.smoke ? "Smoke" : "Fireball", &object());
        o.setLocalPosition({0, 1.f, 0});
        o.setLocalScale(eng::Vec3(0.01f));
        auto& r = o.add<eng::MeshRenderer>(mesh, eng::Color{1, 1, 1, 0}, "white");
        r.material.unlit = !s.smoke;
        r.castsShadows = false;
        r.visible = false;
        balls_.push_back({&r, s.drift, s.delay, s.size, s.smoke});
    }
}

void ExplosionBurst::onEnable() {
    if (balls_.empty()) build();
    elapsed_ = 0.f;
    playing_ = true;
    eng::AudioSource* src = object().get<eng::AudioSource>();
    if (!src) src = &object().add<eng::AudioSource>();
    if (auto clip = world().audio().clip(std::string(sound::explosion)))
        src->playOneShot(clip, 1.f);
}

namespace {

eng::Color mix(eng::Color a, eng::Color b, float k) {
    k = std::clamp(k, 0.f, 1.f);
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1};
}

} // namespace

void ExplosionBurst::update() {
    if (!playing_) return;
    elapsed_ += world().time().deltaTime;
    bool any = false;
    for (Ball& b : balls_) {
        eng::MeshRenderer* r = b.renderer.get();
        if (!r) continue;
        // Smoke lingers longer than fire.
        const float life = (b.smoke ? duration : duration * 0.6f) - b.delay;
        const float k = life > 0 ? (elapsed_ - b.delay) / life : 1.f;
        if (k < 0 || k >= 1) {
            r->visible = false;
            any = any || k < 0;
            continue;
        }
        any = true;
        // Swells fast, then keeps growing slowly while it cools and thins out.
        const float grow = 1.f - std::pow(1.f - k, 3.f);
        eng::Object& o = r->object();
        o.setLocalScale(eng::Vec3(std::max(0.01f, radius * b.size * (0.3f + 0.7f * grow))));
        o.setLocalPosition(eng::Vec3(0, 1.f, 0) + b.drift * grow);
        eng::Color c;
        if (b.smoke) {
            c = mix({0.42f, 0.36f, 0.3f, 1}, {0.22f, 0.21f, 0.2f, 1}, k);
            c.a = 0.75f * (1.f - k);
        } else {
            c = k < 0.2f ? mix({1.f, 0.97f, 0.75f, 1}, {1.f, 0.62f, 0.12f, 1}, k / 0.2f)
                         : mix({1.f, 0.62f, 0.12f, 1}, {0.55f, 0.12f, 0.04f, 1}, (k - 0.2f) / 0.8f);
            c.a = 0.95f * std::pow(1.f - k, 1.5f);
        }
        r->material.color = c;
        r->visible = true;
    }
    if (!any) playing_ = false;
}

} // namespace scenes
