// Tests of the generated meshes, the renderer component, the camera choice and the humanoid
// figure: the headless render model the device draws from.
#include "engine/Mesh.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>

using eng::Mesh;
using eng::Vec3;

namespace {

// A position rounded to a tenth of a millimetre, to find shared edges across seams.
using Vec3Key = std::tuple<long, long, long>;
Vec3Key key(Vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

struct ShapeCase {
    std::string name;
    std::function<std::shared_ptr<const Mesh>()> make;
    Vec3 halfExtent; // expected bounds are -halfExtent..halfExtent
};

std::vector<ShapeCase> shapes() {
    return {
        {"box",
         [] {
             return Mesh::box({2, 1, 4});
         },
         {1, 0.5f, 2}},
        {"plane",
         [] {
             return Mesh::plane({6, 2}, 3);
         },
         {3, 0, 1}},
        {"cylinder", [] { return Mesh::cylinder(0.5f, 3, 16); }, {0.5f, 1.5f, 0.5f}},
        {"bevelled box",
         [] {
             return Mesh::bevelBox({2, 1, 4}, 0.1f);
         },
         {1, 0.5f, 2}},
        // A bevel deeper than the box allows is held inside it.
        {"thin bevelled box",
         [] {
             return Mesh::bevelBox({0.2f, 1, 1}, 5);
         },
         {0.1f, 0.5f, 0.5f}},
        {"taper", [] { return Mesh::taper(0.5f, 0.25f, 2, 12); }, {0.5f, 1, 0.5f}},
        {"cone", [] { return Mesh::taper(0.5f, 0, 1, 12); }, {0.5f, 0.5f, 0.5f}},
        {"sphere", [] { return Mesh::sphere(1.5f, 20, 10); }, {1.5f, 1.5f, 1.5f}},
        {"capsule", [] { return Mesh::capsule(0.25f, 2, 16, 4); }, {0.25f, 1, 0.25f}},
        // Too short for its radius: it becomes a sphere of that radius.
        {"short capsule", [] { return Mesh::capsule(0.5f, 0.2f, 16, 4); }, {0.5f, 0.5f, 0.5f}},
    };
}

TEST(Mesh, EveryTriangleFacesOutAlongItsNormals) {
    for (const auto& c : shapes()) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        ASSERT_FALSE(m->indices().empty());
        ASSERT_EQ(m->indices().size() % 3, 0u);
        const auto& v = m->vertices();
        for (std::size_t i = 0; i < m->indices().size(); i += 3) {
            const auto& a = v[m->indices()[i]];
            const auto& b = v[m->indices()[i + 1]];
            const auto& d = v[m->indices()[i + 2]];
            Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::length(face), 0.f) << "degenerate triangle " << i / 3;
            // Wound so the face points where the surface's normals point...
            ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.f) << "triangle " << i / 3;
            // ...and, for closed shapes, away from the centre.
            Vec3 centroid = (a.position + b.position + d.position) / 3.f;
            if (m->shape() != Mesh::Shape::Plane) {
                ASSERT_GE(glm::dot(face, centroid), 0.f) << "triangle " << i / 3;
            }
        }
        for (const auto& vert : v) {
            EXPECT_NEAR(glm::length(vert.normal), 1.f, 1e-4f);
            EXPECT_GE(vert.uv.x, 0.f);
            EXPECT_LE(vert.uv.x, 1.f);
            EXPECT_GE(vert.uv.y, 0.f);
            EXPECT_LE(vert.uv.y, 1.f);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->boundsMin()[k], -c.halfExtent[k], 1e-4f);
            EXPECT_NEAR(m->boundsMax()[k], c.halfExtent[k], 1e-4f);
        }
        for (const auto& vert : v)
            EXPECT_LE(glm::length(vert.position - m->boundsCentre()), m->boundingRadius() + 1e-4f);
    }
}

TEST(Mesh, BevelledBoxCutsItsCornersAndTaperNarrows) {
    auto m = Mesh::bevelBox({2, 2, 2}, 0.25f);
    // No vertex reaches a sharp corner: the farthest lie on the cut, 0.25 in along two axes.
    float far = 0;
    for (const auto& v : m->vertices())
        far = std::max(far, glm::length(v.position));
    EXPECT_NEAR(far, std::sqrt(1.f + 2 * 0.75f * 0.75f), 1e-4f);
    EXPECT_NE(m.get(), Mesh::box({2, 2, 2}).get());
    auto t = Mesh::taper(1, 0.5f, 2, 8);
    for (const auto& v : t->vertices())
        if (std::abs(v.position.y - 1) < 1e-4f) {
            EXPECT_LE(glm::length(Vec3(v.position.x, 0, v.position.z)), 0.5f + 1e-4f);
        }
}

TEST(Mesh, SphereVerticesLieOnTheSphere) {
    auto m = Mesh::sphere(2.f, 12, 8);
    for (const auto& v : m->vertices()) {
        EXPECT_NEAR(glm::length(v.position), 2.f, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(v.position), v.normal), 1.f, 1e-4f);
    }
}

TEST(Mesh, ADomeIsTheTopHalfOfItsSphereOnAClosedBase) {
    auto dome = Mesh::dome(2, 24, 8);
    auto sphere = Mesh::sphere(2, 24, 16);
    EXPECT_EQ(dome->shape(), Mesh::Shape::Dome);
    EXPECT_LT(dome->indices().size(), sphere->indices().size() * 2 / 3);
    EXPECT_NEAR(dome->boundsMin().y, 0.f, 1e-5f);
    EXPECT_NEAR(dome->boundsMax().y, 2.f, 1e-5f);
    // Off the base, every vertex is one of the sphere's, with its normal.
    for (const auto& v : dome->vertices()) {
        if (v.normal.y < -0.5f) {
            EXPECT_NEAR(v.position.y, 0.f, 1e-5f); // the base
            continue;
        }
        EXPECT_NEAR(glm::length(v.position), 2.f, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(v.position), v.normal), 1.f, 1e-4f);
        bool found = false;
        for (const auto& s : sphere->vertices())
            found = found || glm::length(s.position - v.position) < 1e-4f;
        EXPECT_TRUE(found) << v.position.x << " " << v.position.y << " " << v.position.z;
    }
    // Closed: every edge is shared by exactly two triangles.
    std::map<std::pair<Vec3Key, Vec3Key>, int> edges;
    const auto& vs = dome->vertices();
    const auto& ix = dome->indices();
    for (std::size_t i = 0; i < ix.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            Vec3Key a = key(vs[ix[i + e]].position), b = key(vs[ix[i + (e + 1) % 3]].position);
            ++edges[std::minmax(a, b)];
        }
    for (const auto& [edge, count] : edges)
        EXPECT_EQ(count, 2);
    // A dome of no size has finite vertices all the same.
    for (const auto& v : Mesh::dome(0, 8, 4)->vertices())
        EXPECT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y));
}

TEST(Mesh, SameShapeAndParametersShareOneMesh) {
    auto a = Mesh::box({1, 2, 3});
    auto b = Mesh::box({1, 2, 3});
    auto c = Mesh::box({1, 2, 3.5f});
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_NE(a->id(), c->id());
    EXPECT_EQ(a->key(), "box 1 2 3");
    EXPECT_NE(Mesh::sphere(1, 10, 6).get(), Mesh::sphere(1, 12, 6).get());
    std::size_t n = Mesh::cachedCount();
    Mesh::box({1, 2, 3});
    EXPECT_EQ(Mesh::cachedCount(), n);
}

TEST(Mesh, SegmentCountsStayInRangeForSixteenBitIndices) {
    auto m = Mesh::sphere(1, 100000, 100000);
    EXPECT_LT(m->vertices().size(), 65536u);
    auto p = Mesh::plane({1, 1}, 100000);
    EXPECT_LT(p->vertices().size(), 65536u);
    EXPECT_GE(Mesh::cylinder(1, 1, 0)->vertices().size(), 3u);
}

TEST(Mesh, RoundShapesRemadeWithFewerSegmentsKeepTheirSize) {
    struct Case {
        const char* name;
        std::shared_ptr<const Mesh> full, expected; // expected: the same asked for with 8
    };
    const Case cases[] = {
        {"cylinder", Mesh::cylinder(0.4f, 3, 16), Mesh::cylinder(0.4f, 3, 8)},
        {"taper", Mesh::taper(0.5f, 0.2f, 2, 12), Mesh::taper(0.5f, 0.2f, 2, 8)},
        {"cone", Mesh::taper(0, 0.6f, 1, 24), Mesh::taper(0, 0.6f, 1, 8)},
        // Rings turn as far at a step as the segments: half as many round a sphere, a quarter
        // as many down a hemisphere (a capsule's ends, a dome).
        {"sphere", Mesh::sphere(1.5f, 20, 14), Mesh::sphere(1.5f, 8, 4)},
        {"capsule", Mesh::capsule(0.075f, 0.46f, 12, 4), Mesh::capsule(0.075f, 0.46f, 8, 2)},
        {"dome", Mesh::dome(20, 24, 8), Mesh::dome(20, 8, 2)},
        // Never finer in profile than the full shape, rounded up.
        {"sphere coarse in profile", Mesh::sphere(1, 24, 8), Mesh::sphere(1, 8, 3)},
        {"capsule of one ring", Mesh::capsule(0.5f, 3, 24, 1), Mesh::capsule(0.5f, 3, 8, 1)},
        // Held at the least rings a sphere needs.
        {"flat sphere", Mesh::sphere(1, 24, 2), Mesh::sphere(1, 8, 3)},
        // A capsule too short for its radius was made as a sphere of it, and stays one.
        {"short capsule", Mesh::capsule(0.5f, 0.2f, 16, 4), Mesh::capsule(0.5f, 1, 8, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto coarse = c.full->withSegments(8);
        ASSERT_TRUE(coarse);
        EXPECT_EQ(coarse.get(), c.expected.get()) << coarse->key() << " / " << c.expected->key();
        EXPECT_EQ(coarse->segments(), 8);
        EXPECT_EQ(coarse->shape(), c.full->shape());
        EXPECT_FLOAT_EQ(coarse->roundRadius(), c.full->roundRadius());
        EXPECT_LT(coarse->indices().size(), c.full->indices().size());
        // The same height, and no vertex outside the full shape's bounds.
        EXPECT_NEAR(coarse->boundsMin().y, c.full->boundsMin().y, 1e-5f);
        EXPECT_NEAR(coarse->boundsMax().y, c.full->boundsMax().y, 1e-5f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(coarse->boundsMin()[k], c.full->boundsMin()[k] - 1e-5f);
            EXPECT_LE(coarse->boundsMax()[k], c.full->boundsMax()[k] + 1e-5f);
        }
    }
    EXPECT_FLOAT_EQ(Mesh::taper(0.5f, 0.2f, 2, 12)->roundRadius(), 0.5f);
    // Nothing to make: not round, or no more segments than asked.
    EXPECT_FALSE(Mesh::box({1, 2, 3})->withSegments(6));
    EXPECT_FALSE(Mesh::plane({1, 1}, 4)->withSegments(6));
    EXPECT_FALSE(Mesh::bevelBox({1, 1, 1}, 0.1f)->withSegments(6));
    EXPECT_FALSE(Mesh::sphere(1, 8, 6)->withSegments(8));
    EXPECT_FALSE(Mesh::sphere(1, 8, 6)->withSegments(12));
    EXPECT_EQ(Mesh::box()->segments(), 0);
    EXPECT_EQ(Mesh::box()->roundRadius(), 0.f);
    // Asking below three segments makes three.
    EXPECT_EQ(Mesh::cylinder(1, 1, 12)->withSegments(0)->segments(), 3);
}

// The nearest face turned towards a ray's origin that the ray meets, over a cluster's parts
// each placed at its spot and scale: what the renderer shows along that ray, with back faces
// of closed shapes culled (planes show both faces). Infinity when the ray meets none.
float nearestFrontHit(const std::vector<Mesh::ClusterPart>& parts,
                      const std::vector<std::shared_ptr<const Mesh>>& meshes, Vec3 from, Vec3 dir) {
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t p = 0; p < parts.size(); ++p) {
        if (!meshes[p]) continue;
        const auto& v = meshes[p]->vertices();
        const auto& idx = meshes[p]->indices();
        auto at = [&](std::uint16_t k) { return parts[p].at + v[k].position * parts[p].scale; };
        const bool twoSided = meshes[p]->shape() == Mesh::Shape::Plane;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vec3 a = at(idx[t]), b = at(idx[t + 1]), c = at(idx[t + 2]);
            const Vec3 e1 = b - a, e2 = c - a;
            if (!twoSided && glm::dot(glm::cross(e1, e2), dir) >= 0) continue; // turned away
            const Vec3 h = glm::cross(dir, e2);
            const float det = glm::dot(e1, h);
            if (std::abs(det) < 1e-12f) continue;
            const Vec3 s = from - a;
            const float u = glm::dot(s, h) / det;
            if (u < 0 || u > 1) continue;
            const Vec3 q = glm::cross(s, e1);
            const float w = glm::dot(dir, q) / det;
            if (w < 0 || u + w > 1) continue;
            const float d = glm::dot(e2, q) / det;
            if (d > 0) best = std::min(best, d);
        }
    }
    return best;
}

TEST(Mesh, AClusterDropsOnlyWhatItsOtherPartsHide) {
    using Part = Mesh::ClusterPart;
    auto lobe = Mesh::sphere(1, 12, 8);
    struct Case {
        const char* name;
        std::vector<Part> parts;
        std::vector<int> loses; // per part: 1 loses triangles, 0 keeps its own mesh, -1 loses all
    };
    const Case cases[] = {
        {"a crown of flattened lobes on its trunk",
         {{Mesh::cylinder(0.3f, 9, 10), {0, 4.5f, 0}, Vec3(1)},
          {lobe, {0, 8.2f, 0}, {2.8f, 1.4f, 2.8f}},
          {lobe, {1.8f, 8.8f, 0.6f}, {2.8f, 1.4f, 2.8f}},
          {lobe, {-1.5f, 9.2f, -0.8f}, {2.8f, 1.4f, 2.8f}},
          {lobe, {0.3f, 10.2f, 1.2f}, {2.8f, 1.4f, 2.8f}}},
         {1, 1, 1, 1, 1}},
        // The box's faces are too large to lie inside the ball; the ball's lower half is lost.
        {"a ball sunk into a block",
         {{Mesh::box({4, 2, 4}), {0, -1, 0}, Vec3(1)}, {lobe, {0.3f, 0, 0}, Vec3(1)}},
         {0, 1}},
        {"apart", {{lobe, {0, 0, 0}, Vec3(1)}, {lobe, {2.5f, 0, 0}, Vec3(1)}}, {0, 0}},
        // Faces that only touch keep each other.
        {"face to face",
         {{Mesh::box({1, 1, 1}), {0, 0, 0}, Vec3(1)}, {Mesh::box({1, 1, 1}), {1, 0, 0}, Vec3(1)}},
         {0, 0}},
        {"a ball inside a box",
         {{Mesh::box({3, 3, 3}), {0, 0, 0}, Vec3(1)}, {lobe, {0.2f, 0, 0}, Vec3(0.8f)}},
         {0, -1}},
        // A plane encloses nothing: what lies under it stays; it loses what a box holds.
        {"a plane through a box",
         {{Mesh::plane({4, 4}, 8), {0, 0, 0}, Vec3(1)},
          {Mesh::box({1.2f, 1, 1.2f}), {0, -0.45f, 0}, Vec3(1)}},
         {1, 0}},
        // A part scaled to nothing hides nothing and keeps its mesh.
        {"a part of no size",
         {{Mesh::box({2, 2, 2}), {0, 0, 0}, Vec3(1, 0, 1)}, {lobe, {0, 0, 0}, Vec3(0.5f)}},
         {0, 0}},
        {"a part with a broken place",
         {{Mesh::box({2, 2, 2}), {std::nanf(""), 0, 0}, Vec3(1)}, {lobe, {0, 0, 0}, Vec3(0.5f)}},
         {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto meshes = Mesh::cluster(c.parts);
        ASSERT_EQ(meshes.size(), c.parts.size());
        for (std::size_t p = 0; p < c.parts.size(); ++p) {
            SCOPED_TRACE(p);
            ASSERT_TRUE(meshes[p]);
            const auto& full = *c.parts[p].mesh;
            switch (c.loses[p]) {
            case 0:
                EXPECT_EQ(meshes[p].get(), &full);
                break;
            case -1:
                EXPECT_TRUE(meshes[p]->indices().empty());
                break;
            default:
                EXPECT_GT(meshes[p]->indices().size(), 0u);
                EXPECT_LT(meshes[p]->indices().size(), full.indices().size());
                EXPECT_EQ(meshes[p]->shape(), full.shape());
                // Still made again with fewer segments, as far as its part is.
                EXPECT_EQ(meshes[p]->segments(), full.segments());
                EXPECT_EQ(meshes[p]->roundRadius(), full.roundRadius());
                // Only the vertices its triangles use, each one of the full mesh's.
                EXPECT_LT(meshes[p]->vertices().size(), full.vertices().size());
                for (std::uint16_t k : meshes[p]->indices())
                    ASSERT_LT(k, meshes[p]->vertices().size());
            }
        }
        // Asked again, the same meshes.
        EXPECT_EQ(Mesh::cluster(c.parts), meshes);
        // Seen from every side, from near and far, each ray meets the same nearest surface
        // with the hidden triangles gone as with every triangle there.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const auto& p : c.parts)
            if (p.mesh && std::isfinite(p.at.x)) {
                lo = glm::min(lo, p.at + p.mesh->boundsMin() * p.scale);
                hi = glm::max(hi, p.at + p.mesh->boundsMax() * p.scale);
            }
        const Vec3 centre = (lo + hi) * 0.5f;
        const float reach = glm::length(hi - lo);
        std::vector<std::shared_ptr<const Mesh>> whole;
        for (const auto& p : c.parts)
            whole.push_back(p.mesh);
        constexpr int kRays = 240;
        int met = 0;
        for (int r = 0; r < kRays; ++r) {
            // Origins spread over a sphere round the cluster, aimed at points spread through
            // its bounds.
            const float t = static_cast<float>(r) + 0.5f;
            const float y = 1 - 2 * t / kRays, ring = std::sqrt(1 - y * y);
            const float turn = 2.39996323f * t;
            const Vec3 from = centre + Vec3(ring * std::cos(turn), y, ring * std::sin(turn)) *
                                           reach * (r % 2 ? 0.8f : 3.f);
            const Vec3 frac(std::fmod(t * 0.618034f, 1.f), std::fmod(t * 0.41421f, 1.f),
                            std::fmod(t * 0.73205f, 1.f));
            const Vec3 dir = glm::normalize(lo + (hi - lo) * frac - from);
            const float before = nearestFrontHit(c.parts, whole, from, dir);
            const float after = nearestFrontHit(c.parts, meshes, from, dir);
            if (std::isfinite(before)) ++met;
            if (std::isfinite(before) || std::isfinite(after)) {
                ASSERT_NEAR(after, before, 1e-3f) << "ray " << r;
            }
        }
        EXPECT_GT(met, kRays / 4);
    }
}

// A part that lost triangles, made with fewer segments, is the same part of the cluster cut
// from the parts' coarser meshes: what the coarser shapes hide of each other, not the whole
// coarse shape and not another part.
TEST(Mesh, AClusterPartWithFewerSegmentsIsCutFromTheCoarserCluster) {
    using Part = Mesh::ClusterPart;
    auto lobe = Mesh::sphere(1, 12, 8);
    const std::vector<Part> parts = {{Mesh::cylinder(0.3f, 9, 10), {0, 4.5f, 0}, Vec3(1)},
                                     {Mesh::box({0.2f, 1, 1.6f}), {0, 0.5f, 0}, Vec3(1)},
                                     {lobe, {0, 8.2f, 0}, {2.8f, 1.4f, 2.8f}},
                                     {lobe, {1.8f, 8.8f, 0.6f}, {2.8f, 1.4f, 2.8f}},
                                     {lobe, {0.3f, 10.2f, 1.2f}, {2.8f, 1.4f, 2.8f}}};
    const auto meshes = Mesh::cluster(parts);
    for (int segments : {8, 6}) {
        SCOPED_TRACE(segments);
        std::vector<Part> coarseParts = parts;
        for (auto& p : coarseParts)
            if (auto c = p.mesh->withSegments(segments)) p.mesh = c;
        const auto coarse = Mesh::cluster(coarseParts);
        int cut = 0; // lobes that lose triangles to the others at this coarseness too
        for (std::size_t i = 2; i < parts.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(meshes[i].get(), lobe.get()) << "the lobes hide each other";
            const auto made = meshes[i]->withSegments(segments);
            ASSERT_TRUE(made);
            EXPECT_EQ(made, coarse[i]);
            if (made != coarseParts[i].mesh) ++cut;
            EXPECT_LT(made->indices().size(), meshes[i]->indices().size());
            EXPECT_EQ(made->segments(), segments);
        }
        EXPECT_GT(cut, 0) << "hidden faces left in";
    }
    // No more segments than it has, or a box: nothing to make.
    EXPECT_FALSE(meshes[2]->withSegments(12));
    EXPECT_FALSE(meshes[2]->withSegments(16));
    EXPECT_FALSE(meshes[1]->withSegments(6));
}

TEST(MeshRenderer, FadeDrivesTheMaterialAlphaOnly) {
    eng::World w;
    auto& o = w.create("Crate");
    auto& r = o.add<eng::MeshRenderer>(Mesh::box(), eng::Color{0.5f, 0.4f, 0.3f, 1}, "wood");
    eng::Fadable& f = r;
    f.setAlpha(0.25f);
    EXPECT_FLOAT_EQ(r.material.color.a, 0.25f);
    EXPECT_FLOAT_EQ(r.material.color.r, 0.5f);
    EXPECT_TRUE(r.transparent());
    f.setAlpha(7.f);
    EXPECT_FLOAT_EQ(f.alpha(), 1.f);
    EXPECT_FALSE(r.transparent());
    f.setAlpha(-1.f);
    EXPECT_FLOAT_EQ(f.alpha(), 0.f);
    EXPECT_EQ(r.material.texture, "wood");
}

TEST(Camera, TheEnabledActiveCameraWithTheHighestDepthRenders) {
    eng::World w;
    auto& a = w.create("Main");
    auto& ca = a.add<eng::Camera>(60.f, 0.f);
    auto& b = w.create("Bullet");
    auto& cb = b.add<eng::Camera>(40.f, 5.f);
    EXPECT_EQ(eng::Camera::current(w), &cb);
    b.setActive(false);
    EXPECT_EQ(eng::Camera::current(w), &ca);
    b.setActive(true);
    cb.enabled = false;
    EXPECT_EQ(eng::Camera::current(w), &ca);
    ca.enabled = false;
    EXPECT_EQ(eng::Camera::current(w), nullptr);
    // A tie goes to the one found later, so a camera brought in later takes over.
    ca.enabled = cb.enabled = true;
    cb.depth = 0.f;
    EXPECT_EQ(eng::Camera::current(w), &cb);
}

TEST(Camera, ViewLooksAlongTheObjectsForwardAndZoomNarrowsTheView) {
    eng::World w;
    auto& o = w.create("Cam");
    o.setPosition({1, 2, 3});
    o.setEulerAngles({0, 90, 0}); // heading 90: looking along +x
    auto& cam = o.add<eng::Camera>();
    eng::Mat4 view = cam.viewMatrix();
    eng::Vec4 ahead = view * eng::Vec4(11, 2, 3, 1);
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    EXPECT_NEAR(ahead.y, 0, 1e-4f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // A point off to the side: inside a wide view, outside a zoomed one.
    eng::Vec4 side = view * eng::Vec4(11, 2, 3 - 4, 1); // 4 m to the right of the line of sight
    auto ndcX = [&](float fov) {
        cam.fieldOfView = fov;
        eng::Vec4 c = cam.projectionMatrix(16.f / 9.f) * side;
        return c.x / c.w;
    };
    EXPECT_LT(std::abs(ndcX(60)), 1.f);
    EXPECT_GT(std::abs(ndcX(15)), 1.f);
    EXPECT_GT(ndcX(60), 0.f) << "+x in view space is to the right on screen";
}

} // namespace
