// The last kill's bullet: its timed shell sequence, the creep-then-strike flight that stops on
// the hit point, the framing presets and their easing, the arrival (the log line, the kill of
// the right character, the death sound, the mission controller's flag), and what it does with
// a second bullet, a vanished target or a hit object with no character above it. The hit point
// comes from real shots of the kit's player at kit soldiers, with a mission controller that
// hands the last kill over as it does in a mission.
#include "kits/KitFixture.h"

#include "controls/bulletscript.h"
#include "engine/Camera.h"
#include "kits/CameraWallGuard.h"
#include "kits/CharacterRegistry.h"
#include "kits/PathFollower.h"
#include "mission/GameManager.h"
#include "mission/HumanController.h"
#include "physics/Rigidbody.h"
#include "scenes/RxBullet.h"
#include "scenes/Sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using eng::Object;
using eng::Vec3;

namespace {

// The frame step behind the timings below. A tolerance of 1.5 * kDt is 0.03 s, so an event may be
// seen one frame early or late, but not two.
constexpr float kDt = kittest::kFrame; // 0.02 s

// What the test template sets; a case changes only what it is about.
struct Presets {
    // The template builder copies these values when a bullet is instantiated, so a case has to
    // change them before it calls bulletBefore; a bullet already in flight keeps what it was built
    // with.
    Vec3 pos1{0.1f, 0.05f, -0.3f}, pos2{0.3f, 0.f, 0.f}, pos3{0.f, 0.1f, -0.4f};
    Vec3 rot1{5, -10, 0}, rot2{0, -80, 0}, rot3{2, 0, 0};
    Vec3 cameraStartPos{-0.1f, 0.f, -0.3f};
    Vec3 cameraStartRot{0, 10, 0};
    bool place1 = true;
};

// Sets up one mission whose first kill is also its last, and drives the bullet through the kit. A
// test places a soldier, calls kill() for the hit point, makes a bullet with bulletBefore() and
// then steps frames. The order matters: kill() needs the controller to say that one kill is left,
// and the bullet is aimed at the point which that shot recorded.
class BulletFixture : public kittest::KitFixture {
public:
    GameManager* gm = nullptr;
    Presets presets;
    // A tenth of a second of constant signal (4410 samples at 44100 a second). deathCries()
    // recognises it by comparing the shared pointer, so the same clip reference must be the one
    // given to the bullet.
    eng::ClipRef cry =
        std::make_shared<eng::AudioClip>("TestCry", 44100, std::vector<float>(4410, 0.1f));

    BulletFixture() {
        floor();
        // Before the player: the controller's set-up freezes time and the player's start
        // lets it run again, as in a mission scene.
        gm = &w.create("GameManager").add<GameManager>();
        // With a target of one, the very first soldier shot is the last kill, and kill() works
        // without any earlier shooting.
        gm->TargetKills = 1;
        makePlayer();
        // The lambda captures the fixture and builds a new bullet on each instantiate, reading the
        // presets as they stand at that moment.
        w.registerTemplate("RX_Bullet",
                           [this](eng::World& world) -> Object& { return buildTestBullet(world); });
        // An empty scene under the name the controller loads on completion, so that a test can
        // watch sceneName() change to it.
        w.registerScene("LevelComplete", [](eng::SceneBuild&) {});
        frames(2);
    }

    // Builds a small stand-alone bullet: a root with the script, and the visible bullet, the
    // camera and three shells as its children. The visible bullet is a child of its own because it
    // disappears on arrival while the root and camera remain.
    Object& buildTestBullet(eng::World& world) {
        auto& root = world.create("RX_Bullet");
        auto& s = root.add<bulletscript>();
        s.Bullet = &world.create("Bullet", &root);
        auto& cam = world.create("bulletCamera", &root);
        cam.setLocalPosition(presets.cameraStartPos);
        cam.setLocalEulerAngles(presets.cameraStartRot);
        cam.add<eng::Camera>(50.f, 10.f);
        s.bulletCamera = &cam;
        // Pointers to the script's three separate handle fields, which lets the loop below fill
        // them by index.
        eng::Handle<Object>* shells[] = {&s.shell0, &s.shell1, &s.shell2};
        for (int i = 0; i < 3; ++i) {
            auto& shell = world.create("shell" + std::to_string(i), &root);
            shell.setLocalPosition({0, 0, -0.05f * float(i + 1)});
            // The effect is the shell's only child and starts switched off, so
            // child(0)->activeSelf() in the timing test tells when the routine switched it on.
            world.create("Fx", &shell).setActive(false);
            *shells[i] = &shell;
        }
        s.Pos1 = presets.pos1;
        s.Pos2 = presets.pos2;
        s.Pos3 = presets.pos3;
        s.Rotate1 = presets.rot1;
        s.Rotate2 = presets.rot2;
        s.Rotate3 = presets.rot3;
        s.Place1 = presets.place1;
        s.deathsound = cry;
        return root;
    }

    // Another last kill for the same controller: the earlier one's completion (and its pending
    // result scene) is called off, so that the next character is not switched off with it.
    void openLastKill() {
        gm->cancelInvoke();
        // Going back to zero kills with a target of one leaves a single kill open again. kill()
        // checks LastTargetTokill first, so a test with several kills calls this before each of
        // them.
        gm->EnemiesKilled = 0;
        gm->BulletHittedEnemy = false;
        frames(1);
    }

    // Creates a soldier whose death is animated, which is what lets it stay standing after the
    // head shot until the bullet arrives. The two frames let it start up before anything shoots at
    // it.
    kits::Enemy& soldier(Vec3 at, Object* parent = nullptr) {
        kits::Enemy::Setup setup;
        setup.deathByAnimation = true;
        auto& e = kits::Enemy::create(w, at, 180.f, setup, parent);
        frames(2);
        return e;
    }

    // The last kill, through the kit: a head shot records the hit point and the collider's
    // object while the controller says a single kill is left.
    Vec3 kill(kits::Enemy& e) {
        // These checks are EXPECT rather than ASSERT because a fatal assertion cannot be used in a
        // function that returns a value. After a failure the test goes on with whatever point was
        // recorded last.
        EXPECT_TRUE(gm->LastTargetTokill) << "the controller hands the last kill over";
        shootAt(headOf(e));
        EXPECT_TRUE(e.dead());
        EXPECT_NE(inv->lastHitObject(), nullptr);
        return inv->lastTargetHitPoint();
    }

    // A bullet `distance` from the hit point, on the line from the player's eye.
    bulletscript& bulletBefore(Vec3 hitPoint, float distance) {
        // The hit point must differ from the eye, or the direction cannot be normalised. No frame
        // runs here, so the caller gets the bullet in its initial state, with its shells still
        // attached.
        Vec3 eye = player->cameraObject()->position();
        Vec3 dir = glm::normalize(hitPoint - eye);
        Object* o = w.instantiate("RX_Bullet", hitPoint - dir * distance);
        EXPECT_NE(o, nullptr);
        return *o->get<bulletscript>();
    }

    // Frames until `done` holds or `seconds` pass; the scaled time it took.
    float runUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before the first frame, so one that already holds gives 0. The
        // result counts whole frames and is not a sign of success: after a timeout it is at or
        // just past `seconds`, so callers check the condition again.
        float t = 0;
        while (t < seconds && !done()) {
            frames(1);
            t += kDt;
        }
        return t;
    }

    int deathCries() {
        // Taking the events removes them from the queue, so the count is added up in `cries`. Each
        // call returns the total for the whole test, which is how a second call can show that no
        // further cry was played.
        int n = 0;
        for (auto& e : w.audio().takeEvents())
            if (e.clip == cry) ++n;
        cries += n;
        return cries;
    }
    int cries = 0;
};

// Heading in degrees from the forward axis: 0 along +z, 90 along +x, within -180 to 180. A camera
// at 350 therefore reads -10, and callers compare through std::remainder(..., 360) instead of
// subtracting directly.
float headingOf(const Object& o) {
    Vec3 f = o.localRotation() * Vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

} // namespace

TEST_F(BulletFixture, TheShellPiecesBreakAwayOnTimeAndThePresetsFollow) {
    auto& target = soldier({0, 0, 30});
    Vec3 hit = kill(target);
    auto& b = bulletBefore(hit, 20);
    // Plain pointers taken while the shells are still children. Breaking away changes a shell's
    // parent but not the object, so they stay usable throughout the loop.
    Object* shells[] = {b.shell0.get(), b.shell1.get(), b.shell2.get()};
    Object* bulletObject = &b.object();

    struct Seen {
        float detached = -1, effect = -1;
    } seen[3];
    float place2On = -1, place3On = -1;
    float t = 0;
    // The routine starts in the first frame's start step.
    for (int i = 0; i < 130; ++i) {
        // The time is advanced at the end of the loop body, so whatever happens in the first frame
        // is recorded as 0, as shell0's break-away is. The 130 frames cover 2.6 s, past the last
        // event at 1.9 s and before the arrival at about 3.13 s.
        frames(1);
        for (int k = 0; k < 3; ++k) {
            if (seen[k].detached < 0 && shells[k]->parent() != bulletObject) seen[k].detached = t;
            if (seen[k].effect < 0 && shells[k]->child(0)->activeSelf()) seen[k].effect = t;
        }
        if (place2On < 0 && b.Place2) place2On = t;
        if (place3On < 0 && b.Place3) place3On = t;
        t += kDt;
    }
    struct Expect {
        const char* piece;
        float detachedAt;
        float effectAt; // -1: never switched on
    };
    const Expect expected[] = {{"shell0", 0.f, -1}, {"shell1", 0.9f, 0.9f}, {"shell2", 1.4f, 1.4f}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(seen[k].detached, expected[k].detachedAt, 1.5f * kDt) << expected[k].piece;
        if (expected[k].effectAt < 0)
            EXPECT_LT(seen[k].effect, 0) << expected[k].piece;
        else
            EXPECT_NEAR(seen[k].effect, expected[k].effectAt, 1.5f * kDt) << expected[k].piece;
        EXPECT_EQ(shells[k]->parent(), nullptr) << expected[k].piece << " is a root of the scene";
    }
    EXPECT_NEAR(place2On, 0.7f, 1.5f * kDt);
    EXPECT_NEAR(place3On, 1.9f, 1.5f * kDt);
    EXPECT_FALSE(b.Place1);
    EXPECT_FALSE(b.Place2) << "preset 2 gives way to preset 3";
}

TEST_F(BulletFixture, ADetachedPieceStaysWhereItBrokeAwayWhileTheBulletMovesOn) {
    auto& target = soldier({0, 0, 40});
    Vec3 hit = kill(target);
    auto& b = bulletBefore(hit, 30);
    frames(1);
    Object* shell = b.shell0.get();
    Vec3 at = shell->position();
    Vec3 bulletAt = b.object().position();
    // Forty frames are 0.8 s. Creeping at 1 % of 30 units a second the bullet covers about 0.24,
    // just over the 0.2 asked for below; a shell still attached would have moved as far.
    frames(40);
    EXPECT_LT(glm::length(shell->position() - at), 1e-5f);
    EXPECT_GT(glm::length(b.object().position() - bulletAt), 0.2f);
}

TEST_F(BulletFixture, FiftyUnitsCreepAtHalfAUnitASecondThenStrikeAtForty) {
    auto& target = soldier({0, 0, 60});
    Vec3 hit = kill(target);
    auto& b = bulletBefore(hit, 50);
    const Vec3 from = b.object().position();
    const Vec3 dir = glm::normalize(hit - from);

    std::vector<float> travelled; // after each frame
    float arrivedAt = -1;
    bool overshot = false;
    for (int i = 0; i < 250 && arrivedAt < 0; ++i) {
        frames(1);
        Vec3 p = b.object().position();
        travelled.push_back(glm::length(p - from));
        // The offset from the hit point is projected on the flight direction: negative before the
        // point, positive beyond it. Checking it in each frame catches an overshoot that is
        // corrected a frame later.
        overshot |= glm::dot(p - hit, dir) > 1e-4f;
        if (w.log().contains("rchd")) arrivedAt = float(i + 1) * kDt;
    }
    // Entry i is the distance after i + 1 frames, so index 49 stands for 1 s and index 94 for 1.9
    // s.
    ASSERT_GT(travelled.size(), 100u);
    // Creeping: 1 % of 50 per second.
    EXPECT_NEAR(travelled[49], 0.5f, 0.02f) << "after 1 s";
    EXPECT_NEAR(travelled[94], 0.95f, 0.03f) << "after 1.9 s";
    // Fast: 80 % of 50 per second, 0.8 units a frame.
    EXPECT_NEAR(travelled[120] - travelled[119], 0.8f, 1e-3f);
    // 1.9 s of creeping covers 0.95 units; the remaining 49.05 at 40 a second take 1.23 s, 3.13 s
    // together. Both speeds are shares of the starting distance, so a flight from 15 units takes
    // just as long.
    EXPECT_NEAR(arrivedAt, 3.13f, 0.05f);
    EXPECT_FALSE(overshot);
    for (std::size_t i = 1; i < travelled.size(); ++i)
        ASSERT_GE(travelled[i] + 1e-5f, travelled[i - 1]) << "frame " << i;
    EXPECT_LT(glm::length(b.object().position() - hit), 1e-5f);
    frames(30);
    EXPECT_LT(glm::length(b.object().position() - hit), 1e-5f) << "it stays on the point";
}

TEST_F(BulletFixture, TheCameraEasesTowardTheActivePresetAsPlainNumbers) {
    struct Case {
        const char* name;
        Vec3 startRot;
        Vec3 rot1;
        bool place1;
        float frameDt;
        // Eight times the frame time, limited to 1: 0.02 s gives 0.16, 0.05 s gives 0.4, 0.125 s
        // gives exactly 1, and 0.3 s would give 2.4 without the limit.
        float fraction; // of the way to preset 1 after the first frame; 0: untouched
    };
    const Case cases[] = {
        {"eight times the frame", {0, 10, 0}, {0, 350, 0}, true, 0.02f, 0.16f},
        {"350 from 10 sweeps the 340 between", {0, 10, 0}, {0, 350, 0}, true, 0.05f, 0.4f},
        {"an eighth of a second snaps", {4, 20, 0}, {10, -30, 5}, true, 0.125f, 1.f},
        {"a longer frame snaps, never beyond", {4, 20, 0}, {10, -30, 5}, true, 0.3f, 1.f},
        {"no preset flag: the camera is left alone", {4, 20, 0}, {10, -30, 5}, false, 0.05f, 0.f},
    };
    auto& target = soldier({0, 0, 40});
    Vec3 hit = kill(target);
    for (const Case& c : cases) {
        presets.cameraStartRot = c.startRot;
        presets.rot1 = c.rot1;
        presets.place1 = c.place1;
        auto& b = bulletBefore(hit, 20);
        Object& cam = *b.bulletCamera.get();
        const Vec3 startPos = cam.localPosition();
        w.input().beginFrame();
        // One step of the case's own length, since frames() always advances by the fixed test
        // frame.
        w.advance(c.frameDt);
        // Plain interpolation of the numbers, with no wrapping at 360. From 10 to 350 at 0.4 this
        // is 10 + 340 * 0.4 = 146, whereas the short way round would give 2.
        Vec3 wantRot = c.startRot + (c.rot1 - c.startRot) * c.fraction;
        Vec3 wantPos = startPos + (presets.pos1 - startPos) * c.fraction;
        EXPECT_LT(glm::length(b.cameraAngles() - wantRot), 1e-3f) << c.name;
        EXPECT_LT(glm::length(cam.localPosition() - wantPos), 1e-4f) << c.name;
        // The rotation itself, not only the numbers kept for it.
        float want = wantRot.y;
        float got = headingOf(cam);
        float diff = std::remainder(got - want, 360.f);
        EXPECT_NEAR(diff, 0.f, 0.05f) << c.name << ": heading " << got << ", want " << want;
        // Each case removes its bullet and lets a frame pass, because a bullet made while another
        // is on screen does not get the camera.
        b.object().destroy();
        frames(1);
    }
}

TEST_F(BulletFixture, HeadingsSweepAsPlainNumbersFrameAfterFrame) {
    struct Case {
        float from, to;
        bool passesBehind; // half-way the camera looks backwards
    };
    const Case cases[] = {
        {10, 350, true},  // through the 340 between, not the 20 across 0
        {20, -30, false}, // below 0 without jumping to 330 and spinning back
        {350, 10, true},
    };
    auto& target = soldier({0, 0, 40});
    Vec3 hit = kill(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        presets.cameraStartRot = {0, c.from, 0};
        presets.rot1 = {0, c.to, 0};
        auto& b = bulletBefore(hit, 20);
        float last = c.from;
        bool lookedBack = false;
        // Each frame closes 0.16 of the remaining gap, so after 30 frames 0.84^30, about 0.5 %, is
        // left: 1.8 degrees of the 340, inside the 3 allowed after the loop.
        for (int i = 0; i < 30; ++i) { // within preset 1's 0.7 s
            frames(1);
            float h = b.cameraAngles().y;
            // The heading may only move toward its goal and never pass it, whichever direction the
            // case runs in. A wrap from -1 to 359 would fail here at once.
            EXPECT_TRUE(c.to > c.from ? h >= last - 1e-3f && h <= c.to + 1e-3f
                                      : h <= last + 1e-3f && h >= c.to - 1e-3f)
                << "frame " << i << ": " << h << " after " << last;
            last = h;
            float real = headingOf(*b.bulletCamera.get());
            EXPECT_NEAR(std::remainder(real - h, 360.f), 0.f, 0.05f) << "frame " << i;
            // Within 30 degrees of straight back. The sweep from 10 reaches about 181 in its
            // fourth frame and so is seen, while 20 to -30 never comes near.
            lookedBack |= std::abs(std::remainder(real - 180.f, 360.f)) < 30.f;
        }
        EXPECT_NEAR(last, c.to, 3.f);
        EXPECT_EQ(lookedBack, c.passesBehind);
        b.object().destroy();
        frames(1);
    }
}

TEST_F(BulletFixture, ArrivalKillsSetsTheFlagPlaysTheCryAndSettlesIntoTheFinalFraming) {
    auto& target = soldier({0, 0, 25});
    Vec3 hit = kill(target);
    // The shot has already made dead() true, but the fall is held back; dying() turns true only
    // when the bullet strikes.
    EXPECT_FALSE(target.dying()) << "the death by animation waits for the bullet";
    auto& b = bulletBefore(hit, 15);
    const Vec3 start = presets.cameraStartRot;
    float t = runUntil([&] { return b.arrived(); }, 5.f);
    EXPECT_NEAR(t, 3.13f, 0.06f);
    EXPECT_EQ(w.log().count("rchd"), 1u);
    EXPECT_TRUE(gm->BulletHittedEnemy);
    EXPECT_TRUE(target.dying());
    EXPECT_EQ(deathCries(), 1);
    EXPECT_FALSE(b.Bullet) << "the visible bullet goes";
    frames(1);
    EXPECT_TRUE(b.object().activeInHierarchy()) << "the bullet object and its camera stay";

    frames(100);
    // The final framing is preset 3 with a fixed offset, here (0, 0.9, -2.4). The angles do not
    // come from Rotate3: the pitch is 25 and the heading is the camera's starting one less 15,
    // here -5.
    const Vec3 finalPos = presets.pos3 + Vec3(0, 0.8f, -2.f);
    const Vec3 finalRot{25, start.y - 15, start.z};
    EXPECT_LT(glm::length(b.bulletCamera->localPosition() - finalPos), 1e-3f);
    EXPECT_LT(glm::length(b.cameraAngles() - finalRot), 1e-2f);
    EXPECT_EQ(w.log().count("rchd"), 1u) << "arrives once";
    EXPECT_EQ(deathCries(), 1);
    // The controller completed the mission on the kill; the result follows 6 s later.
    runUntil([&] { return w.sceneName() == "LevelComplete"; }, 4.f);
    EXPECT_EQ(w.sceneName(), "LevelComplete");
}

TEST_F(BulletFixture, ABulletStartingOnThePointArrivesAtOnceAndStillSwitchesToTheFinalFraming) {
    auto& target = soldier({0, 0, 25});
    Vec3 hit = kill(target);
    Object* o = w.instantiate("RX_Bullet", hit);
    auto& b = *o->get<bulletscript>();
    frames(1);
    EXPECT_TRUE(b.arrived());
    EXPECT_TRUE(target.dying());
    // The arrival comes in the first frame, long before the timed sequence switches preset 3 on at
    // 1.9 s. The final framing has to wait for that flag, and the 80 frames after it let the
    // easing settle.
    runUntil([&] { return b.Place3; }, 3.f);
    frames(80);
    EXPECT_LT(glm::length(b.bulletCamera->localPosition() - (presets.pos3 + Vec3(0, 0.8f, -2.f))),
              1e-3f);
}

TEST_F(BulletFixture, TheKillGoesToTheNearestWalkerAboveTheHitObject) {
    struct Case {
        const char* name;
        bool walkerOnCharacter;
        bool walkerAbove; // on an object the character stands in
    };
    const Case cases[] = {
        {"walker on the character", true, false},
        {"the nearest of two walkers", true, true},
        {"walker on an ancestor only", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openLastKill();
        auto& group = w.create(std::string("Group ") + c.name);
        // The outer walker sits on the group, one level above the soldier, so the search upwards
        // from the hit collider's object meets it only after any walker on the character itself.
        HumanController* outer = c.walkerAbove ? &group.add<HumanController>() : nullptr;
        auto& target = soldier({0, 0, 25}, &group);
        HumanController* inner =
            c.walkerOnCharacter ? &target.object().add<HumanController>() : nullptr;
        frames(1);
        Vec3 hit = kill(target);
        auto& b = bulletBefore(hit, 5);
        runUntil([&] { return b.arrived(); }, 5.f);
        ASSERT_TRUE(b.arrived());
        HumanController* nearest = inner ? inner : outer;
        EXPECT_TRUE(nearest->isDead());
        if (inner && outer) {
            EXPECT_FALSE(outer->isDead()) << "only the nearest";
        }
        b.object().destroy();
        group.destroy();
        frames(1);
    }
}

TEST_F(BulletFixture, TwoBulletsOnlyTheFirstToArriveKillsAndTheSecondLeavesTheScreenToIt) {
    auto& target = soldier({0, 0, 25});
    auto& walker = target.object().add<HumanController>();
    Vec3 hit = kill(target);
    auto& first = bulletBefore(hit, 10);
    // A head start of 0.2 s: both bullets fly equally long, so the first one arrives first by that
    // margin.
    frames(10);
    auto& second = bulletBefore(hit, 10);
    frames(1);
    EXPECT_EQ(w.log().count("another bullet is already on screen"), 1u);
    EXPECT_FALSE(second.bulletCamera->get<eng::Camera>()->enabled);
    EXPECT_EQ(eng::Camera::current(w), first.bulletCamera->get<eng::Camera>());
    runUntil([&] { return first.arrived(); }, 5.f);
    EXPECT_TRUE(walker.isDead());
    // Position is the only usable sign here, because arrived() stays false on the second bullet
    // even when it has reached the point.
    float t = runUntil([&] { return glm::length(second.object().position() - hit) < 1e-5f; }, 2.f);
    EXPECT_LT(t, 2.f) << "the second one still flies to the point";
    frames(20);
    EXPECT_EQ(w.log().count("rchd"), 1u);
    EXPECT_EQ(deathCries(), 1);
    EXPECT_FALSE(second.arrived());
    EXPECT_TRUE(second.Bullet) << "nothing happens on its arrival";
}

TEST_F(BulletFixture, ALaterHitPointTurnsTheFlyingBullet) {
    auto& target = soldier({0, 0, 25});
    auto& other = soldier({3, 0, 25});
    // The completion switches every registered character off; this one is kept in play.
    kits::CharacterRegistry::of(w).remove(other.object());
    Vec3 hit = kill(target);
    auto& b = bulletBefore(hit, 10);
    frames(5);
    // A head shot at another character while the last kill is open records a new point.
    shootAt(headOf(other));
    Vec3 newPoint = inv->lastTargetHitPoint();
    // Makes sure the two points are far enough apart for the final position to tell which of them
    // the bullet flew to.
    ASSERT_GT(glm::length(newPoint - hit), 1.f);
    runUntil([&] { return b.arrived(); }, 5.f);
    EXPECT_LT(glm::length(b.object().position() - newPoint), 1e-5f);
}

TEST_F(BulletFixture, BadTargetsLogOneLineAndTheMissionStillEnds) {
    struct Case {
        const char* name;
        std::function<void(kits::Enemy&)> spoil; // during the flight
        const char* line;
    };
    const Case cases[] = {
        {"the target destroyed mid-flight", [](kits::Enemy& e) { e.object().destroy(); },
         "the target was destroyed before the bullet arrived"},
        {"no walker or soldier above the hit object",
         [this](kits::Enemy& e) { w.destroy(static_cast<eng::Component&>(e)); },
         "no walker or soldier above"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openLastKill();
        auto& target = soldier({0, 0, 25});
        Vec3 hit = kill(target);
        auto& b = bulletBefore(hit, 8);
        frames(20);
        c.spoil(target);
        runUntil([&] { return b.arrived(); }, 5.f);
        EXPECT_TRUE(b.arrived());
        // Each case expects a different line, so the count of one holds although both cases write
        // to the same log.
        EXPECT_EQ(w.log().count(c.line), 1u);
        EXPECT_TRUE(gm->BulletHittedEnemy);
        frames(30);
        EXPECT_EQ(w.log().count(c.line), 1u) << "once";
        b.object().destroy();
        frames(1);
    }
    // openLastKill() called off the first case's completion, but nothing cancels the last one, so
    // its result scene must still load.
    runUntil([&] { return w.sceneName() == "LevelComplete"; }, 8.f);
    EXPECT_EQ(w.sceneName(), "LevelComplete");
}

TEST_F(BulletFixture, TheGameTemplateTakesTheScreenAndCarriesEverythingTheBulletNeeds) {
    scenes::addSounds(w.audio());
    // Registers the game's own RX_Bullet in place of the small test one, so the checks below look
    // at the real template.
    scenes::registerTemplates(w);
    // As the kit does by default: the bullet is made within the killing shot.
    inv->onLastShot = [this](Vec3 at, eng::Quat rotation) {
        w.instantiate("RX_Bullet", at, rotation);
    };
    struct Case {
        const char* name;
        bool walker;
    };
    const Case cases[] = {{"a soldier", false}, {"a walker", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openLastKill();
        auto& target = soldier({0, 0, 25});
        HumanController* walker = c.walker ? &target.object().add<HumanController>() : nullptr;
        frames(1);
        kill(target);
        // kill() already made the bullet through the callback above, so it is looked up rather
        // than instantiated. The lookup finds the right one because each case destroys its bullet
        // at the end.
        auto* b = w.findFirst<bulletscript>();
        ASSERT_NE(b, nullptr);
        Object* o = &b->object();
        ASSERT_TRUE(b->Bullet && b->bulletCamera && b->shell0 && b->shell1 && b->shell2);
        for (Object* shell : {b->shell0.get(), b->shell1.get(), b->shell2.get()})
            EXPECT_NE(shell->child(0), nullptr) << shell->name() << " has its effect";
        // The last shell is the one to check: it leaves at 1.4 s, while the first breaks away in
        // the bullet's first frame.
        EXPECT_EQ(b->shell2->parent(), o) << "not broken away yet";
        EXPECT_EQ(b->bulletCamera->parent(), o);
        ASSERT_TRUE(b->deathsound);
        EXPECT_EQ(b->deathsound->name, scenes::sound::deathCry);
        EXPECT_EQ(eng::Camera::current(w), b->bulletCamera->get<eng::Camera>());
        runUntil([&] { return b->arrived(); }, 5.f);
        frames(2);
        EXPECT_TRUE(!walker || walker->isDead());
        EXPECT_TRUE(target.dying()) << "the target falls on the strike";
        EXPECT_TRUE(target.object().activeInHierarchy())
            << "the film's subject stays in view after the mission is complete";
        o->destroy();
        frames(1);
    }
}

TEST_F(BulletFixture, TheFilmCameraIsPulledOutOfStaticWallsOnly) {
    struct Case {
        const char* name;
        bool wall;
        bool wallMoves; // a body with a rigid body, not scenery
        bool pulled;
    };
    const Case cases[] = {
        {"nothing between", false, false, false},
        {"a wall between subject and camera", true, false, true},
        {"a moving body between", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& subject = w.create("Subject");
        subject.setPosition({20, 1, 0});
        auto& cam = w.create("Cam", &subject);
        auto& guard = cam.add<kits::CameraWallGuard>();
        guard.subject = &subject;
        guard.margin = 0.2f;
        Object* wall = nullptr;
        if (c.wall) {
            // Its near face 1 m behind the subject, the camera 3 m behind.
            wall = &box("Wall", {20, 1, -1.5f}, {4, 4, 1});
            // Kinematic, so that the body stays where it was put and still blocks the line; what
            // differs from the wall case is the rigid body alone.
            if (c.wallMoves) wall->add<physics::Rigidbody>(1.f).setKinematic(true);
        }
        frames(2);
        // The camera is moved only after everything has started, so the single frame that follows
        // shows what the guard does with it.
        cam.setLocalPosition({0, 0, -3});
        frames(1);
        EXPECT_EQ(guard.pulledIn(), c.pulled);
        float behind = subject.position().z - cam.position().z;
        // The wall is 1 deep around z = -1.5, so its near face is at -1; less the margin of 0.2
        // the camera ends 0.8 behind the subject. Otherwise it keeps its full 3.
        EXPECT_NEAR(behind, c.pulled ? 0.8f : 3.f, 1e-3f) << "just short of a wall, if any";
        subject.destroy();
        if (wall) wall->destroy();
        frames(1);
    }
}
