// Generated triangle meshes: box, bevelled box, plane, cylinder, tapered cylinder, sphere,
// dome and capsule, with positions, outward normals, texture coordinates and indices, and
// clusters of such shapes with the triangles one part hides inside another left out. Meshes
// are immutable once made and shared: asking twice for the same shape and parameters returns
// the same mesh, so the renderer can batch every object that uses it into one draw.
//
// Triangles wind so that (b - a) x (c - a) points out of the surface along the normal.
#pragma once

#include "Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Mesh {
public:
    enum class Shape { Box, BevelBox, Plane, Cylinder, Taper, Sphere, Capsule, Dome };

    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
    };

    // All shapes are centred on the origin; round shapes stand along y.
    static std::shared_ptr<const Mesh> box(Vec3 size = Vec3(1));
    // A box whose twelve edges are cut off at 45 degrees, `bevel` metres in from each face
    // (held under half the smallest side), each face lit flat: machined metal, not a crate.
    static std::shared_ptr<const Mesh> bevelBox(Vec3 size, float bevel);
    // Lies in x/z and faces +y; uv spans 0..1 over the whole plane.
    static std::shared_ptr<const Mesh> plane(Vec2 size = Vec2(1), int divisions = 1);
    static std::shared_ptr<const Mesh> cylinder(float radius = 0.5f, float height = 1.f,
                                                int segments = 24);
    // A cylinder whose radius runs from `bottomRadius` to `topRadius` (either may be 0, a
    // cone): muzzles, sights, fingers' tips.
    static std::shared_ptr<const Mesh> taper(float bottomRadius, float topRadius, float height,
                                             int segments = 16);
    static std::shared_ptr<const Mesh> sphere(float radius = 0.5f, int segments = 24,
                                              int rings = 16);
    // The top half of a sphere on a flat base at y = 0, `rings` from the base to the top: a hill
    // or a roof that would hide its lower half in the ground anyway, for half the triangles.
    static std::shared_ptr<const Mesh> dome(float radius = 0.5f, int segments = 24, int rings = 8);
    // Height is end to end, hemispheres included; it is never less than the diameter.
    static std::shared_ptr<const Mesh> capsule(float radius = 0.5f, float height = 2.f,
                                               int segments = 24, int rings = 8);

    // A round shape (cylinder, taper, sphere, dome, capsule) made again with `segments` round its
    // axis and rings along the profile that turn no further at a step (and never finer than its
    // own): the same size and look from far enough away that its facets are smaller than a
    // pixel. Null when the shape is not round or already has no more segments than that.
    std::shared_ptr<const Mesh> withSegments(int segments) const;
    // Segments round the axis of a round shape; 0 for the others.
    int segments() const { return round_.segments; }
    // The largest radius round the axis of a round shape (0 for the others): how far a facet's
    // edge can sit inside the true surface is this radius times (1 - cos(pi / segments)).
    float roundRadius() const { return round_.radius; }

    // One of a cluster of overlapping closed shapes (the lobes of a tree's crown, the clumps
    // of a bush): its mesh and where it sits in the cluster's frame, scaled along its axes.
    struct ClusterPart {
        std::shared_ptr<const Mesh> mesh;
        Vec3 at{0};
        Vec3 scale{1};
    };
    // Each part's mesh, in the same order, without the triangles that lie wholly inside another
    // part. Seen from outside the cluster those are always behind the other part's surface, so
    // the cluster looks the same, its shadow too, for fewer triangles. A mesh stays in its
    // part's own frame: it is drawn where the part's mesh was. A part that loses nothing keeps
    // its own mesh; one that loses triangles gets a new mesh of the same kind of shape, with its
    // part's segments and round radius, whose withSegments(n) is the same part of the cluster
    // made from the parts' meshes with n segments. Only closed convex shapes (every kind but the
    // plane) hide anything, and a part with a zero or non-finite scale hides nothing. Asking
    // twice for the same cluster returns the same meshes.
    static std::vector<std::shared_ptr<const Mesh>> cluster(const std::vector<ClusterPart>& parts);

    // Number of distinct meshes made so far (the size of the shared cache).
    static std::size_t cachedCount();

    Shape shape() const { return shape_; }
    // "box 1 2 1": the shape and parameters that identify it in the cache.
    const std::string& key() const { return key_; }
    // Small number unique to this mesh for the life of the process.
    std::uint32_t id() const { return id_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint16_t>& indices() const { return indices_; }
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    Vec3 boundsCentre() const { return (boundsMin_ + boundsMax_) * 0.5f; }
    // Radius of the sphere around boundsCentre() that holds every vertex.
    float boundingRadius() const { return radius_; }

    Mesh(Shape shape, std::string key, std::vector<Vertex> vertices,
         std::vector<std::uint16_t> indices);

private:
    // What a round shape was made from, to make it again with fewer segments.
    struct Round {
        float radius = 0;          // the largest radius round the axis
        float a = 0, b = 0, c = 0; // the factory's sizes, as it stored them
        int segments = 0, rings = 0;
    };

    // The cluster a trimmed part was cut from and its place in it, to cut it again from
    // coarser parts.
    struct ClusterSource {
        std::vector<ClusterPart> parts;
        std::size_t index = 0;
    };

    Shape shape_;
    std::string key_;
    std::uint32_t id_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    Vec3 boundsMin_{0};
    Vec3 boundsMax_{0};
    float radius_ = 0;
    Round round_;
    std::shared_ptr<const ClusterSource> clusterSource_;
};

} // namespace eng
