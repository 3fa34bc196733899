// The "RX_Bullet" template. The cartridge is drawn about four times true size so that it reads
// on a phone screen: a copper projectile in a brass case made of three rings (base, body,
// neck) that peel off from the back forward. Each ring drifts away tumbling once it is free,
// with its burst of sparks and smoke. Small helpers of the film live here too: the trail,
// the bursts, and the director that keeps the film clear of the mission interface.
#include "RxBullet.h"

#include "Sounds.h"

#include "controls/bulletscript.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/MeshPart.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "kits/CameraWallGuard.h"
#include "kits/CharacterRegistry.h"
#include "kits/Enemy.h"
#include "kits/KitLayers.h"
#include "kits/WeaponInventory.h"
#include "mission/GameManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace scenes {

namespace {

using V = eng::Vec3;
using C = eng::Color;

const C kBrass{0.86f, 0.66f, 0.28f, 1};
const C kBrassDark{0.62f, 0.45f, 0.18f, 1};
const C kCopper{0.80f, 0.42f, 0.22f, 1};
const C kPrimer{0.55f, 0.55f, 0.58f, 1};

// Radii and lengths of the cartridge, in metres along the bullet object's +z.
constexpr float kCaseRadius = 0.021f;
constexpr float kRingLength = 0.04f;
constexpr float kProjectileRadius = 0.018f;

eng::MeshRenderer& part(eng::World& w, eng::Object& parent, const std::string& name,
                        std::shared_ptr<const eng::Mesh> mesh, V at, V scale, C color,
                        V euler = V(0), bool unlit = false) {
    eng::MeshRenderer::Material m;
    m.color = color;
    m.unlit = unlit;
    auto& r = eng::meshPart(w, &parent, name, std::move(mesh), {at, scale, euler}, m);
    r.castsShadows = false;
    return r;
}

// A cylinder lying along z (the mesh stands along y).
const V kAlongZ{90, 0, 0};

// --- a fading piece of the trail, left in the world where the bullet passed ---
class TrailBit : public eng::Behaviour {
public:
    float life = 0.7f;
    float startAlpha = 0.5f;
    void update() override {
        age_ += world().time().deltaTime;
        float k = 1.f - age_ / life;
        if (k <= 0) {
            object().destroy();
            return;
        }
        if (auto* r = object().get<eng::MeshRenderer>()) r->setAlpha(startAlpha * k * k);
        V s = object().localScale();
        object().setLocalScale({width_ * (0.4f + 0.6f * k), width_ * (0.4f + 0.6f * k), s.z});
    }
    void setWidth(float w) { width_ = w; }

private:
    float age_ = 0;
    float width_ = 0.01f;
};

// Leaves a streak behind the object it sits on: one thin stretched piece per stretch moved.
class BulletTrail : public eng::Behaviour {
public:
    float spacing = 0.02f; // metres between the ends of a piece while creeping
    float width = 0.006f;
    void update() override {
        V p = object().position();
        if (!started_) {
            last_ = p;
            started_ = true;
            return;
        }
        V d = p - last_;
        float len = glm::length(d);
        if (len < spacing) return;
        auto& bit = world().create("TrailBit");
        bit.setPosition(last_ + d * 0.5f);
        bit.lookAt(p);
        // Fast pieces pass close by the chasing camera: fainter, so they read as a streak
        // rather than a beam.
        const bool fast = len > 0.2f;
        float w = fast ? width * 0.9f : width;
        bit.setLocalScale({w, w, len});
        eng::MeshRenderer::Material m;
        m.color = {1.f, 0.93f, 0.78f, fast ? 0.28f : 0.5f};
        m.unlit = true;
        bit.add<eng::MeshRenderer>(eng::Mesh::box(), m).castsShadows = false;
        auto& fade = bit.add<TrailBit>();
        fade.setWidth(w);
        fade.startAlpha = m.color.a;
        fade.life = fast ? 0.4f : 0.9f;
        last_ = p;
    }

private:
    V last_{0};
    bool started_ = false;
};

// Sparks flying out and a smoke puff swelling and fading, from the moment it is switched on.
class BreakBurst : public eng::Behaviour {
public:
    int sparks = 12;
    float sparkSpeed = 0.35f;
    float sparkLife = 0.8f;
    float puffLife = 1.6f;
    float puffSize = 0.16f;

    void start() override {
        eng::World& w = world();
        for (int i = 0; i < sparks; ++i) {
            V dir{w.randomRange(-1.f, 1.f), w.randomRange(-1.f, 1.f), w.randomRange(-1.f, 0.6f)};
            if (glm::length(dir) < 1e-3f) dir = {0, 1, 0};
            dir = glm::normalize(dir);
            auto& r = part(w, object(), "Spark", eng::Mesh::sphere(0.5f, 8, 6), V(0), V(0.006f),
                           {1.f, 0.78f, 0.32f, 1}, V(0), true);
            sparks_.push_back({&r.object(), dir * sparkSpeed * w.randomRange(0.5f, 1.2f)});
        }
        // A few overlapping soft balls rather than one, so the puff has no hard outline.
        for (int i = 0; i < 4; ++i) {
            V at{w.randomRange(-0.02f, 0.02f), w.randomRange(-0.015f, 0.02f),
                 w.randomRange(-0.03f, 0.f)};
            auto& puff = part(w, object(), "Smoke", eng::Mesh::sphere(0.5f, 12, 8), at, V(0.02f),
                              {0.75f, 0.74f, 0.72f, kPuffAlpha});
            puffs_.push_back({&puff.object(), w.randomRange(0.6f, 1.f)});
        }
    }
    void update() override {
        float dt = world().time().deltaTime;
        age_ += dt;
        for (auto& s : sparks_) {
            eng::Object* o = s.object.get();
            if (!o) continue;
            float k = 1.f - age_ / sparkLife;
            if (k <= 0) {
                o->setActive(false);
                continue;
            }
            o->setLocalPosition(o->localPosition() + s.velocity * dt);
            o->setLocalScale(V(0.006f * (0.3f + 0.7f * k)));
            if (auto* r = o->get<eng::MeshRenderer>()) r->setAlpha(k);
        }
        float k = std::min(1.f, age_ / puffLife);
        for (auto& puff : puffs_) {
            eng::Object* p = puff.object.get();
            if (!p) continue;
            if (k >= 1.f) {
                p->setActive(false);
                continue;
            }
            p->setLocalScale(V(0.02f + (puffSize * puff.size - 0.02f) * std::sqrt(k)));
            p->setLocalPosition(p->localPosition() + V(0, 0.02f, 0) * dt); // smoke rises
            if (auto* r = p->get<eng::MeshRenderer>())
                r->setAlpha(kPuffAlpha * (1.f - k) * (1.f - k));
        }
    }

private:
    struct Spark {
        eng::Handle<eng::Object> object;
        V velocity;
    };
    struct Puff {
        eng::Handle<eng::Object> object;
        float size;
    };
    static constexpr float kPuffAlpha = 0.22f;
    std::vector<Spark> sparks_;
    std::vector<Puff> puffs_;
    float age_ = 0;
};

// A shell piece, once free of the bullet, drifts off and tumbles.
class ShellDrift : public eng::Behaviour {
public:
    V localVelocity{0}; // in the piece's own frame at the moment it breaks away
    V spin{0};          // degrees per second about the piece's own axes

    void update() override {
        if (object().parent()) return;
        float dt = world().time().deltaTime;
        if (!free_) {
            free_ = true;
            velocity_ = object().rotation() * localVelocity;
        }
        object().setPosition(object().position() + velocity_ * dt);
        object().setRotation(object().rotation() * eng::quatFromEuler(spin * dt));
    }

private:
    bool free_ = false;
    V velocity_{0};
};

// Keeps the film clear: the mission interface would cover it, and the mission's completion
// switches every character off, the film's subject included. The target is taken out of the
// registry (its death belongs to the bullet now), the interface is hidden while the bullet
// flies, and once the bullet has struck the "mission complete" banner returns near the top of
// the screen, above the final framing. A bullet that is not the one on screen leaves all alone.
class FilmDirector : public eng::Behaviour {
public:
    float bannerDelay = 1.4f; // seconds after the strike
    float bannerHeight = 250.f;

    void awake() override {
        eng::World& w = world();
        if (auto* kit = kits::WeaponInventory::find(w))
            if (eng::Object* hit = kit->lastHitObject())
                if (auto* who = hit->getInParent<kits::Enemy>())
                    kits::CharacterRegistry::of(w).remove(who->object());
        if (w.findAll<bulletscript>(true).size() > 1) return;
        onScreen_ = true;
        if (GameManager* gm = GameManager::instance.get())
            if (eng::Object* canvas = gm->CanvasMain.get()) {
                canvas->setActive(false);
                canvas_ = canvas;
            }
    }
    void update() override {
        if (!onScreen_ || bannerShown_) return;
        auto* script = object().get<bulletscript>();
        if (!script || !script->arrived()) return;
        sinceStrike_ += world().time().deltaTime;
        if (sinceStrike_ < bannerDelay) return;
        bannerShown_ = true;
        GameManager* gm = GameManager::instance.get();
        eng::Object* canvas = canvas_.get();
        if (!gm || !canvas) return;
        if (eng::Object* game = gm->GameCanvas.get()) game->setActive(false);
        if (eng::Object* banner = gm->MissionCompleteObj.get())
            if (auto* rt = banner->get<eng::RectTransform>())
                rt->setAnchoredPosition({0, bannerHeight});
        canvas->setActive(true);
    }

private:
    eng::Handle<eng::Object> canvas_;
    bool onScreen_ = false;
    bool bannerShown_ = false;
    float sinceStrike_ = 0;
};

eng::Object& shellRing(eng::World& w, eng::Object& root, const std::string& name, float z, V drift,
                       V spin, bool effectOn) {
    auto& shell = w.create(name, &root);
    shell.setLocalPosition({0, 0, z});
    // First child: the burst shown when this piece breaks away.
    auto& burst = w.create("Burst", &shell);
    burst.add<BreakBurst>();
    burst.setActive(effectOn);
    part(w, shell, "Ring", eng::Mesh::cylinder(0.5f, 1.f, 28), V(0),
         {kCaseRadius * 2, kRingLength, kCaseRadius * 2}, kBrass, kAlongZ);
    auto& d = shell.add<ShellDrift>();
    d.localVelocity = drift;
    d.spin = spin;
    return shell;
}

} // namespace

eng::Object& buildRxBullet(eng::World& w) {
    auto& root = w.create("RX_Bullet");
    auto& script = root.add<bulletscript>();

    // The projectile: a copper body with a long round nose, its back inside the case's neck.
    auto& bullet = w.create("Bullet", &root);
    part(w, bullet, "Body", eng::Mesh::cylinder(0.5f, 1.f, 28), {0, 0, 0},
         {kProjectileRadius * 2, 0.05f, kProjectileRadius * 2}, kCopper, kAlongZ);
    part(w, bullet, "Nose", eng::Mesh::sphere(0.5f, 24, 16), {0, 0, 0.024f},
         {kProjectileRadius * 2, kProjectileRadius * 2, 0.064f}, kCopper);
    part(w, bullet, "Band", eng::Mesh::cylinder(0.5f, 1.f, 28), {0, 0, -0.012f},
         {kProjectileRadius * 2.06f, 0.004f, kProjectileRadius * 2.06f}, {0.6f, 0.3f, 0.16f, 1},
         kAlongZ);
    auto& trail = bullet.add<BulletTrail>();
    trail.spacing = 0.02f;
    script.Bullet = &bullet;

    // The case in three rings: the base (with rim and primer) goes first, then body and neck,
    // each off to its own side. The base drops straight down, out of the way of the camera
    // coming up behind it.
    const float neckZ = -0.005f - kRingLength / 2;
    const float bodyZ = neckZ - kRingLength;
    const float baseZ = bodyZ - kRingLength;
    auto& base = shellRing(w, root, "shell0", baseZ, {0.f, -0.2f, 0.f}, {40, 10, 70}, true);
    part(w, base, "Rim", eng::Mesh::cylinder(0.5f, 1.f, 28), {0, 0, -kRingLength / 2},
         {kCaseRadius * 2.2f, 0.006f, kCaseRadius * 2.2f}, kBrassDark, kAlongZ);
    part(w, base, "Primer", eng::Mesh::cylinder(0.5f, 1.f, 16), {0, 0, -kRingLength / 2 - 0.003f},
         {0.016f, 0.002f, 0.016f}, kPrimer, kAlongZ);
    auto& body = shellRing(w, root, "shell1", bodyZ, {-0.07f, 0.05f, -0.02f}, {-50, 20, 35}, false);
    auto& neck = shellRing(w, root, "shell2", neckZ, {0.07f, 0.04f, -0.01f}, {45, -25, -40}, false);
    script.shell0 = &base;
    script.shell1 = &body;
    script.shell2 = &neck;

    // The camera: it starts behind and left of the cartridge, swings round to its right, then
    // to the side as the case comes apart, and chases the bullet when it speeds up.
    script.Pos1 = {0.10f, 0.045f, -0.30f};
    script.Rotate1 = {4, -10, 0};
    script.Pos2 = {0.30f, 0.035f, 0.0f};
    script.Rotate2 = {4, -80, 0};
    script.Pos3 = {0.16f, 0.07f, -0.32f};
    script.Rotate3 = {4, -12, 0};
    auto& cam = w.create("bulletCamera", &root);
    cam.setLocalPosition({-0.16f, 0.08f, -0.36f});
    // The final framing's heading is 15 degrees left of this.
    cam.setLocalEulerAngles({5, 14, 0});
    auto& c = cam.add<eng::Camera>(50.f, kBulletCameraDepth);
    c.nearClip = 0.02f;
    auto& guard = cam.add<kits::CameraWallGuard>();
    guard.subject = &root;
    guard.mask = kits::kPlayerShotMask;
    script.bulletCamera = &cam;

    script.deathsound = w.audio().clip(std::string(sound::deathCry));
    auto& rush = root.add<eng::AudioSource>();
    rush.clip = w.audio().clip(std::string(sound::bulletWhoosh));
    rush.playOnAwake = true;
    root.add<FilmDirector>();
    return root;
}

void registerTemplates(eng::World& world) {
    world.registerTemplate("RX_Bullet", buildRxBullet);
}

} // namespace scenes
