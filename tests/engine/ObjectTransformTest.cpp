// Cached world poses: whatever is changed (a local value, an ancestor's, the parent itself),
// the next read gives what composing the local transforms from the root gives.
#include "engine/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

// The world matrix worked out afresh from the local transforms, without any cache.
Mat4 composed(const Object& o) {
    // Starts at the object and puts each ancestor's matrix on the left, so for C under P under G
    // the result is G * P * C, which takes C's local space to world space.
    Mat4 m = o.localMatrix();
    for (const Object* p = o.parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

// Multiplies rotations only, leaving scale out, because the upper part of a scaled matrix is no
// longer a pure rotation to compare against.
Quat composedRotation(const Object& o) {
    Quat q = o.localRotation();
    for (const Object* p = o.parent(); p; p = p->parent())
        q = p->localRotation() * q;
    return q;
}

void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " axis " << i;
}

// Grandparent G, parent P, child C and a root S beside them, each away from the origin,
// turned and (P) scaled, so that any change anywhere moves C.
struct Tree {
    // Members are built in this order: the world has to exist before it creates objects, and G and
    // P before their addresses are passed on as parents.
    World w;
    Object& g = w.create("G");
    Object& p = w.create("P", &g);
    Object& c = w.create("C", &p);
    Object& s = w.create("S");
    Tree() {
        g.setLocalPosition({1, 2, 3});
        g.setLocalEulerAngles({0, 30, 0});
        p.setLocalPosition({0, 1, 4});
        p.setLocalEulerAngles({10, 0, 0});
        p.setLocalScale({2, 2, 2});
        c.setLocalPosition({0.5f, 0, 1});
        s.setLocalPosition({-6, 0, 2});
        s.setLocalEulerAngles({0, -90, 0});
    }
    // Reads every cached value of C (and its ancestors) so that stale caches would show.
    void readAll() const {
        (void)c.worldMatrix();
        (void)c.position();
        (void)c.rotation();
        (void)c.lossyScale();
    }
    // Compares what C reports with values recomputed from the local transforms, so a cache that
    // missed a change fails in at least one of the checks.
    void expectFresh(const std::string& what) const {
        Mat4 m = composed(c);
        // Matrices are indexed by column, so m[3] is the translation.
        expectNear(c.position(), Vec3(m[3]), what + ": position");
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row)
                EXPECT_NEAR(c.worldMatrix()[col][row], m[col][row], 1e-4f)
                    << what << ": matrix " << col << "," << row;
        Quat q = composedRotation(c);
        // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1;
        // only its size counts.
        EXPECT_NEAR(std::abs(glm::dot(c.rotation(), q)), 1, 1e-5f) << what << ": rotation";
        expectNear(c.forward(), q * Vec3(0, 0, 1), what + ": forward");
        expectNear(c.transformPoint({1, 2, 3}), Vec3(m * Vec4(1, 2, 3, 1)), what + ": point");
        // The forward direction was checked just above, so a round trip that misses {1, 2, 3}
        // points at the inverse.
        expectNear(c.inverseTransformPoint(c.transformPoint({1, 2, 3})), {1, 2, 3},
                   what + ": inverse point");
    }
};

} // namespace

TEST(ObjectTransform, EveryChangeOnTheChainReachesTheCachedWorldPose) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
    };
    const std::vector<Case> cases = {
        {"grandparent moved",
         [](Tree& t) {
             t.g.setLocalPosition({5, 0, -2});
         }},
        {"grandparent moved in world space",
         [](Tree& t) {
             t.g.setPosition({0, 7, 0});
         }},
        {"grandparent turned",
         [](Tree& t) {
             t.g.setLocalEulerAngles({0, 120, 0});
         }},
        {"parent turned in world space",
         [](Tree& t) {
             t.p.setEulerAngles({0, 0, 45});
         }},
        {"parent looks elsewhere",
         [](Tree& t) {
             t.p.lookAt({-10, 3, 0});
         }},
        {"grandparent scaled",
         [](Tree& t) {
             t.g.setLocalScale({1, 3, 0.5f});
         }},
        {"parent scaled",
         [](Tree& t) {
             t.p.setLocalScale({1, 1, 1});
         }},
        {"child rotated",
         [](Tree& t) {
             // Turning C about its own z axis leaves its position alone and changes only the first
             // two matrix columns, which is why the movement check below sums over all four.
             t.c.setLocalRotation(quatFromEuler({0, 0, 90}));
         }},
        {"reparented under the side root", [](Tree& t) { t.c.setParent(&t.s, false); }},
        {"parent reparented under the side root", [](Tree& t) { t.p.setParent(&t.s, false); }},
        {"reparented to the scene root", [](Tree& t) { t.c.setParent(nullptr, false); }},
        {"reparented keeping its place, then the new parent moves",
         [](Tree& t) {
             // Keeping the pose rewrites C's local transform. The read that follows fills the
             // cache under S, so moving S afterwards must reach C through the new parent link.
             t.c.setParent(&t.s, true);
             t.readAll();
             t.s.setLocalPosition({0, -3, 9});
         }},
        {"two changes between reads",
         [](Tree& t) {
             // No read comes between the two changes, so the single read afterwards has to account
             // for both.
             t.g.setLocalPosition({0, 0, 0});
             t.p.setLocalEulerAngles({0, 0, 0});
         }},
    };
    for (const Case& k : cases) {
        Tree t;
        // The caches must be filled before the change. Otherwise the first read would compute
        // everything anew and a missed invalidation would go unnoticed.
        t.readAll();
        // Held by value, so the later change cannot alter it.
        Mat4 before = t.c.worldMatrix();
        k.change(t);
        t.expectFresh(k.what);
        // Guards the table itself: a case that left C where it was would pass the freshness check
        // without proving anything.
        float moved = 0;
        for (int col = 0; col < 4; ++col)
            moved += glm::length(t.c.worldMatrix()[col] - before[col]);
        EXPECT_GT(moved, 1e-3f) << k.what << ": the case moves C";
    }
}

TEST(ObjectTransform, WorldSettersLandWhereAskedUnderRigidAndScaledParents) {
    struct Case {
        const char* what;
        Vec3 parentScale;
    };
    for (const Case& k : {Case{"rigid parent", Vec3(1)}, Case{"uniform scale", Vec3(2)},
                          Case{"uneven scale", Vec3(1, 3, 0.5f)}}) {
        Tree t;
        // Replaces the scale of 2 set by Tree. G has no scale set, so this is the one that the
        // world setters have to undo.
        t.p.setLocalScale(k.parentScale);
        t.readAll();
        t.c.setPosition({4, -1, 8});
        expectNear(t.c.position(), {4, -1, 8}, k.what);
        t.c.setRotation(quatFromEuler({0, 45, 0}));
        // Comparing directions instead of quaternions avoids the question of sign.
        expectNear(t.c.forward(), quatFromEuler({0, 45, 0}) * Vec3(0, 0, 1), k.what);
        t.expectFresh(k.what);
        // Taking C's world position back through P must give the stored local position, so the
        // setter and the inverse agree under uneven scale too.
        expectNear(t.p.inverseTransformPoint(t.c.position()), t.c.localPosition(), k.what);
    }
}

TEST(ObjectTransform, KeepingTheWorldPoseAcrossAReparentKeepsPositionRotationAndScale) {
    Tree t;
    t.readAll();
    // Copied before the reparent. C inherits a factor of 2 from P but none from S, so its own
    // scale has to take up that factor for the world scale to stay.
    Vec3 pos = t.c.position(), fwd = t.c.forward(), scale = t.c.lossyScale();
    t.c.setParent(&t.s, true);
    expectNear(t.c.position(), pos, "position");
    expectNear(t.c.forward(), fwd, "forward");
    expectNear(t.c.lossyScale(), scale, "scale");
    t.expectFresh("after the reparent");
}
