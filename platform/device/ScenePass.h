// The 3-D view: walks the world once a frame, computing world matrices top-down, groups mesh
// renderers into batches of the same mesh, texture and material kind, and draws each batch as
// one instanced call: a sun shadow map first (high quality only), then the sky, the opaque
// batches and the blended ones, lit by the sun and ambient light and fogged with distance.
#pragma once

#include "GlProgram.h"

#include "engine/Math.h"

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {
class World;
class Mesh;
class Object;
class Camera;
class MeshRenderer;
class ParticleSystem;
} // namespace eng

namespace dev {

class Textures;

class ScenePass {
public:
    struct Result {
        int drawCalls = 0;
        int objects = 0;     // mesh renderers drawn in the camera's view
        long triangles = 0;  // triangles sent to the rasteriser, shadow map included
        bool camera = false; // a camera rendered
    };

    ScenePass() = default;
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    // With a cache, the 3-D programs are linked from their kept binaries when it has them.
    bool init(std::string& error, const ProgramCache* programs = nullptr);
    void destroy();
    // The textures of what the last frame drew.
    std::set<GLuint> texturesDrawn() const;
    // Links the 3-D programs and makes the shadow map now, before a 3-D view first needs them
    // (the loading screen's frames do it for the scene they load).
    void prepare(eng::World& world) { buildPrograms(world); }
    // Collects what this frame's view shows. False when it shows no geometry and no sky, only
    // a flat color (`flatColor`): an interface-only screen needs no 3-D target at all.
    bool gather(eng::World& world, Textures& textures);
    eng::Color flatColor(eng::World& world) const;
    // Draws what `gather` collected into `framebuffer` (already sized width x height);
    // `highQuality` adds the shadow map and keeps the full fog distance.
    Result draw(eng::World& world, GLuint framebuffer, int width, int height, bool highQuality);

    // Softer shadow edges (four filtered lookups a fragment instead of one) and the sun's
    // highlight; on by default, the renderer turns it off on a software rasteriser.
    void setFullShading(bool on) { fullShading_ = on; }

    static constexpr int kShadowMapSize = 1024;
    static constexpr float kShadowRadius = 40.f; // metres of the view the shadow map covers
    // How far from its caster a shadow is followed when deciding whether it reaches the view.
    static constexpr float kShadowReach = 60.f;
    // The stray a caster's outline may show in the sun's map, in texels. The map is read with
    // linear filtering, which ramps every shadow edge across a texel: an outline within half a
    // texel of the true one moves that ramp by less than its own width.
    static constexpr float kShadowStray = 0.5f;
    // Low quality draws fog this much nearer, and culls what lies wholly inside it.
    static constexpr float kLowQualityFog = 0.6f;

private:
    struct Instance {
        float model[16];
        float color[4];
        float uv[4];
    };
    struct Bounds {
        eng::Vec3 centre;
        float radius;
        float round;         // world radius round a round mesh's axis, 0 when it is not round
        float tolerance = 1; // the renderer's outlineTolerance, in range
    };
    enum Flags : std::uint8_t {
        kUnlit = 1,
        kMetricUv = 2,
        kTransparent = 4,
        kCastsShadows = 8,
        kAdditive = 16, // blended by adding light (fire, sparks)
    };
    struct Key {
        std::uint32_t mesh;
        GLuint texture;
        std::uint8_t flags;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return (static_cast<std::size_t>(k.mesh) * 0x9E3779B1u) ^
                   (static_cast<std::size_t>(k.texture) << 8) ^ k.flags;
        }
    };
    // Segments round the axis a round mesh is drawn with when its facets would be too small
    // to see at the full count; the batch's own mesh is the last level.
    static constexpr std::array<int, 5> kSegmentSteps{4, 6, 8, 12, 16};
    static constexpr std::size_t kFullDetail = kSegmentSteps.size();
    // The fewest segments an outline loosened by fog or a renderer's tolerance is drawn with.
    static constexpr int kLeastLoosenedSegments = 6;
    struct Batch {
        Key key;
        std::shared_ptr<const eng::Mesh> mesh;
        std::vector<Instance> instances;
        std::vector<Bounds> bounds;
        // The same round mesh with fewer segments, made when first wanted.
        std::array<std::shared_ptr<const eng::Mesh>, kSegmentSteps.size()> coarse{};
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct Draw {
        std::size_t batch;
        const eng::Mesh* mesh; // the batch's mesh, or a coarser make of it
        std::size_t first, count;
        float nearest; // distance from the eye to the nearest instance's bounds
    };
    struct Ordered {
        float distance;
        std::uint32_t instance;
        std::uint32_t level; // index into kSegmentSteps, or kFullDetail
    };
    // How finely a round mesh must be drawn: the pixels one metre of radius covers at one metre
    // from the eye (a perspective view) or anywhere (the sun's parallel view). Zero: always in
    // full. With a fog range (end past start), a shape the fog thins is drawn as coarsely as its
    // faded outline allows. The stray an outline may show, in the target's pixels, before the
    // shape is drawn with more segments: a quarter of a pixel in the view.
    struct Detail {
        float pixelsPerMetre = 0;
        bool perspective = false;
        float fogStart = 0, fogEnd = 0;
        float stray = 0.25f;
    };
    std::uint32_t detailLevel(const Batch& b, const Bounds& bounds, float distance,
                              const Detail& detail) const;
    const eng::Mesh& levelMesh(Batch& b, std::uint32_t level);
    enum class Order { AsGathered, FrontToBack, BackToFront };
    struct Plane {
        eng::Vec3 n;
        float d;
    };

    GpuMesh& gpuMesh(const eng::Mesh& mesh);
    // False for what must not reach the rasteriser: a mesh with non-finite vertices, or an
    // instance whose world matrix is non-finite, vanishingly small or far out of range.
    // Debug builds log each such mesh and object once.
    bool meshUsable(eng::World& world, const eng::Mesh& mesh, const eng::Object& o);
    bool drawable(eng::World& world, const eng::MeshRenderer& r, const eng::Object& o,
                  const eng::Mat4& m);
    // Fills stream_ and draws_ with the visible instances of the chosen batches and uploads them.
    // Round meshes far enough away are drawn with fewer segments, as `detail` says.
    template <class Visible, class Wanted>
    void prepare(Visible&& visible, Wanted&& wanted, Order order, eng::Vec3 eye,
                 const Detail& detail);
    void bindInstances(const GpuMesh& g, std::size_t first);
    // Adds the particles of the systems the walk found as squares facing the camera, batched
    // by texture and blend mode: one instanced draw for all the particles of a batch.
    void gatherParticles(eng::World& world, Textures& textures);
    void drawShadowMap(Result& r, const eng::Vec3& eye, const eng::Vec3& forward,
                       const eng::Vec3& toSun);

    // Links the 3-D programs and makes the shadow map on first use; a failure is logged once
    // and the view stays flat.
    bool buildPrograms(eng::World& world);
    const ProgramCache* programCache_ = nullptr;
    bool buildShadowMap(std::string& error);
    enum class Programs { NotBuilt, Ready, Failed };
    Programs programs_ = Programs::NotBuilt;
    GlProgram mesh_, depth_, sky_;
    GLuint instanceBuffer_ = 0;
    GLuint skyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    eng::Mat4 shadowMatrix_{1};
    eng::Vec3 shadowCentre_{0};
    bool shadowsDrawn_ = false;
    bool fullShading_ = true;

    std::vector<Batch> batches_;
    std::unordered_map<Key, std::size_t, KeyHash> batchIndex_;
    std::unordered_map<std::uint32_t, GpuMesh> gpuMeshes_;
    std::vector<Instance> stream_;
    std::vector<Draw> draws_;
    std::vector<Ordered> order_;
    std::vector<eng::Object*> stack_; // objects still to visit in the gather walk
    std::vector<const eng::ParticleSystem*> particleSystems_; // found by this frame's walk
    std::shared_ptr<const eng::Mesh> quad_;                   // what every particle is drawn as
    std::set<std::string, std::less<>> reportedTextures_;
    std::set<std::string, std::less<>> reportedObjects_;
    std::unordered_map<std::uint32_t, bool> meshChecked_; // mesh id -> its vertices are finite

    // The camera found by the last gather.
    eng::Camera* camera_ = nullptr;
    eng::Mat4 cameraWorld_{1};
    // The view volume's inward planes, for culling the main pass and the shadow casters.
    std::array<std::pair<eng::Vec3, float>, 6> viewPlanes_{};
    int objectsSeen_ = 0;
};

} // namespace dev
