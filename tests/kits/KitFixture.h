// A headless world for the kit's tests: a floor, physics, a player fed by a plain input record,
// a test rifle with no spread, and mission hooks that write down every call the kit makes.
#pragma once

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "kits/Enemy.h"
#include "kits/FpsPlayer.h"
#include "kits/InputRecord.h"
#include "kits/MissionHooks.h"
#include "kits/Weapon.h"
#include "kits/WeaponInventory.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kittest {

inline constexpr float kFrame = 0.02f; // one physics step per frame

// Input as the game's bridge would leave it: a component carrying the record.
struct TestInput : eng::Component, kits::InputRecord {};

class RecordingHooks : public kits::MissionHooks {
public:
    explicit RecordingHooks(eng::World& world) : world_(world) {
        world.services().provide<kits::MissionHooks>(*this, owner_);
    }
    ~RecordingHooks() override { world_.services().withdraw<kits::MissionHooks>(owner_); }

    std::vector<std::string> calls;
    int kills = 0;
    bool dead = false;
    bool lastTarget = false;
    float slider = 0;
    int lastMag = -1, lastSpare = -1, ammoReports = 0;

    void civilianKilled() override { calls.push_back("civilianKilled"); }
    void enemyKilled() override {
        ++kills;
        calls.push_back("enemyKilled");
    }
    int enemiesKilled() const override { return kills; }
    void healthChanged() override { calls.push_back("healthChanged"); }
    void playerOutOfHealth() override { calls.push_back("playerOutOfHealth"); }
    void reportAmmo(int mag, int spare) override {
        lastMag = mag;
        lastSpare = spare;
        ++ammoReports;
    }
    void outOfAmmo() override { calls.push_back("outOfAmmo"); }
    void meleeInHand() override {
        if (calls.empty() || calls.back() != "meleeInHand") calls.push_back("meleeInHand");
    }
    void headShot() override { calls.push_back("headShot"); }
    bool playerDead() const override { return dead; }
    bool lastTargetToKill() const override { return lastTarget; }
    float zoomSliderValue() const override { return slider; }
    void characterDiedByAnimation(eng::Object& c) override {
        calls.push_back("diedByAnimation " + c.name());
    }

    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

private:
    eng::World& world_;
    eng::Tracked owner_;
};

inline kits::WeaponSpec testRifle() {
    kits::WeaponSpec s;
    s.name = "TestRifle";
    s.weaponClass = kits::WeaponClass::Rifle;
    s.fireRate = 10;
    s.damage = 30;
    s.magazine = 30;
    s.maxAmmo = 120;
    s.spread = 0;
    s.reloadTime = 1;
    s.zoomFov = 30;
    s.recoil = 0;
    return s;
}

// A blade that kills with one blow within 2 m.
inline kits::WeaponSpec testKnife() {
    kits::WeaponSpec s;
    s.name = "Knife";
    s.weaponClass = kits::WeaponClass::Melee;
    s.damage = 200;
    s.range = 2;
    s.fireRate = 2;
    return s;
}

class KitFixture : public ::testing::Test {
public:
    eng::World w;
    physics::PhysicsWorld& physics = physics::PhysicsWorld::of(w);

    eng::Object& box(const std::string& name, eng::Vec3 centre, eng::Vec3 size) {
        auto& o = w.create(name);
        o.setPosition(centre);
        o.add<physics::BoxCollider>(size);
        return o;
    }
    void floor() { box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }

    // The player at `at` facing +z, with the test rifle as its primary.
    kits::FpsPlayer& makePlayer(eng::Vec3 at = {0, 0, 0}) {
        auto& p = kits::FpsPlayer::create(w, at);
        in = &p.object().add<TestInput>();
        inv = p.object().get<kits::WeaponInventory>();
        inv->primaryWeapons = {testRifle()};
        inv->onLastShot = [this](eng::Vec3 at, eng::Quat) { bulletsAt.push_back(at); };
        player = &p;
        return p;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            w.input().beginFrame();
            w.advance(kFrame);
        }
    }

    // Turns the player's view onto a world point.
    void aimAt(eng::Vec3 point) {
        eng::Vec3 eye = player->cameraObject()->position();
        eng::Vec3 d = point - eye;
        float yaw = glm::degrees(std::atan2(d.x, d.z));
        float pitch = -glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
        player->setLook(yaw, pitch);
    }

    // One pull of the trigger, then long enough for the weapon to be ready again.
    void shootAt(eng::Vec3 point) {
        aimAt(point);
        in->fireHold = true;
        frames(1);
        in->fireHold = false;
        frames(6);
    }

    static eng::Vec3 headOf(const kits::Enemy& e) {
        return e.object().position() + eng::Vec3(0, 1.69f, 0.01f);
    }
    static eng::Vec3 bodyOf(const kits::Enemy& e) {
        return e.object().position() + eng::Vec3(0, 1.0f, 0);
    }

    kits::FpsPlayer* player = nullptr;
    kits::WeaponInventory* inv = nullptr;
    TestInput* in = nullptr;
    std::vector<eng::Vec3> bulletsAt;
};

} // namespace kittest
