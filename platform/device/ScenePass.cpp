#include "ScenePass.h"

#include "Shaders.h"
#include "Textures.h"

#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace dev {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;

namespace {

Vec3 rgb(const eng::Color& c) {
    return {c.r, c.g, c.b};
}

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const Mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// Below this a shape covers no pixel at any distance the view can reach; its triangles would
// only be slivers for the rasteriser.
constexpr float kSmallestScale = 1e-6f;
// Past this a model matrix is not a scene object any more (metres from the origin or size).
constexpr float kLargestValue = 1e7f;

float maxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// Planes of the view volume, pointing inwards (from the rows of the projection).
void frustumPlanes(const Mat4& vp, std::array<std::pair<Vec3, float>, 6>& out) {
    Vec4 r0(vp[0][0], vp[1][0], vp[2][0], vp[3][0]);
    Vec4 r1(vp[0][1], vp[1][1], vp[2][1], vp[3][1]);
    Vec4 r2(vp[0][2], vp[1][2], vp[2][2], vp[3][2]);
    Vec4 r3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
    const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        Vec3 n(p[i]);
        float len = glm::length(n);
        out[static_cast<std::size_t>(i)] = {n / len, p[i].w / len};
    }
}

} // namespace

ScenePass::~ScenePass() {
    destroy();
}

bool ScenePass::buildPrograms(eng::World& world) {
    if (programs_ != Programs::NotBuilt) return programs_ == Programs::Ready;
    std::string error;
    const ProgramCache* c = programCache_;
    const bool ok =
        mesh_.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error, c) &&
        depth_.build("shadow", shaders::kDepthVertex, shaders::kDepthFragment, error, c) &&
        sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error, c) &&
        buildShadowMap(error);
    programs_ = ok ? Programs::Ready : Programs::Failed;
    if (!ok) world.log().error("Renderer: the 3-D view cannot be drawn: " + error);
    return ok;
}

bool ScenePass::buildShadowMap(std::string& error) {
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // 16 bits of depth over the 80 m the map spans is finer than a texel's footprint, and half
    // the memory of 24-bit depth.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = fmt::format("the shadow map framebuffer is incomplete (status 0x{:x})", status);
        return false;
    }
    return true;
}

bool ScenePass::init(std::string& /*error*/, const ProgramCache* programs) {
    programCache_ = programs;
    // The 3-D programs and the shadow map are made when a frame first has a 3-D view:
    // compiling the programs is a large part of a cold start on a software rasteriser, and the
    // first screens are flat.
    programs_ = Programs::NotBuilt;
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &skyVao_);
    return true;
}

void ScenePass::destroy() {
    for (auto& [id, g] : gpuMeshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    gpuMeshes_.clear();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    instanceBuffer_ = skyVao_ = shadowFbo_ = shadowMap_ = 0;
    mesh_.destroy();
    depth_.destroy();
    sky_.destroy();
    programs_ = Programs::NotBuilt;
    batches_.clear();
    batchIndex_.clear();
}

std::set<GLuint> ScenePass::texturesDrawn() const {
    std::set<GLuint> out;
    for (const auto& b : batches_)
        if (!b.instances.empty()) out.insert(b.key.texture);
    return out;
}

ScenePass::GpuMesh& ScenePass::gpuMesh(const eng::Mesh& m) {
    if (auto it = gpuMeshes_.find(m.id()); it != gpuMeshes_.end()) return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.vertices().size() * sizeof(eng::Mesh::Vertex)),
                 m.vertices().data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(eng::Mesh::Vertex));
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(eng::Mesh::Vertex, position)));
    glEnableVertexAttribArray(shaders::kNormal);
    glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(eng::Mesh::Vertex, normal)));
    glEnableVertexAttribArray(shaders::kUv);
    glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(eng::Mesh::Vertex, uv)));
    for (unsigned loc = shaders::kModel0; loc <= shaders::kUvTransform; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices().size() * sizeof(std::uint16_t)),
                 m.indices().data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(m.indices().size());
    glBindVertexArray(0);
    return gpuMeshes_.emplace(m.id(), g).first->second;
}

bool ScenePass::meshUsable(eng::World& world, const eng::Mesh& mesh, const eng::Object& o) {
    auto [it, added] = meshChecked_.try_emplace(mesh.id(), true);
    if (!added) return it->second;
    for (const auto& v : mesh.vertices())
        if (!finite(v.position) || !finite(v.normal) || !std::isfinite(v.uv.x) ||
            !std::isfinite(v.uv.y)) {
            it->second = false;
            break;
        }
#ifndef NDEBUG
    if (!it->second)
        world.log().error(fmt::format(
            "Renderer: mesh \"{}\" (first on {}) has non-finite vertex data; it is not drawn",
            mesh.key(), o.path()));
#else
    (void)world;
    (void)o;
#endif
    return it->second;
}

bool ScenePass::drawable(eng::World& world, const eng::MeshRenderer& r, const eng::Object& o,
                         const Mat4& m) {
    if (!meshUsable(world, *r.mesh, o)) return false;
    // A non-finite or runaway transform would reach clip space as NaN or as triangles the
    // rasteriser spends seconds on; a vanishing one draws nothing. Neither is drawn.
    const char* why = nullptr;
    if (!finite(m))
        why = "a non-finite transform";
    else if (maxScale(m) < kSmallestScale)
        why = "a scale of (nearly) zero";
    else if (std::max({std::abs(m[3][0]), std::abs(m[3][1]), std::abs(m[3][2]), maxScale(m)}) >
             kLargestValue)
        why = "a transform far out of range";
    if (!why) return true;
#ifndef NDEBUG
    if (reportedObjects_.insert(o.path()).second)
        world.log().error(fmt::format("Renderer: {} (mesh \"{}\") has {}; it is not drawn",
                                      o.path(), r.mesh->key(), why));
#else
    (void)world;
#endif
    return false;
}

bool ScenePass::gather(eng::World& world, Textures& textures) {
    for (auto& b : batches_) {
        b.instances.clear();
        b.bounds.clear();
    }
    camera_ = nullptr;
    objectsSeen_ = 0;
    stack_.clear();
    for (eng::Object* root : world.roots())
        if (root->activeInHierarchy()) stack_.push_back(root);

    while (!stack_.empty()) {
        eng::Object* object = stack_.back();
        stack_.pop_back();
        // The object's cached world matrix: worked out again only when it or an ancestor moved.
        const Mat4& m = object->worldMatrix();
        for (eng::Component* c : object->components()) {
            if (auto* r = dynamic_cast<eng::MeshRenderer*>(c)) {
                if (!r->visible || !r->mesh || r->mesh->indices().empty()) continue;
                const auto& mat = r->material;
                if (mat.color.a <= 0.f) continue;
                if (!drawable(world, *r, *object, m)) continue;
                bool known = true;
                GLuint tex = textures.get(mat.texture, &known);
                if (!known && reportedTextures_.insert(mat.texture).second)
                    world.log().warning(fmt::format(
                        "Renderer: no texture named \"{}\"; drawn as a checker", mat.texture));
                std::uint8_t flags = 0;
                if (mat.unlit) flags |= kUnlit;
                if (mat.metricUv) flags |= kMetricUv;
                if (r->transparent())
                    flags |= kTransparent;
                else if (r->castsShadows)
                    flags |= kCastsShadows;
                Key key{r->mesh->id(), tex, flags};
                auto [it, added] = batchIndex_.try_emplace(key, batches_.size());
                if (added) batches_.push_back({key, r->mesh, {}, {}});
                Batch& b = batches_[it->second];
                Instance inst;
                std::memcpy(inst.model, &m[0][0], sizeof inst.model);
                inst.color[0] = mat.color.r;
                inst.color[1] = mat.color.g;
                inst.color[2] = mat.color.b;
                inst.color[3] = mat.color.a;
                inst.uv[0] = mat.textureScale.x;
                inst.uv[1] = mat.textureScale.y;
                inst.uv[2] = mat.textureOffset.x;
                inst.uv[3] = mat.textureOffset.y;
                b.instances.push_back(inst);
                const float scale = maxScale(m);
                const float tolerance =
                    r->outlineTolerance >= 1.f ? std::min(r->outlineTolerance, 16.f) : 1.f;
                b.bounds.push_back({Vec3(m * Vec4(r->mesh->boundsCentre(), 1)),
                                    r->mesh->boundingRadius() * scale,
                                    r->mesh->roundRadius() * scale, tolerance});
                ++objectsSeen_;
            } else if (auto* ps = dynamic_cast<eng::ParticleSystem*>(c)) {
                if (ps->liveCount() > 0) particleSystems_.push_back(ps);
            } else if (auto* cam = dynamic_cast<eng::Camera*>(c)) {
                // Highest depth wins; on a tie the later one, so a camera added later takes over.
                if (cam->enabled && (!camera_ || cam->depth >= camera_->depth)) {
                    camera_ = cam;
                    cameraWorld_ = m;
                }
            }
        }
        // Children are pushed in reverse so they are visited in scene order.
        const auto& kids = object->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if ((*it)->activeSelf()) stack_.push_back(it->get());
    }
    if (camera_) gatherParticles(world, textures);
    particleSystems_.clear();
    return camera_ && (camera_->clear == eng::Camera::Clear::Sky || objectsSeen_ > 0) &&
           buildPrograms(world);
}

void ScenePass::gatherParticles(eng::World& world, Textures& textures) {
    if (particleSystems_.empty()) return;
    // Every particle is a square facing the eye: its corners span the camera's right and up.
    const glm::mat3 basis = glm::mat3_cast(camera_->object().rotation());
    const Vec3 right = basis[0], up = basis[1], toEye = -basis[2];
    if (!quad_) quad_ = eng::Mesh::plane(eng::Vec2(1));
    for (const eng::ParticleSystem* ps : particleSystems_) {
        const eng::ParticleEmitter& e = ps->emitter;
        bool known = true;
        GLuint tex = textures.get(e.texture, &known);
        if (!known && reportedTextures_.insert(e.texture).second)
            world.log().warning(
                fmt::format("Renderer: no texture named \"{}\"; drawn as a checker", e.texture));
        std::uint8_t flags = kUnlit | kTransparent;
        if (e.blend == eng::ParticleBlend::Additive) flags |= kAdditive;
        Key key{quad_->id(), tex, flags};
        auto [it, added] = batchIndex_.try_emplace(key, batches_.size());
        if (added) batches_.push_back({key, quad_, {}, {}});
        Batch& b = batches_[it->second];
        for (const auto& p : ps->particles()) {
            const float s = ps->sizeOf(p);
            const eng::Color c = ps->colorOf(p);
            if (!(s > kSmallestScale) || !(c.a > 0.f) || !finite(p.position) ||
                std::abs(p.position.x) > kLargestValue || std::abs(p.position.y) > kLargestValue ||
                std::abs(p.position.z) > kLargestValue || s > kLargestValue)
                continue;
            Instance inst;
            const Vec3 cols[3] = {right * s, toEye * s, up * s};
            for (int i = 0; i < 3; ++i) {
                inst.model[i * 4 + 0] = cols[i].x;
                inst.model[i * 4 + 1] = cols[i].y;
                inst.model[i * 4 + 2] = cols[i].z;
                inst.model[i * 4 + 3] = 0.f;
            }
            inst.model[12] = p.position.x;
            inst.model[13] = p.position.y;
            inst.model[14] = p.position.z;
            inst.model[15] = 1.f;
            inst.color[0] = c.r;
            inst.color[1] = c.g;
            inst.color[2] = c.b;
            inst.color[3] = std::min(c.a, 1.f);
            inst.uv[0] = inst.uv[1] = 1.f;
            inst.uv[2] = inst.uv[3] = 0.f;
            b.instances.push_back(inst);
            b.bounds.push_back({p.position, s * 0.7072f, 0.f});
            ++objectsSeen_;
        }
    }
}

std::uint32_t ScenePass::detailLevel(const Batch& b, const Bounds& bounds, float distance,
                                     const Detail& detail) const {
    const int full = b.mesh->segments();
    if (!(detail.pixelsPerMetre > 0.f) || full <= kSegmentSteps.front() || !(bounds.round > 0.f))
        return kFullDetail;
    // The radius in pixels, from the nearest point of the bounds: never less than it shows.
    float pixels = bounds.round * detail.pixelsPerMetre;
    if (detail.perspective) {
        if (!(distance > 0.f)) return kFullDetail;
        pixels /= distance;
    }
    // A polygon of n sides inside a circle of radius R strays from it by R (1 - cos(pi / n)),
    // about R (pi / n)^2 / 2: n = pi sqrt(R / 2e) keeps that under e.
    auto segmentsFor = [pixels](float e) { return 3.14159265f * std::sqrt(pixels / (2 * e)); };
    float error = detail.stray * bounds.tolerance;
    if (detail.fogEnd > detail.fogStart) {
        // Fog mixes a share f of its own colour into every fragment, so a sliver of shape the
        // coarser outline adds or leaves out changes a pixel by only (1 - f) of what it would
        // in clear air: the stray may be that much wider for the same change. The nearest
        // point of the bounds has the least fog of any of its fragments.
        const float f =
            std::clamp((distance - detail.fogStart) / (detail.fogEnd - detail.fogStart), 0.f, 1.f);
        constexpr float kLeastShare = 1.f / 16; // at most four times fewer segments for fog
        error /= std::max(1.f - f, kLeastShare);
    }
    const float needed = segmentsFor(error);
    for (std::uint32_t level = 0; level < kSegmentSteps.size(); ++level) {
        const int n = kSegmentSteps[level];
        if (n >= full) break;
        if (static_cast<float>(n) < needed) continue;
        // Fewer than six sides make another shape (a square where a round limb was), not a
        // coarser round one: only a shape the plain stray alone lets have four, a pixel or so
        // across, takes them. An outline loosened for fog or leaves keeps six or more.
        if (n < kLeastLoosenedSegments && static_cast<float>(n) < segmentsFor(detail.stray))
            continue;
        return level;
    }
    return kFullDetail;
}

const eng::Mesh& ScenePass::levelMesh(Batch& b, std::uint32_t level) {
    if (level >= kSegmentSteps.size()) return *b.mesh;
    auto& coarse = b.coarse[level];
    if (!coarse) coarse = b.mesh->withSegments(kSegmentSteps[level]);
    return coarse ? *coarse : *b.mesh;
}

template <class Visible, class Wanted>
void ScenePass::prepare(Visible&& visible, Wanted&& wanted, Order order, Vec3 eye,
                        const Detail& detail) {
    stream_.clear();
    draws_.clear();
    for (std::size_t bi = 0; bi < batches_.size(); ++bi) {
        Batch& b = batches_[bi];
        if (b.instances.empty() || !wanted(b.key.flags)) continue;
        // Blended batches keep one mesh so their instances stay in back-to-front order.
        const bool levels =
            order != Order::BackToFront && b.mesh->segments() > 0 && detail.pixelsPerMetre > 0.f;
        if (order == Order::AsGathered && !levels) {
            const std::size_t first = stream_.size();
            for (std::size_t i = 0; i < b.instances.size(); ++i)
                if (visible(b.bounds[i])) stream_.push_back(b.instances[i]);
            if (stream_.size() > first)
                draws_.push_back({bi, b.mesh.get(), first, stream_.size() - first,
                                  std::numeric_limits<float>::max()});
            continue;
        }
        order_.clear();
        for (std::size_t i = 0; i < b.instances.size(); ++i) {
            const Bounds& bounds = b.bounds[i];
            if (!visible(bounds)) continue;
            // Distance to the sphere, not its centre: a long wall beside the eye is near.
            const float d = std::max(0.f, glm::distance(bounds.centre, eye) - bounds.radius);
            const std::uint32_t level =
                levels ? detailLevel(b, bounds, d, detail) : std::uint32_t{kFullDetail};
            order_.push_back({d, static_cast<std::uint32_t>(i), level});
        }
        if (order == Order::BackToFront)
            std::sort(order_.begin(), order_.end(),
                      [](const Ordered& x, const Ordered& y) { return x.distance > y.distance; });
        else if (order == Order::FrontToBack)
            std::sort(order_.begin(), order_.end(), [](const Ordered& x, const Ordered& y) {
                return x.level != y.level ? x.level < y.level : x.distance < y.distance;
            });
        else
            std::stable_sort(order_.begin(), order_.end(),
                             [](const Ordered& x, const Ordered& y) { return x.level < y.level; });
        // One draw for each run of instances at the same level of detail.
        for (std::size_t k = 0; k < order_.size();) {
            const std::uint32_t level = order_[k].level;
            const std::size_t first = stream_.size();
            float nearest = std::numeric_limits<float>::max();
            for (; k < order_.size() && order_[k].level == level; ++k) {
                stream_.push_back(b.instances[order_[k].instance]);
                nearest = std::min(nearest, order_[k].distance);
            }
            draws_.push_back({bi, &levelMesh(b, level), first, stream_.size() - first, nearest});
        }
    }
    // Solid batches nearest first, so the depth test rejects what they hide before it is
    // shaded: on a software rasteriser every hidden fragment shaded is CPU time lost.
    if (order == Order::FrontToBack)
        std::stable_sort(draws_.begin(), draws_.end(),
                         [](const Draw& x, const Draw& y) { return x.nearest < y.nearest; });
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.size() * sizeof(Instance)),
                 stream_.empty() ? nullptr : stream_.data(), GL_STREAM_DRAW);
}

void ScenePass::bindInstances(const GpuMesh& g, std::size_t first) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    std::size_t base = first * sizeof(Instance);
    for (unsigned i = 0; i < 4; ++i)
        glVertexAttribPointer(
            shaders::kModel0 + i, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(Instance, model) + i * 16));
    glVertexAttribPointer(shaders::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(shaders::kUvTransform, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, uv)));
}

void ScenePass::drawShadowMap(Result& r, const Vec3& eye, const Vec3& forward, const Vec3& toSun) {
    // The map covers a disc of the view around a point ahead of the eye, where shadows matter.
    Vec3 flatForward = glm::length(Vec3(forward.x, 0, forward.z)) > 1e-3f
                           ? glm::normalize(Vec3(forward.x, 0, forward.z))
                           : Vec3(0, 0, 1);
    Vec3 centre = eye + flatForward * (kShadowRadius * 0.5f);
    const float depthRange = 250.f;
    Vec3 up = std::abs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 view = glm::lookAtLH(centre + toSun * (depthRange * 0.5f), centre, up);
    // Snap the centre to whole texels so shadow edges do not crawl as the camera moves.
    const float texel = 2 * kShadowRadius / static_cast<float>(kShadowMapSize);
    Vec4 c = view * Vec4(centre, 1);
    Vec3 snap(std::round(c.x / texel) * texel - c.x, std::round(c.y / texel) * texel - c.y, 0);
    view = glm::translate(Mat4(1), -snap) * view;
    Mat4 proj = glm::orthoLH_NO(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 0.f,
                                depthRange);
    Mat4 lightVp = proj * view;
    const Mat4 toTexture = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    shadowMatrix_ = toTexture * lightVp;
    shadowCentre_ = centre;

    // A caster counts when it lies in the map's region and its shadow can reach the view: the
    // sphere around it swept away from the sun must touch the camera's view volume. Casters
    // between the sun and the map's near plane are flattened onto that plane by the depth
    // program instead of being clipped.
    prepare(
        [&](const Bounds& b) {
            Vec4 p = view * Vec4(b.centre, 1);
            if (std::abs(p.x) > kShadowRadius + b.radius ||
                std::abs(p.y) > kShadowRadius + b.radius || p.z - b.radius > depthRange)
                return false;
            const Vec3 far = b.centre - toSun * kShadowReach;
            for (const auto& [n, d] : viewPlanes_)
                if (glm::dot(n, b.centre) + d < -b.radius && glm::dot(n, far) + d < -b.radius)
                    return false;
            return true;
        },
        [](std::uint8_t flags) { return (flags & kCastsShadows) != 0; }, Order::AsGathered, eye,
        Detail{static_cast<float>(kShadowMapSize) / (2 * kShadowRadius), false, 0, 0,
               kShadowStray});
    // Nothing casts into the view (or nothing casts at all): no map to make or to sample.
    if (draws_.empty()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // A closed shape's faces that look away from the sun lie behind its faces that look
    // towards it, so culling them leaves the same depths in the map for half the triangles.
    // Planes are single-sided and cast from both faces. The sun's view is left-handed like
    // the camera's: outward faces wind clockwise in it too.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.f, 4.f);
    depth_.use();
    depth_.set("uViewProjection", lightVp);
    for (const Draw& d : draws_) {
        const GpuMesh& g = gpuMesh(*d.mesh);
        if (d.mesh->shape() == eng::Mesh::Shape::Plane)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        bindInstances(g, d.first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(d.count));
        ++r.drawCalls;
        r.triangles += static_cast<long>(d.count) * (g.indexCount / 3);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    shadowsDrawn_ = true;
}

eng::Color ScenePass::flatColor(eng::World& world) const {
    if (camera_ && camera_->clear == eng::Camera::Clear::SolidColor) return camera_->background;
    return world.renderSettings().sky;
}

ScenePass::Result ScenePass::draw(eng::World& world, GLuint framebuffer, int width, int height,
                                  bool highQuality) {
    Result r;
    const eng::RenderSettings& rs = world.renderSettings();

    if (!camera_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glClearColor(rs.sky.r, rs.sky.g, rs.sky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return r;
    }
    r.camera = true;

    // The camera's pose from its world rotation, without any scale its parents may carry (a
    // parent scaled to zero leaves the matrix no axes to normalise). The view is the inverse of
    // a rotation and a translation: the transposed rotation, no general inverse needed.
    Vec3 eye(cameraWorld_[3]);
    const glm::mat3 basis = glm::mat3_cast(camera_->object().rotation());
    Mat4 view(glm::transpose(basis));
    view[3] = Vec4(-(glm::transpose(basis) * eye), 1);
    Vec3 forward = basis[2];
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    Mat4 proj = camera_->projectionMatrix(aspect);
    Mat4 vp = proj * view;
    if (!finite(vp)) {
#ifndef NDEBUG
        if (reportedObjects_.insert(camera_->object().path()).second)
            world.log().error(fmt::format(
                "Renderer: camera {} has a non-finite view; only its background is drawn",
                camera_->object().path()));
#endif
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        const eng::Color bg = flatColor(world);
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return r;
    }
    frustumPlanes(vp, viewPlanes_);

    Vec3 toSun = -glm::normalize(rs.sunDirection);
    Vec3 sunColor = rgb(rs.sunColor) * rs.sunIntensity;
    float fogScale = highQuality ? 1.f : kLowQualityFog;
    float fogStart = rs.fogStart * fogScale,
          fogEnd = std::max(rs.fogEnd * fogScale, fogStart + 0.01f);
    Vec3 horizon = rs.fog ? rgb(rs.fogColor) : glm::mix(rgb(rs.sky), Vec3(1), 0.35f);

    // Shadows: only in high quality, and only with a sun above the horizon.
    shadowsDrawn_ = false;
    if (highQuality && toSun.y > 0.02f && rs.sunIntensity > 0.f)
        drawShadowMap(r, eye, forward, toSun);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    if (camera_->clear == eng::Camera::Clear::SolidColor) {
        const auto& bg = camera_->background;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The sky is drawn after the solid objects, only where they left the far plane.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    auto drawSky = [&] {
        if (camera_->clear != eng::Camera::Clear::Sky) return;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        sky_.use();
        sky_.set("uInverseViewProjection", glm::inverse(vp));
        sky_.set("uCameraPosition", eye);
        sky_.set("uZenith", rgb(rs.sky));
        sky_.set("uHorizon", horizon);
        sky_.set("uToSun", toSun);
        sky_.set("uSunColor", sunColor);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        ++r.drawCalls;
    };

    // Past the end of the fog everything is fog color: no need to draw it.
    float maxDistance = rs.fog ? fogEnd : std::numeric_limits<float>::max();
    auto inView = [&](const Bounds& b) {
        for (const auto& [n, d] : viewPlanes_)
            if (glm::dot(n, b.centre) + d < -b.radius) return false;
        return glm::distance(b.centre, eye) - b.radius <= maxDistance;
    };

    mesh_.use();
    mesh_.set("uViewProjection", vp);
    mesh_.set("uShadowMatrix", shadowMatrix_);
    mesh_.set("uShadowNormalOffset",
              shadowsDrawn_ ? 1.5f * 2 * kShadowRadius / kShadowMapSize : 0.f);
    mesh_.set("uShadows", shadowsDrawn_ ? 1 : 0);
    mesh_.set("uFullShading", fullShading_ ? 1 : 0);
    mesh_.set("uShadowTexel", 1.f / kShadowMapSize);
    mesh_.set("uShadowCentre", shadowCentre_);
    mesh_.set("uShadowRadius", kShadowRadius);
    mesh_.set("uToSun", toSun);
    mesh_.set("uSunColor", sunColor);
    mesh_.set("uAmbient", rgb(rs.ambient));
    {
        const auto& pl = rs.pointLight;
        const bool on = pl.intensity > 0.f && pl.range > 0.f && std::isfinite(pl.intensity) &&
                        std::isfinite(pl.range) && finite(pl.position);
        mesh_.set("uPointLight", glm::vec4(on ? pl.position : Vec3(0), on ? pl.range : 0.f));
        mesh_.set("uPointColor", rgb(pl.color) * (on ? pl.intensity : 0.f));
    }
    mesh_.set("uCameraPosition", eye);
    mesh_.set("uFog", rs.fog ? 1 : 0);
    mesh_.set("uFogColor", rgb(rs.fogColor));
    mesh_.set("uFogRange", eng::Vec2(fogStart, fogEnd));
    mesh_.set("uTexture", 0);
    mesh_.set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Triangles wind clockwise on screen seen from outside in this left-handed world.
    glFrontFace(GL_CW);

    auto drawBatches = [&](bool transparent) {
        int lastFlags = -1;
        int lastAdditive = 0; // the pass starts with plain alpha blending
        GLuint lastTexture = 0;
        for (const Draw& d : draws_) {
            const Batch& b = batches_[d.batch];
            const GpuMesh& g = gpuMesh(*d.mesh);
            if (b.key.flags != lastFlags) {
                mesh_.set("uUnlit", (b.key.flags & kUnlit) ? 1 : 0);
                mesh_.set("uMetricUv", (b.key.flags & kMetricUv) ? 1 : 0);
                lastFlags = b.key.flags;
            }
            if (const int additive = (b.key.flags & kAdditive) ? 1 : 0;
                transparent && additive != lastAdditive) {
                lastAdditive = additive;
                // Additive light keeps what is behind it and adds to it.
                if (b.key.flags & kAdditive)
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA);
            }
            if (b.key.texture != lastTexture) {
                glBindTexture(GL_TEXTURE_2D, b.key.texture);
                lastTexture = b.key.texture;
            }
            // Planes are seen from both sides; closed shapes only from outside (a faded box
            // shows its near side only, not its inside through it).
            bool twoSided = b.mesh->shape() == eng::Mesh::Shape::Plane;
            if (twoSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            bindInstances(g, d.first);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    static_cast<GLsizei>(d.count));
            ++r.drawCalls;
            r.triangles += static_cast<long>(d.count) * (g.indexCount / 3);
            if (!transparent) r.objects += static_cast<int>(d.count);
        }
    };

    // The pixels a metre of radius covers one metre from the eye, for drawing distant round
    // shapes with no more segments than their size on screen needs.
    const Detail detail{proj[1][1] * 0.5f * static_cast<float>(height), true,
                        rs.fog ? fogStart : 0.f, rs.fog ? fogEnd : 0.f};
    prepare(
        inView, [](std::uint8_t f) { return (f & kTransparent) == 0; }, Order::FrontToBack, eye,
        detail);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawBatches(false);
    drawSky();
    mesh_.use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);

    prepare(
        inView, [](std::uint8_t f) { return (f & kTransparent) != 0; }, Order::BackToFront, eye,
        detail);
    if (!draws_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawBatches(true);
        for (const Draw& d : draws_)
            r.objects += static_cast<int>(d.count);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    return r;
}

} // namespace dev
