// The ammo refill station in a small mission: the kit's player walks into the station's
// trigger volume through its input record, the controller's refill ring shows and fills in
// scaled time, a full ring tops up the spare ammunition of every carried weapon once, and
// leaving resets the fill. Also the trigger that anything entering arms.
#include "MissionFixture.h"

#include "engine/Audio.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "kits/InputRecord.h"
#include "kits/Weapon.h"
#include "kits/WeaponInventory.h"
#include "mission/AmmoBase.h"
#include "mission/EdgeClimbTriggerActivate.h"
#include "mission/RefillAmmo.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "scenes/Missions.h"
#include "scenes/SceneRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using missiontest::Fixture;

namespace {

constexpr float kFrame = 0.05f;
// At 0.3 of the ring per second one frame adds 0.015, so 66 frames reach 0.99 and the 67th crosses
// full at 1.005. The expected fills below all rest on this step.
constexpr float kFillPerFrame = 0.3f * kFrame;
// Mission 2 of the fixture starts at (20, 0, 0) facing 60 degrees; the station stands
// 4 m ahead on that heading.
constexpr float kStationAhead = 4.f;

// The player's thumbs: the test sets the record, the kit reads it.
class Legs : public eng::Behaviour, public kits::InputRecord {
public:
    // The record has to be filled before the kit reads it in the same frame, hence the update
    // order the kit sets aside for input sources.
    Legs() { setUpdateOrder(kits::kFillsInputOrder); }
};

// The load cases fill this by position, so the order of the fields matters: {150, 0, 0} is rifle
// spare, pistol spare, rifle magazine.
struct Loadout {
    int rifleSpare = 40;   // of 120
    int pistolSpare = 30;  // of 30
    int rifleMagazine = 3; // of 30
};

// A running mission 2 with a station in it, past the briefing and with known ammunition. The scene
// callback captures this object's address, so it must stay where it was constructed.
struct RefillRun {
    eng::World w;
    Fixture f;
    eng::Handle<RefillAmmo> station;
    eng::Handle<AmmoBase> crate;
    eng::Handle<Legs> legs;
    eng::Vec3 start{0};
    eng::Vec3 centre{0};

    explicit RefillRun(Loadout load = {}) {
        // Runs while "Mission" loads further down, so the handles, start and centre hold nothing
        // useful before loadSceneNow returns.
        missiontest::registerScenes(w, {}, f, [this](eng::World& w, GameManager& gm) {
            auto& ringObj = w.create("RefillCircle", gm.HUD.get());
            ringObj.add<eng::RectTransform>();
            gm.RefillCircle = &ringObj.add<eng::Image>();

            auto* inv = gm.Player->get<kits::WeaponInventory>();
            // The limits go into the inventory's weapon list during the scene build, and the
            // weapon later found in slot 1 is expected to carry them. Spare and magazine counts
            // are set after the load, once that weapon exists.
            inv->primaryWeapons.front().magazine = 30;
            inv->primaryWeapons.front().maxAmmo = 120;
            legs = &gm.Player->add<Legs>();

            const eng::Vec3 from = gm.PlayerPos[1]->position();
            const eng::Vec3 ahead = gm.PlayerPos[1]->forward();
            auto& s = w.create("RefillAmmo");
            s.setPosition(from + ahead * kStationAhead);
            // The box is 2.5 m on a side and its centre is raised by half of that, so its base
            // lies at the station's own height.
            s.add<physics::BoxCollider>(eng::Vec3(2.5f, 2.5f, 2.5f), eng::Vec3(0, 1.25f, 0))
                .setTrigger(true);
            s.add<eng::AudioSource>();
            auto& refill = s.add<RefillAmmo>();
            auto clip = [](const char* name) {
                // Ten milliseconds of silence: 441 zero samples at 44100 a second. Only the name
                // matters, as heard() compares it.
                return std::make_shared<eng::AudioClip>(name, 44100, std::vector<float>(441, 0.f));
            };
            refill.pickupSound = clip("Pickup");
            refill.fullSound = clip("Full");
            station = &refill;
            auto& box = w.create("AmmoBase", &s);
            crate = &box.add<AmmoBase>();
            crate->Refiller = &refill;
            start = from;
            centre = s.position();
        });
        // The level must be in the store before the load; the station is placed from PlayerPos[1],
        // the entry of mission 2 counting from zero.
        w.store().setInt("SelectedLevel", 2);
        w.loadSceneNow("Mission");
        run(0.4f);
        f.gm->call("ShowMission", false); // the briefing's start button
        frame();
        kits::Weapon* rifle = inventory().slot(1);
        rifle->spareBullets = load.rifleSpare;
        rifle->bulletsInMagazine = load.rifleMagazine;
        inventory().slot(2)->spareBullets = load.pistolSpare;
        // Whatever the start-up logged or played is dropped, so refills() and heard() report only
        // what the test itself causes.
        w.log().clear();
        (void)w.audio().takeEvents();
    }

    void frame() { missiontest::frame(w, kFrame); }
    void run(float seconds) { missiontest::run(w, seconds, kFrame); }
    // Distance walked on the line from the start to the station: 0 at the start, 4 at the
    // station's middle, negative behind the start. Drift to the side does not count.
    float along() const {
        return glm::dot(f.player->position() - start, glm::normalize(centre - start));
    }
    // Forward until the station notices the player, or to its middle if it never does.
    void walkIn() {
        legs->moveY = 1;
        // The loop ends on the very frame PlayerIn turns true, so the fill holds one frame's worth
        // on return. A spent station never sets it, and the walk then ends at the middle; 100
        // frames, or 5 s, is the limit if the player gets stuck.
        for (int i = 0; i < 100 && !station->PlayerIn && along() < kStationAhead; ++i)
            frame();
        // No frame runs after the release, since standing inside for one more would add another
        // 0.015 to the fill.
        legs->moveY = 0;
    }
    // Backwards to the start, well clear of the volume.
    void walkOut() {
        legs->moveY = -1;
        // Ends back at the start line, 4 m from the station's middle, or after 5 s at the latest.
        for (int i = 0; i < 100 && along() > 0; ++i)
            frame();
        legs->moveY = 0;
        frame();
    }

    GameManager& gm() { return *f.gm; }
    kits::WeaponInventory& inventory() { return *f.player->get<kits::WeaponInventory>(); }
    eng::Image& ring() { return *gm().RefillCircle; }
    bool ringShown() { return ring().object().activeSelf(); }
    // Counts log lines that are exactly "Refill"; a longer line containing the word is not
    // counted.
    long refills() {
        const auto& l = w.log().lines();
        return std::count(l.begin(), l.end(), std::string("Refill"));
    }
    // Takes the pending events out of the audio queue, so one call uses up the other sounds
    // waiting there too. Ask for each sound before running on to the next, and do not ask for two
    // from the same stretch of time.
    bool heard(const std::string& clip) {
        for (const eng::AudioEvent& e : w.audio().takeEvents())
            if (e.clip && e.clip->name == clip) return true;
        return false;
    }
};

enum class Act { In, Out, Wait, Pause, Resume, Drain };
// The seconds are read only for Wait; the ready-made steps below leave them at 0.
struct Step {
    Act act;
    float seconds = 0;
};
const Step enter{Act::In}, leave{Act::Out}, freeze{Act::Pause}, thaw{Act::Resume},
    drain{Act::Drain};
Step wait(float s) {
    return {Act::Wait, s};
}

// A list of steps played in order, then the state expected once the last one is done. Nothing is
// checked between the steps.
struct VisitCase {
    const char* name;
    std::vector<Step> steps;
    float fill; // FillStatus afterwards
    bool ringShown;
    bool playerIn;
    bool active;
    int rifleSpare; // loaded with 40 of 120; drained to 5
    long refills;   // "Refill" lines
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of VisitCase. Without
// it a failure would print the struct's raw bytes instead of the case name.
void PrintTo(const VisitCase& c, std::ostream* os) {
    *os << c.name;
}

class StationVisit : public ::testing::TestWithParam<VisitCase> {};

// Each case gets a fresh world, plays its steps through RefillRun and compares station, ring,
// rifle and log at the end.
TEST_P(StationVisit, RingAndAmmoFollowThePlayer) {
    const VisitCase& c = GetParam();
    RefillRun r;
    ASSERT_TRUE(r.station);
    EXPECT_FALSE(r.ringShown()) << "set-up hides the ring";
    for (const Step& s : c.steps) {
        switch (s.act) {
        case Act::In:
            r.walkIn();
            break;
        case Act::Out:
            r.walkOut();
            break;
        case Act::Wait:
            r.run(s.seconds);
            break;
        case Act::Pause:
            // Frames keep running while paused, so a wait of 5 s here is 100 frames that must add
            // nothing: a fill of 0.315 stays 0.315.
            r.gm().PauseGame(true);
            break;
        case Act::Resume:
            r.gm().PauseGame(false);
            break;
        case Act::Drain:
            // Lowers the rifle after the station is spent, so that a second top-up would show as
            // 120 instead of the expected 5.
            r.inventory().slot(1)->spareBullets = 5;
            break;
        }
    }
    // The tolerance is far below the 0.015 of a single frame, so a fill that is one frame early or
    // late fails.
    EXPECT_NEAR(r.station->FillStatus, c.fill, 1e-4f);
    EXPECT_EQ(r.ringShown(), c.ringShown);
    if (c.ringShown) {
        EXPECT_NEAR(r.ring().fillAmount(), std::min(c.fill, 1.f), 1e-4f)
            << "the ring shows the fill";
    }
    EXPECT_EQ(r.station->PlayerIn, c.playerIn);
    EXPECT_EQ(r.station->Active, c.active);
    EXPECT_EQ(r.inventory().slot(1)->spareBullets, c.rifleSpare);
    EXPECT_EQ(r.refills(), c.refills);
}

// One frame of fill on the frame the player comes in, then one per frame standing.
constexpr float fillAfter(float seconds) {
    // A wait of 1 s is 20 frames, which with the entering frame gives 21 * 0.015 = 0.315. A wait
    // of 3.2 s gives 65 frames and 0.975, one short of 0.99 and two short of full. The cases that
    // fill the ring use 67 frames directly, because the fill stops there however long the wait.
    return kFillPerFrame * (1 + seconds / kFrame);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Refill, StationVisit, ::testing::Values(
    //         name                                 steps
    //         fill                 ring   in     active rifle refills
    VisitCase{"StandingInFillsTheRing",             {enter, wait(1.0f)},
               fillAfter(1.0f),     true,  true,  true,  40,   0},
    VisitCase{"JustShortOfFullNothingYet",          {enter, wait(3.2f)},
               fillAfter(3.2f),     true,  true,  true,  40,   0},
    VisitCase{"FullRingTopsUpAndSpendsTheStation",  {enter, wait(3.35f)},
               67 * kFillPerFrame,  false, true,  false, 120,  1},
    VisitCase{"LeavingHalfWayResetsAndHides",       {enter, wait(1.6f), leave},
               0,                   false, false, true,  40,   0},
    VisitCase{"ComingBackStartsFromNothing",        {enter, wait(1.6f), leave, enter},
               kFillPerFrame,       true,  true,  true,  40,   0},
    VisitCase{"SpentStationIgnoresThePlayer",       {enter, wait(3.35f), leave, drain, enter, wait(4.f)},
               0,                   false, false, false, 5,    1},
    VisitCase{"TimeScaleZeroHoldsTheFill",          {enter, wait(1.0f), freeze, wait(5.f)},
               fillAfter(1.0f),     true,  true,  true,  40,   0},
    VisitCase{"AfterResumingTheFillGoesOn",         {enter, wait(1.0f), freeze, wait(5.f), thaw, wait(2.3f)},
               67 * kFillPerFrame,  false, true,  false, 120,  1}),
    [](const ::testing::TestParamInfo<VisitCase>& i) { return std::string(i.param.name); });
// clang-format on

struct LoadoutCase {
    const char* name;
    Loadout before;
    int rifleSpare, pistolSpare;
};

// Prints the case name on failure, for the same reason as the one for VisitCase.
void PrintTo(const LoadoutCase& c, std::ostream* os) {
    *os << c.name;
}

class StationTopUp : public ::testing::TestWithParam<LoadoutCase> {};

// The top-up raises a weapon to its limit but never lowers it: with limits of 120 and 30, spares
// of 150 and 0 end as 150 and 30.
TEST_P(StationTopUp, EveryCarriedWeaponReachesItsMostAndNoMore) {
    const LoadoutCase& c = GetParam();
    RefillRun r(c.before);
    ASSERT_TRUE(r.station);
    EXPECT_EQ(r.station->weaponHolder(), r.f.player.get())
        << "the main camera's control is the kit's player, which holds the weapons";
    EXPECT_EQ(r.station->inventory(), &r.inventory());
    r.walkIn();
    // 70 frames on top of the entering one, a little more than the 67 a full ring takes.
    r.run(3.5f);
    ASSERT_FALSE(r.station->Active);
    EXPECT_EQ(r.inventory().slot(1)->spareBullets, c.rifleSpare);
    EXPECT_EQ(r.inventory().slot(2)->spareBullets, c.pistolSpare);
    EXPECT_EQ(r.inventory().slot(1)->bulletsInMagazine, c.before.rifleMagazine)
        << "the magazine is left as it was";
    EXPECT_EQ(r.inventory().slot(3)->spareBullets, 0) << "the knife carries no ammunition";
}

INSTANTIATE_TEST_SUITE_P(
    Refill, StationTopUp,
    ::testing::Values(LoadoutCase{"BelowTheMostIsToppedUpAtTheMostStays", {40, 30, 3}, 120, 30},
                      LoadoutCase{"AboveTheMostIsKeptEmptyIsFilled", {150, 0, 0}, 150, 30},
                      LoadoutCase{"BothLow", {0, 12, 30}, 120, 30}),
    [](const ::testing::TestParamInfo<LoadoutCase>& i) { return std::string(i.param.name); });

// The order of the checks matters, because each heard() empties the queue: the first "Pickup" is
// gone by the time the second visit is checked for one.
TEST(RefillStation, SoundsOnEnteringAndOnTheTopUp) {
    RefillRun r;
    r.walkIn();
    EXPECT_TRUE(r.heard("Pickup"));
    r.run(3.5f);
    EXPECT_TRUE(r.heard("Full"));
    r.walkOut();
    r.walkIn();
    r.run(1.f);
    EXPECT_FALSE(r.heard("Pickup")) << "a spent station stays quiet";
}

// The stations of "Theme1": a thumb closes the briefing, turns the view toward the mission's
// crate through the input record and walks in; the primary weapon has spent most of its spare
// ammunition. The ring must show and fill, and the weapon end topped up.
class ThumbToCrate : public eng::Behaviour {
public:
    eng::Handle<RefillAmmo> station;
    // Highest fill seen while the ring was visible. It has to be gathered along the way, as the
    // ring is hidden again once the station has been used.
    float mostRingSeen = 0;

    // Works in stages, one frame at a time: close the briefing, find the station, then turn and
    // walk. Each stage returns early until what it needs is there.
    void update() override {
        GameManager* gm = GameManager::instance.get();
        auto* fps = object().get<kits::FpsPlayer>();
        if (!gm || !fps) return;
        if (gm->MissionObjects && gm->MissionObjects->activeSelf()) {
            gm->call("ShowMission", false);
            return;
        }
        // Looks only below the current level's object, so a station belonging to another mission
        // is not picked up. Once found it is kept.
        if (!station && gm->CurLevelObj) station = gm->CurLevelObj->getInChildren<RefillAmmo>();
        kits::InputRecord* rec = fps->input();
        if (!station || !rec) return;
        if (eng::Image* ring = gm->RefillCircle.get(); ring && ring->object().activeSelf())
            mostRingSeen = std::max(mostRingSeen, ring->fillAmount());
        const eng::Vec3 d = station->object().position() - object().position();
        // The bearing is 0 toward +z and 90 toward +x. The remainder wraps the difference into
        // -180 to 180 so the turn takes the short way: bearing -170 with yaw 170 gives 20, not
        // -340.
        float err = std::remainder(glm::degrees(std::atan2(d.x, d.z)) - fps->yaw(), 360.f);
        // Degrees turned per unit of lookX in this frame; dividing by it below turns a wanted
        // angle into a record value. The lower bound keeps a frame of zero length from making it
        // zero.
        float k = fps->effectiveSensitivity() *
                  std::max(world().time().deltaTime * kits::FpsPlayer::kLookRateScale, 1e-3f);
        // At most 8 degrees are asked for per frame, so an error of 90 takes eleven full steps and
        // a last one of 2.
        rec->lookX = std::clamp(err, -8.f, 8.f) / k;
        // Walks only when nearly facing the station, and lets go once inside or once the station
        // is spent, so the player stands still while the ring fills.
        rec->moveY = std::abs(err) < 5.f && !station->PlayerIn && station->Active ? 1.f : 0.f;
    }
};

// Reads only the mission table, so it can run while GoogleTest is still building its list of
// tests. Missions count from 1, so table entry 0 gives 1.
std::vector<int> missionsWithAStation() {
    std::vector<int> out;
    const auto& table = scenes::theme1Missions();
    for (std::size_t m = 0; m < table.size(); ++m)
        if (table[m].refillStation) out.push_back(static_cast<int>(m) + 1);
    return out;
}

class Theme1Station : public ::testing::TestWithParam<int> {};

TEST_P(Theme1Station, WalkingInFillsTheRingAndTopsUpThePrimary) {
    eng::World w;
    scenes::registerScenes(w);
    w.store().setInt("SelectedLevel", GetParam());
    w.store().setInt("SelWeapon1", 1);
    ASSERT_TRUE(w.loadSceneNow("Theme1"));
    eng::Object* player = w.find("Player");
    ASSERT_NE(player, nullptr);
    auto& thumb = player->add<ThumbToCrate>();
    auto* inv = player->get<kits::WeaponInventory>();
    bool drained = false;
    // Up to 600 frames, 20 s of play, ending with the frame that logs the first top-up.
    for (int i = 0; i < 20 * 30 && w.log().count("Refill") == 0; ++i) {
        w.input().beginFrame();
        w.advance(1.f / 30.f);
        // The weapon may not exist in the first frames, so the slot is tested each time. The flag
        // matters as well: without it the frame of the top-up would set the spare back to 10
        // before the loop ends.
        if (!drained && inv->slot(1)) {
            inv->slot(1)->spareBullets = 10;
            drained = true;
        }
    }
    ASSERT_TRUE(thumb.station) << "mission " << GetParam() << " has a station";
    EXPECT_EQ(thumb.station->weaponHolder(), player);
    EXPECT_FALSE(thumb.station->Active);
    // The ring is hidden when it fills up, so the highest value seen stays just under 1; at 30
    // frames a second it grows by 0.01 a frame.
    EXPECT_GT(thumb.mostRingSeen, 0.9f) << "the ring was seen filling";
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(gm->RefillCircle->object().activeSelf());
    kits::Weapon* primary = inv->slot(1);
    EXPECT_EQ(primary->spareBullets, primary->spec.maxAmmo);
    // Gives the game manager a few frames to take over the new count before curAmmo is compared.
    for (int i = 0; i < 3; ++i) {
        w.input().beginFrame();
        w.advance(1.f / 30.f);
    }
    EXPECT_EQ(gm->curAmmo, primary->spec.maxAmmo) << "the ammunition display shows it";
}

INSTANTIATE_TEST_SUITE_P(EachStation, Theme1Station, ::testing::ValuesIn(missionsWithAStation()));

// An untagged crate dropped through the station's volume and through an arming volume; the
// arming volume's second trigger is a real trigger once armed.
struct ArmRun {
    // Like RefillRun, this is captured by address in its scene callback and must not move. It
    // places the station and the arming volume separately, so a test can choose what passes
    // through which.
    eng::World w;
    Fixture f;
    eng::Handle<RefillAmmo> station;
    eng::Handle<physics::BoxCollider> armed;
    eng::Handle<eng::Object> crate;
    int secondTriggerEntries = 0;

    class Counter : public eng::Behaviour {
    public:
        // Must be set before the collider can report anything, as onTriggerEnter writes through it
        // unchecked.
        int* entries = nullptr;
        void onTriggerEnter(physics::Collider&) override { ++*entries; }
    };

    ArmRun(eng::Vec3 armAt, eng::Vec3 dropAt) {
        missiontest::registerScenes(w, {}, f, [=, this](eng::World& w, GameManager& gm) {
            auto& ringObj = w.create("RefillCircle", gm.HUD.get());
            gm.RefillCircle = &ringObj.add<eng::Image>();
            auto& s = w.create("RefillAmmo");
            s.setPosition(dropAt);
            s.add<physics::BoxCollider>(eng::Vec3(3, 3, 3), eng::Vec3(0, 1.5f, 0)).setTrigger(true);
            station = &s.add<RefillAmmo>();

            auto& edge = w.create("Edge");
            edge.setPosition(armAt);
            edge.add<physics::BoxCollider>(eng::Vec3(3, 3, 3), eng::Vec3(0, 1.5f, 0))
                .setTrigger(true);
            auto& second = w.create("SecondTrigger");
            // Both boxes are 3 m wide and 3 m apart, so they share a face without overlapping.
            // Something in the middle of the first is 1.5 m from the second, and can arm it
            // without being counted by it.
            second.setPosition(armAt + eng::Vec3(0, 0, 3));
            auto& box = second.add<physics::BoxCollider>(eng::Vec3(3, 3, 3), eng::Vec3(0, 1.5f, 0));
            box.setTrigger(true);
            // Starts switched off, so that finding it enabled later can only be the work of the
            // arming volume.
            box.setEnabled(false);
            second.add<Counter>().entries = &secondTriggerEntries;
            edge.add<EdgeClimbTriggerActivate>().triggerToActivate = &box;
            armed = &box;
        });
        w.store().setInt("SelectedLevel", 2);
        w.loadSceneNow("Mission");
        run(0.4f);
        f.gm->call("ShowMission", false);
        run(0.1f);
    }
    void frame() { missiontest::frame(w, kFrame); }
    void run(float seconds) { missiontest::run(w, seconds, kFrame); }
    // Starts 6 m up, above the 3 m volumes, so the crate enters them by falling instead of
    // appearing inside. The handle then follows the newest crate.
    void dropCrate(eng::Vec3 at) {
        auto& c = w.create("FallingCrate");
        c.setPosition(at + eng::Vec3(0, 6, 0));
        c.add<physics::BoxCollider>(eng::Vec3(0.5f));
        c.add<physics::Rigidbody>(5.f);
        crate = &c;
    }
    GameManager& gm() { return *f.gm; }
};

TEST(EdgeTrigger, AnythingEnteringArmsTheSecondTriggerForGood) {
    // The crate falls through the arming volume of one and the station volume of the other.
    const eng::Vec3 away{-30, 0, 40};
    // Both volumes share one spot far from the player's start, so a single crate passes through
    // both and the player through neither.
    ArmRun r(away, away);
    ASSERT_TRUE(r.armed);
    EXPECT_FALSE(r.armed->enabled());
    r.dropCrate(away);
    r.run(3.f);
    ASSERT_TRUE(r.crate);
    EXPECT_NEAR(r.crate->position().y, 0.25f, 0.1f) << "the crate came to rest on the floor";
    EXPECT_TRUE(r.armed->enabled()) << "an untagged collider arms it";
    EXPECT_FALSE(r.station->PlayerIn) << "the station takes no notice of it";
    EXPECT_FALSE(r.gm().RefillCircle->object().activeSelf());
    EXPECT_FLOAT_EQ(r.station->FillStatus, 0.f);

    r.crate->destroy();
    r.run(0.5f);
    EXPECT_TRUE(r.armed->enabled()) << "leaving does not disarm it";
    // Falls 3 m further along z, through the second box and clear of the arming one.
    r.dropCrate(away + eng::Vec3(0, 0, 3));
    r.run(2.f);
    EXPECT_GE(r.secondTriggerEntries, 1) << "once armed it reports contacts";
}

TEST(EdgeTrigger, ThePlayerArmsItToo) {
    // Mission 2 starts at (20, 0, 0): the arming volume sits where the player stands.
    ArmRun r({20, 0, 0}, {-30, 0, 40});
    // Nothing is dropped here; the frames run by the constructor are enough for the player's own
    // collider to arm it.
    EXPECT_TRUE(r.armed->enabled());
    EXPECT_EQ(r.secondTriggerEntries, 0);
}

} // namespace
