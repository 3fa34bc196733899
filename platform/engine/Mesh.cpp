#include "Mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// Meshes are immutable geometry, so one process-wide cache is safe to share between worlds.
std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::shared_ptr<const Mesh>>& cache() {
    static std::map<std::string, std::shared_ptr<const Mesh>> c;
    return c;
}

std::shared_ptr<const Mesh> cached(const std::string& key, const std::function<Mesh()>& make) {
    std::lock_guard lock(cacheMutex());
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second;
    auto mesh = std::make_shared<const Mesh>(make());
    c.emplace(key, mesh);
    return mesh;
}

// Collects vertices and triangles; every triangle is turned to face along its vertices'
// normals and slivers of no area are dropped (the poles of a sphere make some).
struct Builder {
    std::vector<Mesh::Vertex> v;
    std::vector<std::uint16_t> idx;

    std::uint16_t add(Vec3 p, Vec3 n, Vec2 uv) {
        v.push_back({p, n, uv});
        return static_cast<std::uint16_t>(v.size() - 1);
    }
    void tri(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(face, face) < 1e-14f) return;
        Vec3 n = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(face, n) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
};

struct ProfilePoint {
    float radius, y; // where the ring sits
    float nr, ny;    // normal in the radial / up plane
    float v;         // texture coordinate along the profile
};

// Sweeps a profile round the y axis; the seam column is doubled so u runs 0..1.
void lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<std::uint16_t>(b.v.size());
    const int cols = segments + 1;
    for (const auto& p : profile)
        for (int i = 0; i <= segments; ++i) {
            float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            float s = std::sin(t), c = std::cos(t);
            b.add({p.radius * s, p.y, p.radius * c}, glm::normalize(Vec3(p.nr * s, p.ny, p.nr * c)),
                  {static_cast<float>(i) / static_cast<float>(segments), p.v});
        }
    for (std::size_t j = 0; j + 1 < profile.size(); ++j)
        for (int i = 0; i < segments; ++i) {
            auto at = [&](std::size_t row, int col) {
                return static_cast<std::uint16_t>(base + row * cols +
                                                  static_cast<std::size_t>(col));
            };
            b.quad(at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i));
        }
}

void disc(Builder& b, float radius, float y, float ny, int segments) {
    auto centre = b.add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    auto first = static_cast<std::uint16_t>(b.v.size());
    for (int i = 0; i <= segments; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float s = std::sin(t), c = std::cos(t);
        b.add({radius * s, y, radius * c}, {0, ny, 0}, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
    }
    for (int i = 0; i < segments; ++i)
        b.tri(centre, static_cast<std::uint16_t>(first + i),
              static_cast<std::uint16_t>(first + i + 1));
}

// Hemisphere rows from the pole to the equator (inclusive), for a sphere or a capsule end.
void hemisphereRows(std::vector<ProfilePoint>& out, float radius, float centreY, bool top,
                    int rings, float totalHeight, float bottomY) {
    for (int j = 0; j <= rings; ++j) {
        // Bottom: pole first; top: equator first, so rows keep rising.
        float k = static_cast<float>(top ? j : rings - j) / static_cast<float>(rings);
        float phi = k * kPi / 2; // 0 at the equator, pi/2 at the pole
        float ny = (top ? 1.f : -1.f) * std::sin(phi);
        float nr = std::cos(phi);
        float y = centreY + radius * ny;
        out.push_back({radius * nr, y, nr, ny, (y - bottomY) / totalHeight});
    }
}

int clampInt(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}

bool finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool usableScale(Vec3 s) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(s[k]) || std::abs(s[k]) < 1e-6f) return false;
    return true;
}

// The solid a closed convex mesh encloses, as the planes of its faces (outward normal n and
// offset d: inside where dot(n, p) < d), in the mesh's own frame. Empty when the mesh does not
// enclose one: a plane, a mesh with no faces, or faces that leave a vertex outside another's
// plane (not convex).
std::vector<std::pair<Vec3, float>> solidOf(const Mesh& m) {
    std::vector<std::pair<Vec3, float>> planes;
    if (m.shape() == Mesh::Shape::Plane) return planes;
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (!(len > 0.f)) continue;
        planes.push_back({n / len, glm::dot(n / len, a)});
    }
    const float tolerance = 1e-4f * std::max(m.boundingRadius(), 1e-3f);
    for (const auto& [n, d] : planes)
        for (const auto& vert : v)
            if (glm::dot(n, vert.position) > d + tolerance) return {};
    return planes;
}

} // namespace

Mesh::Mesh(Shape shape, std::string key, std::vector<Vertex> vertices,
           std::vector<std::uint16_t> indices)
    : shape_(shape), key_(std::move(key)), vertices_(std::move(vertices)),
      indices_(std::move(indices)) {
    static std::atomic<std::uint32_t> next{1};
    id_ = next++;
    if (!vertices_.empty()) {
        boundsMin_ = boundsMax_ = vertices_.front().position;
        for (const auto& v : vertices_) {
            boundsMin_ = glm::min(boundsMin_, v.position);
            boundsMax_ = glm::max(boundsMax_, v.position);
        }
        Vec3 c = boundsCentre();
        for (const auto& v : vertices_)
            radius_ = std::max(radius_, glm::length(v.position - c));
    }
}

std::size_t Mesh::cachedCount() {
    std::lock_guard lock(cacheMutex());
    return cache().size();
}

std::shared_ptr<const Mesh> Mesh::box(Vec3 size) {
    size = glm::abs(size);
    std::string key = fmt::format("box {} {} {}", size.x, size.y, size.z);
    return cached(key, [&] {
        Builder b;
        Vec3 h = size * 0.5f;
        // Each face: outward normal, the direction of u (a viewer's right) and of v (up).
        const Vec3 faces[6][3] = {
            {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
            {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        };
        for (const auto& f : faces) {
            Vec3 n = f[0], u = f[1], w = f[2];
            Vec3 c = n * h, du = u * h, dv = w * h;
            auto p0 = b.add(c - du - dv, n, {0, 0});
            auto p1 = b.add(c + du - dv, n, {1, 0});
            auto p2 = b.add(c + du + dv, n, {1, 1});
            auto p3 = b.add(c - du + dv, n, {0, 1});
            b.quad(p0, p1, p2, p3);
        }
        return Mesh(Shape::Box, key, std::move(b.v), std::move(b.idx));
    });
}

std::shared_ptr<const Mesh> Mesh::bevelBox(Vec3 size, float bevel) {
    size = glm::abs(size);
    const float smallest = std::min({size.x, size.y, size.z});
    bevel = std::clamp(std::isfinite(bevel) ? bevel : 0.f, 0.f, smallest * 0.45f);
    std::string key = fmt::format("bevelbox {} {} {} {}", size.x, size.y, size.z, bevel);
    return cached(key, [&] {
        Builder b;
        const Vec3 h = size * 0.5f;
        // Each corner of the box is cut into a triangle; its point on the face across axis
        // `a` lies on that face, pulled in by the bevel along the other two axes.
        auto point = [&](Vec3 s, int a) {
            Vec3 p = s * (h - Vec3(bevel));
            p[a] = s[a] * h[a];
            return p;
        };
        auto sign = [](int i, int bit) { return (i >> bit & 1) ? 1.f : -1.f; };
        for (int a = 0; a < 3; ++a) {
            const int u = (a + 1) % 3, v = (a + 2) % 3;
            for (float sa : {-1.f, 1.f}) {
                // The face across axis a: its four corner points, in turn round the face.
                Vec3 n(0);
                n[a] = sa;
                std::uint16_t q[4];
                const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    Vec3 s(0);
                    s[a] = sa;
                    s[u] = su[k];
                    s[v] = sv[k];
                    q[k] = b.add(point(s, a), n, {(su[k] + 1) * 0.5f, (sv[k] + 1) * 0.5f});
                }
                b.quad(q[0], q[1], q[2], q[3]);
            }
            // The four edges along axis v that join face a to face u.
            for (int i = 0; i < 4; ++i) {
                Vec3 s(0);
                s[a] = sign(i, 0);
                s[u] = sign(i, 1);
                Vec3 n = glm::normalize(s);
                Vec3 lo = s, hi = s;
                lo[v] = -1;
                hi[v] = 1;
                b.quad(b.add(point(lo, a), n, {0, 0}), b.add(point(hi, a), n, {0, 1}),
                       b.add(point(hi, u), n, {1, 1}), b.add(point(lo, u), n, {1, 0}));
            }
        }
        for (int i = 0; i < 8; ++i) {
            Vec3 s(sign(i, 0), sign(i, 1), sign(i, 2));
            Vec3 n = glm::normalize(s);
            b.tri(b.add(point(s, 0), n, {0, 0}), b.add(point(s, 1), n, {1, 0}),
                  b.add(point(s, 2), n, {0, 1}));
        }
        return Mesh(Shape::BevelBox, key, std::move(b.v), std::move(b.idx));
    });
}

std::shared_ptr<const Mesh> Mesh::plane(Vec2 size, int divisions) {
    size = glm::abs(size);
    divisions = clampInt(divisions, 1, 100);
    std::string key = fmt::format("plane {} {} {}", size.x, size.y, divisions);
    return cached(key, [&] {
        Builder b;
        const int n = divisions + 1;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                float u = static_cast<float>(i) / static_cast<float>(divisions);
                float v = static_cast<float>(j) / static_cast<float>(divisions);
                b.add({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
            }
        for (int j = 0; j < divisions; ++j)
            for (int i = 0; i < divisions; ++i) {
                auto at = [&](int x, int z) { return static_cast<std::uint16_t>(z * n + x); };
                b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
        return Mesh(Shape::Plane, key, std::move(b.v), std::move(b.idx));
    });
}

std::shared_ptr<const Mesh> Mesh::cylinder(float radius, float height, int segments) {
    radius = std::abs(radius);
    height = std::abs(height);
    segments = clampInt(segments, 3, 128);
    std::string key = fmt::format("cylinder {} {} {}", radius, height, segments);
    return cached(key, [&] {
        Builder b;
        float h = height * 0.5f;
        lathe(b, {{radius, -h, 1, 0, 0}, {radius, h, 1, 0, 1}}, segments);
        disc(b, radius, h, 1, segments);
        disc(b, radius, -h, -1, segments);
        Mesh m(Shape::Cylinder, key, std::move(b.v), std::move(b.idx));
        m.round_ = {radius, radius, height, 0, segments, 0};
        return m;
    });
}

std::shared_ptr<const Mesh> Mesh::taper(float bottomRadius, float topRadius, float height,
                                        int segments) {
    bottomRadius = std::abs(bottomRadius);
    topRadius = std::abs(topRadius);
    height = std::abs(height);
    segments = clampInt(segments, 3, 128);
    std::string key = fmt::format("taper {} {} {} {}", bottomRadius, topRadius, height, segments);
    return cached(key, [&] {
        Builder b;
        float h = height * 0.5f;
        // The side's normal leans up as the radius narrows upward.
        Vec2 n = glm::normalize(Vec2(height, bottomRadius - topRadius));
        lathe(b, {{bottomRadius, -h, n.x, n.y, 0}, {topRadius, h, n.x, n.y, 1}}, segments);
        if (topRadius > 0) disc(b, topRadius, h, 1, segments);
        if (bottomRadius > 0) disc(b, bottomRadius, -h, -1, segments);
        Mesh m(Shape::Taper, key, std::move(b.v), std::move(b.idx));
        m.round_ = {
            std::max(bottomRadius, topRadius), bottomRadius, topRadius, height, segments, 0};
        return m;
    });
}

std::shared_ptr<const Mesh> Mesh::sphere(float radius, int segments, int rings) {
    radius = std::abs(radius);
    segments = clampInt(segments, 3, 128);
    rings = clampInt(rings, 2, 64);
    std::string key = fmt::format("sphere {} {} {}", radius, segments, rings);
    return cached(key, [&] {
        Builder b;
        std::vector<ProfilePoint> profile;
        for (int j = 0; j <= rings; ++j) {
            float phi = kPi * static_cast<float>(j) / static_cast<float>(rings); // 0 at the bottom
            float ny = -std::cos(phi), nr = std::sin(phi);
            profile.push_back({radius * nr, radius * ny, nr, ny, static_cast<float>(j) / rings});
        }
        lathe(b, profile, segments);
        Mesh m(Shape::Sphere, key, std::move(b.v), std::move(b.idx));
        m.round_ = {radius, radius, 0, 0, segments, rings};
        return m;
    });
}

std::shared_ptr<const Mesh> Mesh::dome(float radius, int segments, int rings) {
    radius = std::abs(radius);
    segments = clampInt(segments, 3, 128);
    rings = clampInt(rings, 1, 32);
    std::string key = fmt::format("dome {} {} {}", radius, segments, rings);
    return cached(key, [&] {
        Builder b;
        std::vector<ProfilePoint> profile;
        hemisphereRows(profile, radius, 0, true, rings, std::max(radius, 1e-6f), 0);
        lathe(b, profile, segments);
        disc(b, radius, 0, -1, segments);
        Mesh m(Shape::Dome, key, std::move(b.v), std::move(b.idx));
        m.round_ = {radius, radius, 0, 0, segments, rings};
        return m;
    });
}

std::shared_ptr<const Mesh> Mesh::capsule(float radius, float height, int segments, int rings) {
    radius = std::abs(radius);
    height = std::max(std::abs(height), 2 * radius);
    segments = clampInt(segments, 3, 128);
    rings = clampInt(rings, 1, 32);
    std::string key = fmt::format("capsule {} {} {} {}", radius, height, segments, rings);
    return cached(key, [&] {
        Builder b;
        float c = height * 0.5f - radius; // centre height of the top hemisphere
        std::vector<ProfilePoint> profile;
        hemisphereRows(profile, radius, -c, false, rings, height, -height * 0.5f);
        hemisphereRows(profile, radius, c, true, rings, height, -height * 0.5f);
        lathe(b, profile, segments);
        Mesh m(Shape::Capsule, key, std::move(b.v), std::move(b.idx));
        m.round_ = {radius, radius, height, 0, segments, rings};
        return m;
    });
}

std::shared_ptr<const Mesh> Mesh::withSegments(int segments) const {
    segments = std::max(segments, 3);
    if (round_.segments == 0 || segments >= round_.segments) return nullptr;
    if (clusterSource_) {
        // The same cut made from coarser parts: what the coarser shapes hide of each other.
        std::vector<ClusterPart> parts = clusterSource_->parts;
        for (auto& p : parts)
            if (p.mesh)
                if (auto coarse = p.mesh->withSegments(segments)) p.mesh = std::move(coarse);
        return cluster(parts)[clusterSource_->index];
    }
    // The rings along the profile turn no more at a step than the segments round the axis, so
    // the outline seen from the side strays no further than the one seen along the axis: a
    // sphere's rings span half a turn and need half as many as the segments, a hemisphere's (a
    // capsule's end, a dome) a quarter turn and a quarter as many. They are never finer than
    // the full shape's own spacing, rounded up: a shape made flat in profile stays so.
    auto rings = [&](int least, int perTurn) {
        const int even = (segments + perTurn - 1) / perTurn;
        const int kept = (round_.rings * segments + round_.segments - 1) / round_.segments;
        return std::max(least, std::min(even, kept));
    };
    switch (shape_) {
    case Shape::Cylinder:
        return cylinder(round_.a, round_.b, segments);
    case Shape::Taper:
        return taper(round_.a, round_.b, round_.c, segments);
    case Shape::Sphere:
        return sphere(round_.a, segments, rings(3, 2));
    case Shape::Capsule:
        return capsule(round_.a, round_.b, segments, rings(1, 4));
    case Shape::Dome:
        return dome(round_.a, segments, rings(2, 4));
    default:
        return nullptr;
    }
}

std::vector<std::shared_ptr<const Mesh>> Mesh::cluster(const std::vector<ClusterPart>& parts) {
    std::string all = "cluster";
    for (const auto& p : parts)
        all += p.mesh ? fmt::format(" [{} at {} {} {} scale {} {} {}]", p.mesh->key(), p.at.x,
                                    p.at.y, p.at.z, p.scale.x, p.scale.y, p.scale.z)
                      : std::string(" [none]");
    // Every tree of a forest asks for the same cluster: it is worked out once.
    static std::map<std::string, std::vector<std::shared_ptr<const Mesh>>> clusters;
    {
        std::lock_guard lock(cacheMutex());
        if (auto it = clusters.find(all); it != clusters.end()) return it->second;
    }
    std::vector<std::shared_ptr<const Mesh>> out;
    out.reserve(parts.size());
    // What each part encloses, in its own frame; empty for a part that hides nothing.
    std::vector<std::vector<std::pair<Vec3, float>>> solids(parts.size());
    for (std::size_t j = 0; j < parts.size(); ++j)
        if (parts[j].mesh && usableScale(parts[j].scale) && finite(parts[j].at))
            solids[j] = solidOf(*parts[j].mesh);
    // Strictly inside, by a margin of a millionth of the part's size: a face that only touches
    // another part's surface stays.
    auto inside = [&](std::size_t j, Vec3 clusterPoint) {
        const Vec3 p = (clusterPoint - parts[j].at) / parts[j].scale;
        const float margin = 1e-6f * parts[j].mesh->boundingRadius();
        for (const auto& [n, d] : solids[j])
            if (!(glm::dot(n, p) < d - margin)) return false;
        return true;
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ClusterPart& part = parts[i];
        if (!part.mesh || !usableScale(part.scale) || !finite(part.at)) {
            out.push_back(part.mesh);
            continue;
        }
        const auto& v = part.mesh->vertices();
        const auto& idx = part.mesh->indices();
        std::vector<Vec3> placed(v.size());
        for (std::size_t k = 0; k < v.size(); ++k)
            placed[k] = part.at + v[k].position * part.scale;
        std::vector<std::uint16_t> kept;
        kept.reserve(idx.size());
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            bool hidden = false;
            // A convex solid holding the three corners holds the whole triangle.
            for (std::size_t j = 0; j < parts.size() && !hidden; ++j)
                hidden = j != i && !solids[j].empty() && inside(j, placed[idx[t]]) &&
                         inside(j, placed[idx[t + 1]]) && inside(j, placed[idx[t + 2]]);
            if (!hidden) kept.insert(kept.end(), {idx[t], idx[t + 1], idx[t + 2]});
        }
        if (kept.size() == idx.size()) {
            out.push_back(part.mesh);
            continue;
        }
        const std::string key = fmt::format("{} part {}", all, i);
        out.push_back(cached(key, [&] {
            // Only the vertices the kept triangles use, in their first order.
            std::vector<int> remap(v.size(), -1);
            std::vector<Vertex> vertices;
            std::vector<std::uint16_t> indices;
            indices.reserve(kept.size());
            for (std::uint16_t k : kept) {
                if (remap[k] < 0) {
                    remap[k] = static_cast<int>(vertices.size());
                    vertices.push_back(v[k]);
                }
                indices.push_back(static_cast<std::uint16_t>(remap[k]));
            }
            Mesh m(part.mesh->shape(), key, std::move(vertices), std::move(indices));
            m.round_ = part.mesh->round_;
            m.clusterSource_ = std::make_shared<const ClusterSource>(ClusterSource{parts, i});
            return m;
        }));
    }
    std::lock_guard lock(cacheMutex());
    return clusters.emplace(all, std::move(out)).first->second;
}

} // namespace eng
