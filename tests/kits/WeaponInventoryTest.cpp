// The inventory's own working: the select-weapon routine, reloading, the visible model, muzzle
// flash, hit marks, recoil, bombers' parts, and the desktop input that can drive it all.
#include "KitFixture.h"

#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "kits/CombatFeedback.h"
#include "kits/DesktopInput.h"
#include "kits/HitMark.h"
#include "kits/WeaponModel.h"

namespace kittest {
namespace {

using WeaponInventoryTest = KitFixture;

// Drives a player's weapon inventory by writing to its input record, or by starting its routines
// directly, then stepping the world in frames of kFrame and checking what the inventory, the scene
// and the feedback services show. Weapon lists and specs are changed after makePlayer but before
// the first frame, so that the weapons in the slots reflect them. Presses are set for one frame
// and cleared by hand, because a field left on would act again in later frames. Waits are counted
// in frames, 50 to the second, with a few to spare where a time is rounded down.
int countNamed(eng::World& w, const std::string& name) {
    int n = 0;
    for (auto* r : w.findAll<eng::MeshRenderer>())
        if (r->object().name() == name) ++n;
    return n;
}

TEST_F(WeaponInventoryTest, selectWeaponLowersThenRaisesAndHoldsWhileFrozen) {
    floor();
    makePlayer();
    kits::WeaponSpec pistol = testRifle();
    pistol.name = "Pistol";
    pistol.weaponClass = kits::WeaponClass::Pistol;
    inv->secondaryWeapons = {pistol};
    frames(1);
    ASSERT_EQ(inv->currentWeaponIndex(), 1);
    EXPECT_TRUE(inv->slot(1)->object().activeInHierarchy());
    EXPECT_FALSE(inv->slot(2)->object().activeInHierarchy());

    inv->startRoutine(inv->selectWeapon(2, false, false));
    frames(2);
    EXPECT_TRUE(inv->switching());
    // The index changes between lowering and raising, so two frames into the switch it still names
    // the old slot.
    EXPECT_EQ(inv->currentWeaponIndex(), 1) << "still lowering the rifle";
    w.setTimeScale(0);
    frames(50);
    EXPECT_TRUE(inv->switching()) << "a frozen world holds the switch";
    w.setTimeScale(1);
    // One switchTime lowers the old weapon and another raises the new one; the 3 extra frames
    // cover the rounding down by int.
    frames(int(2 * inv->switchTime / kFrame) + 3);
    EXPECT_FALSE(inv->switching());
    EXPECT_EQ(inv->currentWeaponIndex(), 2);
    EXPECT_TRUE(inv->slot(2)->object().activeInHierarchy());
    EXPECT_FALSE(inv->slot(1)->object().activeInHierarchy());

    // Out-of-range and same-slot requests do nothing; by name it runs as a routine.
    inv->startRoutine(inv->selectWeapon(7, false, false));
    inv->startRoutine(inv->selectWeapon(-1, false, false));
    inv->startRoutine(inv->selectWeapon(2, false, false));
    frames(1);
    EXPECT_FALSE(inv->switching());
    inv->call("selectWeapon", eng::Value(3));
    frames(int(2 * inv->switchTime / kFrame) + 3);
    EXPECT_EQ(inv->currentWeaponIndex(), 3);
}

TEST_F(WeaponInventoryTest, firingShowsFlashKicksTheViewAndMarksTheWall) {
    floor();
    box("Wall", {0, 1.5f, 10}, {10, 3, 0.5f});
    auto& p = makePlayer();
    inv->primaryWeapons[0].recoil = 2;
    frames(1);
    EXPECT_GE(countNamed(w, "Body"), 1) << "a model in front of the camera";
    aimAt({0, 1.6f, 10});
    in->fireHold = true;
    // At ten shots a second the next shot is five frames away, so holding fire for one frame gives
    // a single shot and a single bullet hole.
    frames(1);
    in->fireHold = false;
    eng::Object* flash = inv->currentWeapon()->muzzleFlash();
    ASSERT_TRUE(flash);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(countNamed(w, "BulletHole"), 1);
    eng::Object* hole = w.find("BulletHole");
    ASSERT_TRUE(hole);
    // The wall is centred on z 10 and 0.5 thick, so its near face is at 10 - 0.25 = 9.75.
    EXPECT_NEAR(hole->position().z, 9.75f, 0.02f);
    frames(1);
    float pitch = p.cameraObject()->localEulerAngles().x;
    // Euler angles can come back as 0 to 360, where a view tilted up by 2 degrees reads 358;
    // taking off 360 gives -2, which can be compared with pitch().
    if (pitch > 180) pitch -= 360;
    // Looking up is negative. The kick shows on the camera as an offset from the player's own
    // pitch, so the two are compared with each other and not with a fixed angle.
    EXPECT_LT(pitch, p.pitch() - 0.5f) << "the view climbs with the kick";
    frames(10);
    EXPECT_FALSE(flash->activeSelf());
    frames(int(5 / kFrame));
    EXPECT_EQ(countNamed(w, "BulletHole"), 0) << "marks fade and go";
}

TEST_F(WeaponInventoryTest, holdingFireEmptiesTheMagazineAtTheFireRateThenReloads) {
    floor();
    makePlayer();
    frames(1);
    in->fireHold = true;
    frames(50); // 1 s at 10 shots a second
    int fired = inv->shotsFired();
    // Fifty frames at one shot every five make ten shots; one either way is allowed for where the
    // first shot falls and for rounding.
    EXPECT_GE(fired, 9);
    EXPECT_LE(fired, 11);
    frames(200); // 3 s to empty the magazine, 1 s to reload, then firing again
    in->fireHold = false;
    // The magazine holds 30, so a count above that can only be reached after the reload.
    EXPECT_GT(inv->shotsFired(), 30);
    EXPECT_EQ(inv->currentWeapon()->spareBullets, 90)
        << "the empty magazine was refilled from the spare";
    // The first magazine and its refill make 60 bullets, so what remains is 60 less the shots
    // fired. With 40 fired, for example, 20 are left.
    EXPECT_EQ(inv->currentWeapon()->bulletsInMagazine, 60 - inv->shotsFired());
}

TEST_F(WeaponInventoryTest, meleeSlotStrikesWithinReachOnly) {
    floor();
    RecordingHooks hooks{w};
    makePlayer();
    inv->meleeWeapons = {testKnife()};
    auto& far = kits::Enemy::create(w, {0, 0, 4}, 180, {});
    frames(1);
    inv->startRoutine(inv->selectWeapon(3, false, false));
    frames(40);
    ASSERT_EQ(inv->currentWeaponIndex(), 3);
    // Taken once the switch to the blade is over, so that reports made for the rifle or during the
    // switch don't count against the blade.
    int reports = hooks.ammoReports;
    shootAt(bodyOf(far));
    EXPECT_FALSE(far.dead()) << "4 m is out of reach";
    far.object().setPosition({0, 0, 1.2f});
    frames(30); // the blade is ready again
    shootAt(bodyOf(far));
    EXPECT_TRUE(far.dead());
    EXPECT_EQ(hooks.ammoReports, reports) << "no ammunition shown for a blade";
}

TEST_F(WeaponInventoryTest, theMeleePressStrikesWithTheBladeWhileTheRifleStaysInHand) {
    floor();
    RecordingHooks hooks{w};
    makePlayer();
    inv->meleeWeapons = {testKnife()};
    auto& e = kits::Enemy::create(w, {0, 0, 1.2f}, 180, {});
    frames(2);
    // The slot is remembered, not assumed, since the check below is that the blow leaves it as it
    // was.
    const int inHand = inv->currentWeaponIndex();
    aimAt(bodyOf(e));
    in->meleePress = true;
    frames(1);
    in->meleePress = false;
    frames(2);
    EXPECT_TRUE(e.dead());
    EXPECT_EQ(inv->currentWeaponIndex(), inHand) << "a quick blow, no weapon switch";
    EXPECT_EQ(inv->currentWeapon()->bulletsInMagazine, inv->currentWeapon()->spec.magazine)
        << "no bullet spent";
}

TEST_F(WeaponInventoryTest, theWheelAndTheNextAndPreviousPressesStepThroughTheSlots) {
    floor();
    makePlayer();
    kits::WeaponSpec pistol = testRifle();
    pistol.name = "Pistol";
    pistol.weaponClass = kits::WeaponClass::Pistol;
    inv->secondaryWeapons = {pistol};
    frames(1);
    ASSERT_EQ(inv->currentWeaponIndex(), 1);
    // One row of the table: set turns an input on or off in the record, and expect is the slot in
    // hand afterwards. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    struct Step {
        const char* what;
        void (*set)(kits::InputRecord&, bool);
        int expect;
    };
    // Each row starts from the slot the row before it ended in: 1 to 2, back to 1, to 2 and back
    // to 1. Reordering the rows changes what they must expect.
    const Step steps[] = {
        {"wheel down: next", [](kits::InputRecord& r, bool on) { r.mouseWheel = on ? -1.f : 0.f; },
         2},
        {"wheel up: previous", [](kits::InputRecord& r, bool on) { r.mouseWheel = on ? 1.f : 0.f; },
         1},
        {"next press", [](kits::InputRecord& r, bool on) { r.selectNextPress = on; }, 2},
        {"previous press", [](kits::InputRecord& r, bool on) { r.selectPrevPress = on; }, 1},
    };
    for (const Step& st : steps) {
        st.set(*in, true);
        frames(1);
        st.set(*in, false);
        // These 40 frames, 0.8 s, let the switch finish with the input off, so one press moves one
        // slot and the next row doesn't start in the middle of a switch.
        frames(40);
        EXPECT_EQ(inv->currentWeaponIndex(), st.expect) << st.what;
    }
}

struct BomberHooks : RecordingHooks {
    using RecordingHooks::RecordingHooks;
    // Adds the call to the list that count() searches, as "bomber " followed by the object's name.
    void bomberPartHit(eng::Object& c) override { calls.push_back("bomber " + c.name()); }
};

TEST_F(WeaponInventoryTest, aBombersMarkedPartTakesNoDamageAndTellsTheMission) {
    floor();
    BomberHooks hooks{w};
    makePlayer();
    kits::Enemy::Setup s;
    s.name = "Bomber";
    auto& e = kits::Enemy::create(w, {0, 0, 8}, 180, s);
    // The mark goes on the body's collider alone, so the same enemy can show both outcomes: the
    // body shot is reported and does no harm, the head shot kills.
    e.bodyCollider()->part = "Bomber";
    frames(2);
    shootAt(bodyOf(e));
    EXPECT_EQ(hooks.count("bomber Bomber"), 1);
    EXPECT_FLOAT_EQ(e.hitPoints, e.maxHitPoints);
    shootAt(headOf(e));
    EXPECT_TRUE(e.dead());
}

TEST_F(WeaponInventoryTest, desktopInputDrivesThePlayerUntilABridgeArrives) {
    floor();
    w.input().bind("Forward", {{"w"}, {}, {}, 1.f, false});
    w.input().bind("Fire", {{"mouse 0"}, {}, {}, 1.f, false});
    auto& p = kits::FpsPlayer::create(w, {0, 0, 0});
    auto& desk = *p.object().get<kits::DesktopInput>(); // made with the player
    p.object().get<kits::WeaponInventory>()->primaryWeapons = {testRifle()};
    frames(5);
    float yaw = p.yaw();
    eng::Vec3 at = p.object().position();
    w.input().beginFrame();
    w.input().setKey("w", true);
    w.input().addRawDelta("mouse x", 50); // no "Mouse X" binding: the raw mouse is read
    w.advance(kFrame);
    EXPECT_FLOAT_EQ(desk.moveY, 1);
    // The mouse's travel becomes a rate over the frame's length in 60ths of a second; the
    // turn it makes is the travel times the scale, at any frame rate.
    EXPECT_NEAR(desk.lookX, 50 * desk.mouseScale / (kFrame * 60), 1e-4f);
    EXPECT_EQ(p.input(), &desk);
    // No further mouse travel is added in these frames, so the whole turn measured below comes
    // from the single movement of 50.
    for (int i = 0; i < 25; ++i) {
        w.input().beginFrame();
        w.advance(kFrame); // "w" stays held
    }
    EXPECT_NEAR(p.yaw() - yaw, 50 * desk.mouseScale * p.lookSensitivity, 0.5f);
    EXPECT_GT(glm::length(p.object().position() - at), 1.f) << "walked on the held key";

    // The game's bridge takes over: the desktop record stands aside.
    auto& bridge = p.object().add<TestInput>();
    // No frame runs between adding the bridge and this check, so the player's choice of input has
    // to change at once.
    EXPECT_EQ(p.input(), &bridge);
    EXPECT_TRUE(desk.standingAside());
}

// What the interface would be told each frame.
struct ReadoutLog : kits::CombatFeedback {
    explicit ReadoutLog(eng::World& w) : world_(w) {
        w.services().provide<kits::CombatFeedback>(*this, owner_);
    }
    ~ReadoutLog() override { world_.services().withdraw<kits::CombatFeedback>(owner_); }
    void playerHit(kits::HitKind, eng::Vec3) override {}
    void playerHurt(float, eng::Vec3) override {}
    void weaponState(const kits::WeaponReadout& r) override { last = r; }
    kits::WeaponReadout last;

private:
    eng::World& world_;
    eng::Tracked owner_;
};

TEST_F(WeaponInventoryTest, fireOnAnEmptyMagazineReloadsAndTheCueAndMagazineFollowTheReload) {
    floor();
    makePlayer();
    ReadoutLog cue(w);
    inv->primaryWeapons[0].magazine = 3;
    inv->primaryWeapons[0].reloadTime = 1;
    frames(1);
    kits::Weapon& rifle = *inv->currentWeapon();
    eng::Object* mag = rifle.magazinePart();
    ASSERT_TRUE(mag) << "a rifle's magazine is a part of its own";
    const eng::Vec3 home = rifle.magazineHome();

    in->fireHold = true;
    frames(11); // three shots at ten a second, five frames apart, empty the magazine
    EXPECT_EQ(rifle.bulletsInMagazine, 0);
    // Emptying the magazine doesn't start the reload. That takes another attempt to fire, which
    // the next frame makes.
    EXPECT_FALSE(inv->reloading());
    frames(1); // the trigger still held on the empty magazine
    in->fireHold = false;
    ASSERT_TRUE(inv->reloading()) << "firing on empty starts the reload by itself";
    EXPECT_TRUE(cue.last.reloading);

    // Reload share, whether the magazine is well out of the gun, and the cue's fill, frame by
    // frame across the second the reload takes.
    const float started = inv->reloadShare();
    EXPECT_LT(started, 0.15f);
    struct Step {
        int frames;
        bool reloading;
        bool magazineOut;
    };
    // The counts add to one another: about 0.45 s into the reload, then 0.85 s, then 1.05 s, just
    // past the reloadTime of 1.
    const Step steps[] = {
        {int(0.45f / kFrame), true, true}, // about half way: out
        {int(0.4f / kFrame), true, false}, // near the end: back in
        {int(0.2f / kFrame), false, false},
    };
    for (const Step& st : steps) {
        frames(st.frames);
        SCOPED_TRACE(inv->reloadShare());
        EXPECT_EQ(inv->reloading(), st.reloading);
        EXPECT_EQ(cue.last.reloading, st.reloading);
        if (st.reloading) {
            EXPECT_NEAR(cue.last.reloadShare, inv->reloadShare(), 1e-5f);
        }
        // Out means more than 0.2 below the magazine's home position, so small movements near home
        // still count as in.
        EXPECT_EQ(mag->localPosition().y < home.y - 0.2f, st.magazineOut);
    }
    EXPECT_EQ(rifle.bulletsInMagazine, 3);
    // The spare began at 120 and the refill took 3.
    EXPECT_EQ(rifle.spareBullets, 117);
    EXPECT_NEAR(glm::distance(mag->localPosition(), home), 0.f, 1e-5f) << "home again";
}

struct ShotLook {
    const char* name;
    kits::WeaponClass weaponClass;
    float fireRate;
    float magazineLength;
    bool tracers, cases;
};

class ShotEffectsTest : public KitFixture, public ::testing::WithParamInterface<ShotLook> {};

TEST_P(ShotEffectsTest, shotsThrowCasesLightTheSceneAndAutomaticFireLeavesTracers) {
    const ShotLook& c = GetParam();
    floor();
    box("Wall", {0, 1.5f, 30}, {10, 3, 0.5f});
    makePlayer();
    inv->primaryWeapons[0].weaponClass = c.weaponClass;
    inv->primaryWeapons[0].fireRate = c.fireRate;
    inv->primaryWeapons[0].look.magazineLength = c.magazineLength;
    frames(1);
    aimAt({0, 1.6f, 30});
    in->fireHold = true;
    frames(1);
    in->fireHold = false;
    // Checked straight after the single shot, while its effects are still alive; a second later
    // the counts must be back at 0.
    EXPECT_EQ(inv->effects().tracersFlying() > 0, c.tracers);
    EXPECT_EQ(inv->effects().shellsFlying() > 0, c.cases);
    EXPECT_TRUE(inv->effects().lightOn());
    EXPECT_GT(w.renderSettings().pointLight.intensity, 0.f);
    frames(int(1 / kFrame));
    EXPECT_EQ(inv->effects().tracersFlying(), 0);
    EXPECT_EQ(inv->effects().shellsFlying(), 0);
    EXPECT_FLOAT_EQ(w.renderSettings().pointLight.intensity, 0.f) << "the light goes out";
}

// The rows change class, fire rate and magazine length together: the rifle has tracers and cases,
// the slow sniper cases alone, and the revolver, with a magazine length of 0, neither. The last
// argument names each case after its row, so names must be unique and usable in a test name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShotEffectsTest,
    ::testing::Values(ShotLook{"rifle", kits::WeaponClass::Rifle, 10, 0.1f, true, true},
                      ShotLook{"sniper", kits::WeaponClass::Sniper, 1, 0.06f, false, true},
                      ShotLook{"revolver", kits::WeaponClass::Pistol, 2, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponInventoryTest, aWeaponWithNoUsableLookIsNamedInTheLogAndStillShown) {
    floor();
    makePlayer();
    inv->primaryWeapons[0].name = "Ghost Gun";
    // A body with no size is what makes the look unusable. It is set before the first frame, when
    // the model is made.
    inv->primaryWeapons[0].look.body = {0, 0, 0};
    frames(1);
    EXPECT_TRUE(w.log().contains("Weapon Ghost Gun has no model of its own"));
    EXPECT_GE(countNamed(w, "Body"), 1) << "shown with the plain look";
    eng::Vec3 lo, hi;
    kits::partsBounds(kits::weaponParts(inv->primaryWeapons[0]), lo, hi);
    // The parts for this same spec still have a length of more than 0.2 along z, so weaponParts
    // itself falls back to the plain look.
    EXPECT_GT(hi.z - lo.z, 0.2f);
}

} // namespace
} // namespace kittest
