// The gallery scene. See Gallery.h.
#include "Gallery.h"

#include "ExplosionBurst.h"
#include "Missions.h"
#include "ThemeKit.h"

#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderSettings.h"
#include "engine/World.h"
#include "kits/AnimatorParams.h"
#include "kits/Enemy.h"
#include "kits/HumanoidPose.h"
#include "kits/ImpactEffects.h"

#include <string>
#include <vector>

namespace scenes {

namespace {

using eng::Color;
using eng::Vec3;

// Plays the time line of the gallery.
class GalleryShow : public eng::Behaviour {
public:
    std::vector<eng::Handle<kits::Enemy>> people; // in the row's order
    // Runs parallel to people: buildGallery() pushes to both together, so one index means the same
    // figure in each.
    std::vector<float> speeds;                    // each one's pace on the spot
    eng::Handle<eng::Object> blast;

    void update() override {
        const float was = clock_;
        clock_ += world().time().deltaTime;
        // True only in the frame whose step crosses t: going from 0.48 to 0.52 fires at(0.5f), and
        // the next frame starts at 0.52 and does not. A long frame that crosses several times
        // fires them all. A time of 0 would never fire, since the clock starts there.
        auto at = [&](float t) { return was < t && clock_ >= t; };
        // The pace is written again every frame, except to a dying figure, whose fall must not be
        // driven as a walk.
        for (std::size_t i = 0; i < people.size() && i < speeds.size(); ++i)
            if (auto* e = people[i].get())
                if (auto* pose = e->object().get<kits::HumanoidPose>(); pose && !pose->dying())
                    pose->speed = speeds[i];
        auto& fx = kits::ImpactEffects::in(world());
        // Index 3 is the Gunman in buildGallery()'s row, and index 1 below is CivilianInACap.
        // Reordering the row changes who is hit.
        if (at(0.5f) && people.size() > 3)
            if (auto* e = people[3].get()) {
                // About chest height on a standing figure, measured up from its feet.
                const Vec3 p = e->object().position() + Vec3(0, 1.3f, 0);
                // This one goes through the enemy's own hit handling; the hit at 0.8 s only shows
                // the effect and makes the pose fall.
                e->takeHit(1.f, "Body", p, {0, 0, 1});
                fx.hit(kits::ImpactEffects::Surface::Flesh, p, {0, 0, -1}, {0, 0, 1});
            }
        if (at(0.8f) && people.size() > 1)
            if (auto* e = people[1].get()) {
                const Vec3 p = e->object().position() + Vec3(0, 1.3f, 0);
                fx.hit(kits::ImpactEffects::Surface::Flesh, p, {0, 0, -1}, {0, 0, 1});
                if (auto* pose = e->object().get<kits::HumanoidPose>())
                    pose->fall({0, 0, 1}, false);
            }
        // Six impacts, 0.2 s apart from 1 s to 2 s, walk from left to right while the height
        // cycles through three values. For i = 4 that is 1.8 s, x = 1.8 and a height of 0.6 + 0.3
        // * 1 = 0.9.
        for (int i = 0; i < 6; ++i)
            if (at(1.f + 0.2f * static_cast<float>(i)))
                fx.hit(kits::ImpactEffects::Surface::Hard,
                       {-3.f + 1.2f * static_cast<float>(i),
                        0.6f + 0.3f * static_cast<float>(i % 3), 5.8f},
                       {0, 0, -1}, {0.1f, 0, 1});
        // Switching the object on is what starts the burst, through its onEnable().
        if (at(2.5f))
            if (auto* b = blast.get()) b->setActive(true);
    }

private:
    // Only ever moves forward, so the time line plays once.
    float clock_ = 0.f;
};

} // namespace

void buildGallery(eng::SceneBuild& build) {
    eng::World& w = build.world();
    auto& rs = w.renderSettings();
    rs.sky = {0.45f, 0.62f, 0.85f, 1};
    rs.sunDirection = glm::normalize(Vec3(0.5f, -0.8f, 0.45f));
    rs.sunColor = {1, 0.96f, 0.88f, 1};
    rs.sunIntensity = 1.f;
    rs.ambient = {0.42f, 0.45f, 0.5f, 1};
    rs.fog = false;

    auto& cam = w.create("MainCamera");
    cam.setTag("MainCamera");
    cam.add<eng::Camera>(55.f);
    cam.setPosition(Vec3(0, 1.7f, -6.5f));
    cam.lookAt(Vec3(0, 1.1f, 2.f));

    auto& ground = w.create("Ground");
    eng::MeshRenderer::Material asphalt;
    asphalt.texture = "asphalt";
    asphalt.color = Color{0.5f, 0.5f, 0.52f, 1};
    asphalt.textureScale = eng::Vec2(0.25f);
    asphalt.metricUv = true;
    ground.add<eng::MeshRenderer>(eng::Mesh::plane(eng::Vec2(60, 60)), asphalt).castsShadows =
        false;
    auto& wall = w.create("Wall");
    eng::MeshRenderer::Material brick;
    brick.texture = "brick";
    brick.color = Color{0.8f, 0.5f, 0.4f, 1};
    brick.metricUv = true;
    wall.add<eng::MeshRenderer>(eng::Mesh::box(Vec3(16, 4, 0.4f)), brick);
    // Half of the wall's height of 4, so its foot rests on the ground.
    wall.setPosition(Vec3(0, 2, 6.2f));

    using K = WalkerPlacement::Kind;
    struct Person {
        const char* name;
        K kind;
        // For a civilian, leaving this empty also selects the capped look further down.
        std::optional<Color> shirt;
        bool armed, civilian;
        float speed;
        // Animator flags switched on once the figure is made. They go with speed: Walk with 1.2,
        // Run with 4 and Attacking with 0, so the flags and the pace tell the same story.
        std::vector<const char*> params;
    };
    const Person row[] = {
        {"Civilian", K::Civilian, Color{0.7f, 0.3f, 0.35f, 1}, false, true, 1.2f, {"Walk"}},
        {"CivilianInACap", K::Civilian, std::nullopt, false, true, 4.f, {"Run"}},
        {"Target", K::Fleeing, std::nullopt, false, false, 1.2f, {"Walk"}},
        {"Gunman", K::Gunman, std::nullopt, true, false, 4.f, {"Run", "FirstIdleDone"}},
        {"Soldier", K::Gunman, std::nullopt, true, false, 0.f, {"Attacking", "FirstIdleDone"}},
        {"Bomber", K::Bomber, std::nullopt, false, false, 1.2f, {"Walk"}},
    };
    auto& show = w.create("Show").add<GalleryShow>();
    // Six figures 1.8 apart run from -4.5 to 4.5, centred on the camera at x = 0. Another figure
    // needs a new start to keep the row centred.
    float x = -4.5f;
    for (const Person& p : row) {
        WalkerPlacement wp;
        wp.kind = p.kind;
        wp.shirt = p.shirt;
        wp.height = 1.78f;
        kits::Enemy::Setup setup;
        setup.name = p.name;
        setup.civilian = p.civilian;
        setup.armed = p.armed;
        setup.bomber = p.kind == K::Bomber;
        // Three cases, tried in order: the Soldier, picked by name, has a ready-made style; a
        // civilian without a shirt colour gets the walker style with cap and shirt replaced; the
        // others get the walker style as it is. The string_view makes the test compare text, where
        // two plain char pointers would compare addresses.
        setup.style = std::string_view(p.name) == "Soldier" ? kits::Enemy::soldierStyle()
                      : p.kind == K::Civilian && !p.shirt
                          ? [&] {
                                auto s = walkerStyle(w, wp);
                                s.headwear = kits::Humanoid::Style::Headwear::Cap;
                                s.headwearColor = {0.85f, 0.85f, 0.82f, 1};
                                s.shirt = {0.3f, 0.55f, 0.7f, 1};
                                return s;
                            }()
                          : walkerStyle(w, wp);
        // Turned a little toward the eye, so faces and fronts show.
        kits::Enemy& e = kits::Enemy::create(w, Vec3(x, 0, 2.f), 200.f - x * 3.f, setup);
        // Nobody is there to hunt or shoot at, and the figures have to keep their places in the
        // row for the time line.
        e.huntsPlayer = false;
        e.returnsFire = false;
        if (auto* params = e.object().get<kits::AnimatorParams>())
            for (const char* b : p.params)
                params->setBool(b, true);
        show.people.push_back(&e);
        show.speeds.push_back(p.speed);
        x += 1.8f;
    }
    auto& effects = w.create("Effects");
    auto& boom = w.create("Blast", &effects);
    boom.setPosition(Vec3(4.5f, 0, 4.f));
    // Switched off before the burst is added, so the blast does not go off while the scene is
    // being built; GalleryShow switches it on at 2.5 s.
    boom.setActive(false);
    boom.add<ExplosionBurst>();
    show.blast = &boom;
}

} // namespace scenes
