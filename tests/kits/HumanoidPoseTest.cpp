// The figure's poses from its animation parameters and real speed: legs that stride only when
// the figure actually moves, a weapon held ready or raised to aim, and the "Die" trigger's fall.
#include "KitFixture.h"

#include "kits/AnimatorParams.h"
#include "kits/HumanoidPose.h"

namespace kittest {
namespace {

// Poses figures made by Enemy::create and measures their joints. The pose is driven by animation
// parameters, by its speed field or by direct calls such as fall() and fired(), and the result is
// read from the joints after some frames have run. Several tests use a civilian, so that the
// soldier's own behaviour does not change the parameters under test. Tests with several cases
// destroy the figure and run a frame before the next one is made at the same spot.
class HumanoidPoseTest : public KitFixture {};

// The size of a joint's turn relative to its parent, without direction: a leg swung 20 degrees
// forward or back gives 20 either way.
float degreesOf(const eng::Handle<eng::Object>& joint) {
    return glm::degrees(glm::angle(joint->localRotation()));
}

TEST_F(HumanoidPoseTest, parametersAndSpeedChooseThePose) {
    struct Case {
        const char* name;
        std::vector<const char*> bools;
        float speed;
        float strideAtLeast, strideAtMost; // widest leg swing over 2 s, degrees
        float handAhead[2];  // right hand in front of the figure at the end, metres, min and max
        float handHeight[2]; // and above its feet
    };
    // The second row has Walk set but speed 0 and allows at most 1 degree of swing, so the
    // parameter alone must not move the legs. The running rows share one stride range, while the
    // hand range changes with the weapon.
    const Case cases[] = {
        {"idle", {"Idle"}, 0, 0, 1, {-0.15f, 0.15f}, {0.7f, 1.f}},
        {"told to walk but standing still", {"Walk"}, 0, 0, 1, {-0.15f, 0.15f}, {0.7f, 1.f}},
        {"walking", {"Walk"}, 1.f, 15, 30, {-0.5f, 0.5f}, {0.5f, 1.2f}},
        {"running", {"Run"}, 4.f, 30, 60, {-0.6f, 0.6f}, {0.5f, 1.3f}},
        {"weapon ready", {"FirstIdleDone"}, 0, 0, 1, {0.3f, 0.6f}, {1.1f, 1.35f}},
        {"running with the weapon ready",
         {"Run", "FirstIdleDone"},
         4.f,
         30,
         60,
         {0.3f, 0.6f},
         {1.1f, 1.35f}},
        {"aiming", {"Attacking", "FirstIdleDone"}, 0, 0, 1, {0.4f, 0.9f}, {1.3f, 1.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kits::Enemy::Setup s;
        s.civilian = true; // nobody else touches its parameters
        auto& e = kits::Enemy::create(w, {0, 0, 0}, 0, s);
        auto* params = e.object().get<kits::AnimatorParams>();
        for (const char* b : c.bools)
            params->setBool(b, true);
        kits::HumanoidPose* pose = e.object().get<kits::HumanoidPose>();
        float stride = 0;
        for (int i = 0; i < int(2.f / kFrame); ++i) {
            // Written again before each frame, because the figure itself stays in place and a
            // speed set once might not last.
            pose->speed = c.speed;
            frames(1);
            // Only the second half of the run counts, so the change from the starting pose is not
            // taken for a stride.
            if (i > int(1.f / kFrame))
                stride = std::max(stride, degreesOf(pose->joints().leftUpperLeg));
        }
        EXPECT_GE(stride, c.strideAtLeast);
        EXPECT_LE(stride, c.strideAtMost);
        // Brought into the figure's own space, where z is the distance ahead and y the height
        // above its feet.
        const eng::Vec3 hand =
            e.object().inverseTransformPoint(pose->joints().rightHand->position());
        EXPECT_GE(hand.z, c.handAhead[0]);
        EXPECT_LE(hand.z, c.handAhead[1]);
        EXPECT_GE(hand.y, c.handHeight[0]);
        EXPECT_LE(hand.y, c.handHeight[1]);
        // Removed, with a frame to take effect, so the next case does not share its place with
        // this figure.
        e.object().destroy();
        frames(1);
    }
}

TEST_F(HumanoidPoseTest, dieTriggerFallsTheFigureOnce) {
    auto& e = kits::Enemy::create(w, {0, 0, 0}, 0, {});
    auto* params = e.object().get<kits::AnimatorParams>();
    auto* pose = e.object().get<kits::HumanoidPose>();
    frames(1);
    params->setTrigger("Die");
    frames(1);
    // One frame only starts the fall: dying() holds from here, fallen() once the figure is down.
    EXPECT_TRUE(pose->dying());
    EXPECT_FALSE(params->triggerSet("Die")) << "the pose consumed it";
    frames(int(2.f / kFrame));
    EXPECT_TRUE(pose->fallen());
    // Lying: the figure's up axis is close to horizontal.
    const eng::Vec3 up = pose->joints().root->rotation() * eng::Vec3(0, 1, 0);
    // 0.35 allows about 20 degrees from level, and abs accepts a tilt either way.
    EXPECT_LT(std::abs(up.y), 0.35f);
}

TEST_F(HumanoidPoseTest, aHitThatDoesNotKillJerksTheBodyAlongTheShotAndItRecovers) {
    kits::Enemy::Setup s;
    s.civilian = true;
    auto& e = kits::Enemy::create(w, {0, 0, 0}, 0, s);
    auto* pose = e.object().get<kits::HumanoidPose>();
    auto* enemy = e.object().get<kits::Enemy>();
    frames(10);
    const eng::Vec3 headBefore = pose->joints().head->position();
    // Shot from in front: the bullet travels toward -z, into the figure's face.
    enemy->takeHit(10.f, "Body", {0, 1.2f, 0.2f}, {0, 0, -1});
    frames(3); // 0.06 s: at the deepest
    // Not a full 1, since a frame need not land exactly on the peak.
    EXPECT_GT(pose->flinchAmount(), 0.8f);
    const eng::Vec3 headHit = pose->joints().head->position();
    EXPECT_LT(headHit.z, headBefore.z - 0.05f) << "the head is thrown back with the shot";
    EXPECT_FALSE(pose->dying());
    frames(int(0.5f / kFrame));
    // Exactly zero: the flinch has to end, not merely fade to something small.
    EXPECT_EQ(pose->flinchAmount(), 0.f);
    EXPECT_NEAR(pose->joints().head->position().z, headBefore.z, 0.02f) << "and comes back";
}

TEST_F(HumanoidPoseTest, aDeathCrumplesToTheGroundAndStaysThere) {
    struct Case {
        const char* name;
        bool ragDoll;
        eng::Vec3 away;
    };
    for (const Case c : {Case{"played fall, face down", false, {0.3f, 0, 1}},
                         Case{"played fall, on the back", false, {0, 0, -1}},
                         Case{"rag doll", true, {-1, 0, 0.2f}}}) {
        SCOPED_TRACE(c.name);
        // Heading 30 faces roughly (0.5, 0, 0.87). The push (0.3, 0, 1) goes almost the same way,
        // so that figure drops on its face; (0, 0, -1) goes against it, so that one lands on its
        // back.
        auto& e = kits::Enemy::create(w, {0, 0, 0}, 30, {});
        auto* pose = e.object().get<kits::HumanoidPose>();
        frames(5);
        // Called directly, without a hit, so the played fall and the rag doll go through the same
        // checks.
        pose->fall(c.away, c.ragDoll);
        // Part way down the knees have bent: a crumple, not a plank tipping over.
        frames(int(0.3f / kFrame));
        EXPECT_GT(degreesOf(pose->joints().leftLowerLeg), 20.f);
        frames(int(1.5f / kFrame));
        ASSERT_TRUE(pose->fallen());
        auto lowestAndHighest = [&] {
            // Start values beyond any real height, so the first joint replaces both. The joints
            // are spread over the body, and a single sunken hand or raised head is enough to fail.
            float lo = 1e9f, hi = -1e9f;
            for (const auto* j : {&pose->joints().head, &pose->joints().chest, &pose->joints().hips,
                                  &pose->joints().leftHand, &pose->joints().rightFoot,
                                  &pose->joints().leftLowerLeg}) {
                lo = std::min(lo, (*j)->position().y);
                hi = std::max(hi, (*j)->position().y);
            }
            return std::pair{lo, hi};
        };
        const auto [lo, hi] = lowestAndHighest();
        // This test lays no floor(), so the ground means height 0, where the figure was created.
        // The 8 cm leaves room for joints that settle slightly under it.
        EXPECT_GT(lo, -0.08f) << "nothing sinks into the ground";
        EXPECT_LT(hi, 0.6f) << "lying down";
        EXPECT_LT(pose->joints().head->position().y, 0.45f);
        const eng::Vec3 head = pose->joints().head->position();
        frames(int(3.f / kFrame));
        // Three more seconds with less than 1 cm of movement rule out a body that keeps sliding or
        // sinking.
        EXPECT_LT(glm::distance(pose->joints().head->position(), head), 0.01f) << "and stays";
        e.object().destroy();
        frames(1);
    }
}

TEST_F(HumanoidPoseTest, aShotFromTheAimKicksTheWeaponUpAndItSettles) {
    kits::Enemy::Setup s;
    s.civilian = true;
    auto& e = kits::Enemy::create(w, {0, 0, 0}, 0, s);
    auto* params = e.object().get<kits::AnimatorParams>();
    params->setBool("Attacking", true);
    params->setBool("FirstIdleDone", true);
    auto* pose = e.object().get<kits::HumanoidPose>();
    // 0.6 s to bring the weapon up first; otherwise the raising itself would be measured as
    // recoil.
    frames(30);
    const float aimed = pose->joints().rightHand->position().y;
    pose->fired();
    frames(1);
    // One frame after the shot the hand must already be 3 cm higher, so the kick is sudden and
    // only the return is gradual.
    EXPECT_GT(pose->joints().rightHand->position().y, aimed + 0.03f) << "the muzzle climbs";
    frames(int(0.3f / kFrame));
    EXPECT_EQ(pose->recoilLeft(), 0.f);
    EXPECT_NEAR(pose->joints().rightHand->position().y, aimed, 0.01f);
}

} // namespace
} // namespace kittest
