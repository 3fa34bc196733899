// The path follower: a curve through every way point travelled at an even pace, a speed that
// changes on the move, facing along the curve, one end call per arrival after the "Reached"
// line, stop or go round at the end, a character's pose paced by the real speed, and paths
// too short to follow.
#include "KitFixture.h"

#include "kits/AnimatorParams.h"
#include "kits/HumanoidPose.h"
#include "kits/PathFollower.h"

namespace kittest {
namespace {

using kits::PathFollower;
using V = eng::Vec3;

// Adds a maker of walkers and a record of their arrivals. All followers of one test write to the
// same record, so a test that makes several must clear it between them.
class PathFollowerTest : public KitFixture {
public:
    PathFollower& follower(std::vector<V> points, bool closed = false,
                           PathFollower::EndMode end = PathFollower::EndMode::Stop) {
        auto& o = w.create("Walker");
        auto& f = o.add<PathFollower>();
        f.points = std::move(points);
        f.closed = closed;
        f.endMode = end;
        // Notes the number of "Reached" lines at the moment of the call; counting them after the
        // run could not show which came first. The captured reference is good for as long as the
        // walker exists.
        f.onPathEnd = [this, &f] {
            ++ends;
            reachedLinesAtCall.push_back(w.log().count("Reached"));
            endPositions.push_back(f.object().position());
        };
        return f;
    }
    // Tries the curve every 2 mm, so a way point on the curve is found to within about 1 mm, well
    // inside the 0.01 the test allows.
    float nearestApproach(const PathFollower& f, V p) const {
        float best = 1e9f;
        const float len = f.length();
        for (float s = 0; s <= len; s += 0.002f)
            best = std::min(best, glm::distance(f.pointAt(s), p));
        return best;
    }

    int ends = 0;
    std::vector<std::size_t> reachedLinesAtCall;
    std::vector<V> endPositions;
};

TEST_F(PathFollowerTest, curvePassesThroughEveryWayPointAndEndsOnTheLast) {
    struct Case {
        const char* name;
        std::vector<V> points;
        bool closed;
    };
    const Case cases[] = {
        {"two points", {V(0, 0, 0), V(0, 0, 10)}, false},
        {"street corner", {V(0, 0, 0), V(0, 0, 8), V(6, 0, 9), V(7, 0, 20)}, false},
        {"raised pavement", {V(9, 0.18f, 4), V(9, 0.18f, 18), V(10.6f, 0.18f, 18)}, false},
        {"closed block", {V(0, 0, 0), V(0, 0, 10), V(4, 0, 10), V(4, 0, 0)}, true},
        {"uneven spacing", {V(0, 0, 0), V(0.5f, 0, 0.5f), V(20, 0, 1), V(21, 0, 30)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Never started and no frame is run: this test looks only at the shape of the curve
        // through pointAt and length.
        PathFollower& f = follower(c.points, c.closed);
        for (const V& p : c.points)
            EXPECT_LT(nearestApproach(f, p), 0.01f) << p.x << "," << p.z;
        EXPECT_LT(glm::distance(f.pointAt(0), c.points.front()), 1e-4f);
        // A closed path returns to its start, so its full length ends on the first way point and
        // not on the last one listed.
        const V last = c.closed ? c.points.front() : c.points.back();
        EXPECT_LT(glm::distance(f.pointAt(f.length()), last), 1e-3f);
        // Flat way points make a flat curve: the walker's feet stay on the ground.
        for (float s = 0; s <= f.length(); s += 0.25f)
            EXPECT_NEAR(f.pointAt(s).y, c.points.front().y, 1e-4f);
    }
}

TEST_F(PathFollowerTest, movesAtItsSpeedAlongTheCurveAndFacesTheWayItGoes) {
    // A bend, so an uneven parameterisation would show as a changing pace.
    PathFollower& f = follower({V(0, 0, 0), V(0, 0, 6), V(6, 0, 7), V(8, 0, 14), V(8, 0, 40)});
    f.setSpeed(2.f);
    f.startMoving();
    // Lets the follower start and take its place on the curve, so the first measured step is an
    // ordinary one.
    frames(1);
    // 400 steps of 0.04 m are 16 m, which takes in the bends at the second and third points but
    // stays well short of the end, where the pace would break off.
    for (int i = 0; i < 400; ++i) {
        const float before = f.travelled();
        const V at = f.object().position();
        frames(1);
        const float moved = glm::distance(at, f.object().position());
        EXPECT_NEAR(f.travelled() - before, 2.f * kFrame, 1e-4f);
        // The chord of one step is never longer than the arc, and not much shorter.
        EXPECT_NEAR(moved, 2.f * kFrame, 0.004f) << "at " << f.travelled();
        const V fwd = f.object().forward();
        const V heading = glm::normalize(f.object().position() - at);
        // 0.995 allows about 5.7 degrees, because the facing belongs to one point of the curve
        // while the heading is the straight line across a whole step.
        EXPECT_GT(glm::dot(fwd, heading), 0.995f) << "faces the way it moves";
        EXPECT_NEAR(fwd.y, 0.f, 1e-5f);
    }
}

TEST_F(PathFollowerTest, speedChangesWhileMoving) {
    PathFollower& f = follower({V(0, 0, 0), V(0, 0, 100)});
    f.setSpeed(1.f);
    f.startMoving();
    frames(50); // 1 s
    // Later distances are measured from here, so each speed is checked over its own second.
    const float z1 = f.object().position().z;
    EXPECT_NEAR(z1, 1.f, 0.01f);
    f.setSpeed(3.f);
    frames(50);
    EXPECT_NEAR(f.object().position().z - z1, 3.f, 0.01f);
    // The speed really travelled, which the last step must have brought up to the one set.
    EXPECT_FLOAT_EQ(f.actualSpeed(), 3.f);
    f.setSpeed(0.f);
    frames(10);
    EXPECT_NEAR(f.object().position().z - z1, 3.f, 0.01f) << "speed 0 holds it where it is";
}

TEST_F(PathFollowerTest, stopAndStartMovingResumeFromWhereItStood) {
    PathFollower& f = follower({V(0, 0, 0), V(0, 0, 100)});
    f.setSpeed(2.f);
    f.startMoving();
    frames(50);
    f.stop();
    frames(50);
    // One second at 2 m/s and then one second standing still: 2 m, not 4.
    EXPECT_NEAR(f.object().position().z, 2.f, 0.01f);
    EXPECT_FALSE(f.moving());
    EXPECT_FLOAT_EQ(f.actualSpeed(), 0.f);
    f.startMoving();
    frames(50);
    // Goes on from 2 m to 4 m; a restart from the beginning of the path would give 2 m again.
    EXPECT_NEAR(f.object().position().z, 4.f, 0.01f);
}

TEST_F(PathFollowerTest, disabledOrFrozenTimeHoldsIt) {
    PathFollower& f = follower({V(0, 0, 0), V(0, 0, 100)});
    f.setSpeed(2.f);
    f.setEnabled(false);
    // Started while disabled: the request is kept, since the walker moves at the end of the test
    // without a second startMoving.
    f.startMoving();
    frames(50);
    EXPECT_NEAR(f.object().position().z, 0.f, 1e-4f);
    f.enable();
    // The follower is enabled now, so from here only the frozen time can be what holds it.
    w.setTimeScale(0.f);
    frames(50);
    EXPECT_NEAR(f.object().position().z, 0.f, 1e-4f);
    w.setTimeScale(1.f);
    frames(50);
    EXPECT_NEAR(f.object().position().z, 2.f, 0.01f);
}

TEST_F(PathFollowerTest, endOfPathStopsOrGoesRoundAsItsSettingSays) {
    struct Case {
        const char* name;
        bool closed;
        PathFollower::EndMode end;
        int endsAfter25s; // path of 10 m at 1 m/s
        bool movingAfter;
    };
    const Case cases[] = {
        {"open, stop", false, PathFollower::EndMode::Stop, 1, false},
        {"open, loop", false, PathFollower::EndMode::Loop, 2, true},
        {"closed loops whatever the setting", true, PathFollower::EndMode::Stop, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is shared by the whole fixture, so arrivals from the case before would be
        // counted again.
        ends = 0;
        reachedLinesAtCall.clear();
        endPositions.clear();
        w.log().clear();
        // A closed path of 10 m: a long thin loop.
        std::vector<V> pts = c.closed ? std::vector<V>{V(0, 0, 0), V(0, 0, 5), V(0.001f, 0, 5)}
                                      : std::vector<V>{V(0, 0, 0), V(0, 0, 10)};
        PathFollower& f = follower(pts, c.closed, c.end);
        const float len = f.length();
        // One lap takes 10 s whatever the exact length. In 25 s an endless path therefore arrives
        // twice, at 10 s and 20 s, and is then half way round.
        f.setSpeed(len / 10.f);
        f.startMoving();
        frames(int(25.f / kFrame));
        EXPECT_EQ(ends, c.endsAfter25s);
        ASSERT_EQ(reachedLinesAtCall.size(), static_cast<std::size_t>(ends));
        for (std::size_t i = 0; i < reachedLinesAtCall.size(); ++i)
            EXPECT_EQ(reachedLinesAtCall[i], i + 1) << "\"Reached\" is written before the call";
        EXPECT_EQ(f.moving(), c.movingAfter);
        if (!c.movingAfter) {
            EXPECT_LT(glm::distance(f.object().position(), pts.back()), 1e-3f);
        } else {
            // Five seconds into the third lap.
            EXPECT_NEAR(f.travelled(), len / 2, 0.05f);
        }
        // A looping walker would go on arriving during the next case and add to its count.
        f.object().destroy();
        frames(1);
    }
}

TEST_F(PathFollowerTest, theEndCallbackMayStopOrEndTheWalker) {
    // Two points, closed: out and back is about 2 m, so at 5 m/s the walker arrives well within
    // the 50 frames.
    PathFollower& f = follower({V(0, 0, 0), V(0, 0, 1)}, true);
    // A handle turns null when its object is gone, so it can be asked after the run, when the
    // reference f must no longer be touched.
    eng::Handle<eng::Object> o(&f.object());
    f.onPathEnd = [&f] { f.object().destroy(); };
    f.setSpeed(5.f);
    f.startMoving();
    frames(50);
    EXPECT_FALSE(o) << "gone at the end of the frame it arrived in";
}

TEST_F(PathFollowerTest, pathsTooShortToFollowLogOnceAndStand) {
    // No point at all, and a single one. The single point lies away from where the walker is put,
    // so a jump onto it would be noticed.
    const std::vector<std::vector<V>> cases = {{}, {V(3, 0, 3)}};
    for (const auto& pts : cases) {
        SCOPED_TRACE(pts.size());
        w.log().clear();
        PathFollower& f = follower(pts);
        f.object().setPosition({1, 0, 2});
        f.setSpeed(3.f);
        f.startMoving();
        f.startMoving();
        frames(20);
        // The third request, after 20 frames of standing: neither repeated calls nor passing
        // frames may write the line again.
        f.startMoving();
        frames(20);
        EXPECT_EQ(w.log().count("has no path of two or more points"), 1u);
        EXPECT_FALSE(f.moving());
        EXPECT_EQ(ends, 0);
        EXPECT_LT(glm::distance(f.object().position(), V(1, 0, 2)), 1e-5f);
        f.object().destroy();
        frames(1);
    }
}

TEST_F(PathFollowerTest, aCharactersPoseIsPacedByTheRealSpeedAndADeadOneIsLetGo) {
    floor();
    auto& e = kits::Enemy::create(w, {0, 0, 0}, 0, {});
    auto& f = e.object().add<PathFollower>();
    f.points = {V(0, 0, 0), V(0, 0, 50)};
    auto* params = e.object().get<kits::AnimatorParams>();
    // Gives the character's own step a reason to set a pace for the pose, so the check shows that
    // the follower's speed is the one that stays.
    params->setBool("Run", true);
    f.setSpeed(3.5f);
    f.startMoving();
    frames(25);
    EXPECT_FLOAT_EQ(e.pose()->speed, 3.5f) << "the character's own step does not reset it";
    f.setSpeed(1.f);
    frames(1);
    EXPECT_FLOAT_EQ(e.pose()->speed, 1.f);
    e.applyDamage(500);
    // One frame for the follower to notice the death; the position is taken after it, so only
    // dragging from then on would count.
    frames(1);
    const float z = e.object().position().z;
    frames(25);
    EXPECT_FALSE(f.moving());
    // The pose stops as well, or the dead character would keep the pace of a walk on the spot.
    EXPECT_FLOAT_EQ(e.pose()->speed, 0.f);
    EXPECT_NEAR(e.object().position().z, z, 1e-4f) << "a dead character is not dragged along";
}

} // namespace
} // namespace kittest
