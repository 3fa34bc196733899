/*
 * Draws a set of placed, colored meshes from the side into a small RGBA picture, entirely on the
 * CPU. Triangles are first gathered in world units while their bounds grow, because the scale that
 * fits them to the picture needs the final bounds. They are then rasterised with a depth buffer at
 * twice the size, averaged down to pixels with coverage as alpha, and given a dark rim.
 */
#include "ModelPicture.h"

#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// Drawn at twice the size and averaged down: smooth edges without a filter pass.
constexpr int kSuper = 2;
constexpr float kMargin = 0.06f; // share of the picture's height left round the shape

// x and y start in world units and are rewritten in place as enlarged-picture pixels before
// drawing; depth stays in world units, since it is only compared.
struct Tri {
    Vec3 p[3]; // screen x, screen y, depth (nearer is smaller)
    Vec3 n[3];
    Vec3 color;
};

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

} // namespace

// Sizes outside 1 to 1024 are clamped, and with nothing to draw the picture comes back fully
// transparent. Row 0 holds the lowest model y, so rows run from bottom to top.
PictureImage drawSideView(const std::vector<PicturePart>& parts, int width, int height) {
    PictureImage out;
    out.width = std::clamp(width, 1, 1024);
    out.height = std::clamp(height, 1, 1024);
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);

    // Seen from +x, its right side: the model's z runs to the right, y up, and -x is the depth.
    std::vector<Tri> tris;
    // Starts inverted, so the first vertex sets both corners.
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const PicturePart& part : parts) {
        if (!part.mesh) continue;
        // The inverse transpose keeps normals perpendicular to their surface when a part is scaled
        // unevenly.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.matrix)));
        const auto& v = part.mesh->vertices();
        const auto& idx = part.mesh->indices();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            Tri t;
            bool ok = true;
            for (int k = 0; k < 3; ++k) {
                const Mesh::Vertex& vert = v[idx[i + static_cast<std::size_t>(k)]];
                Vec3 w = Vec3(part.matrix * Vec4(vert.position, 1));
                if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) ok = false;
                t.p[k] = {w.z, w.y, -w.x};
                Vec3 n = normalMatrix * vert.normal;
                float len = glm::length(n);
                // A normal too short to normalise is pointed at the viewer instead of dividing by
                // nearly zero.
                t.n[k] = len > 1e-8f ? n / len : Vec3(1, 0, 0);
                lo = glm::min(lo, Vec2(w.z, w.y));
                hi = glm::max(hi, Vec2(w.z, w.y));
            }
            if (!ok) continue;
            t.color = {part.color.r, part.color.g, part.color.b};
            tris.push_back(t);
        }
    }
    if (tris.empty()) return out;

    const int W = out.width * kSuper, H = out.height * kSuper;
    const float margin = kMargin * static_cast<float>(H) + 2.f * kSuper;
    // The floor keeps the division below finite for a shape with no width or height in this view.
    const Vec2 size = glm::max(hi - lo, Vec2(1e-4f));
    // The smaller ratio fits both directions without stretching the model.
    const float scale = std::min((static_cast<float>(W) - 2 * margin) / size.x,
                                 (static_cast<float>(H) - 2 * margin) / size.y);
    const Vec2 centre = (lo + hi) * 0.5f;
    const Vec2 mid(static_cast<float>(W) * 0.5f, static_cast<float>(H) * 0.5f);

    std::vector<float> depth(static_cast<std::size_t>(W) * H, std::numeric_limits<float>::max());
    std::vector<Vec3> color(static_cast<std::size_t>(W) * H, Vec3(0));
    // Light from above, a little behind the viewer's shoulder.
    const Vec3 toLight = glm::normalize(Vec3(0.55f, 0.75f, -0.35f));
    const Vec3 toEye(1, 0, 0);
    const Vec3 halfway = glm::normalize(toLight + toEye);
    for (Tri& t : tris) {
        for (auto& p : t.p) {
            p.x = (p.x - centre.x) * scale + mid.x;
            p.y = (p.y - centre.y) * scale + mid.y;
        }
        const Vec3 &a = t.p[0], &b = t.p[1], &c = t.p[2];
        // Twice the signed area. Dividing by it makes the weights positive inside for either
        // winding, so back faces are drawn too.
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-6f) continue; // edge-on to the viewer
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Each weight is the share of the corner it is named after. With a=(0,0), b=(4,0),
                // c=(0,4), the area term is 16 and the sample (0.5, 0.5) gets 0.75, 0.125 and
                // 0.125.
                float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Plain linear blending is exact here because the view has no perspective.
                float z = w0 * a.z + w1 * b.z + w2 * c.z;
                std::size_t i = static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x);
                // On equal depth the triangle drawn first stays.
                if (z >= depth[i]) continue;
                depth[i] = z;
                Vec3 n = glm::normalize(w0 * t.n[0] + w1 * t.n[1] + w2 * t.n[2]);
                if (glm::dot(n, toEye) < 0) n = -n; // a face seen from behind is lit as its front
                float diffuse = std::max(0.f, glm::dot(n, toLight));
                float h = std::max(0.f, glm::dot(n, halfway));
                float h8 = h * h;
                h8 *= h8;
                h8 *= h8;
                float shine = h8 * h8 * h8; // h to the 24th
                // Edges turned away from the viewer darken, which outlines every part.
                float facing = 0.55f + 0.45f * std::max(0.f, glm::dot(n, toEye));
                // A face square to the viewer has diffuse about 0.55 and facing 1, so it shows
                // about 0.81 of its color plus a faint highlight. Sums may pass 1 and are clamped
                // when written out.
                color[i] = t.color * (0.42f + 0.7f * diffuse) * facing + Vec3(0.35f * shine);
            }
    }

    const float inf = std::numeric_limits<float>::max();
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            Vec3 sum(0);
            int cover = 0;
            for (int sy = 0; sy < kSuper; ++sy)
                for (int sx = 0; sx < kSuper; ++sx) {
                    std::size_t i = static_cast<std::size_t>(y * kSuper + sy) * W +
                                    static_cast<std::size_t>(x * kSuper + sx);
                    // Untouched depth marks an empty sample. Leaving it out of the average stops
                    // edge colors from darkening towards black; alpha carries the coverage
                    // instead, so 3 of 4 samples give 191.
                    if (depth[i] == inf) continue;
                    sum += color[i];
                    ++cover;
                }
            if (cover == 0) continue;
            Vec3 c = sum / static_cast<float>(cover);
            std::uint8_t* px =
                &out.rgba[(static_cast<std::size_t>(y) * out.width + static_cast<std::size_t>(x)) *
                          4];
            px[0] = static_cast<std::uint8_t>(clamp01(c.r) * 255.f + 0.5f);
            px[1] = static_cast<std::uint8_t>(clamp01(c.g) * 255.f + 0.5f);
            px[2] = static_cast<std::uint8_t>(clamp01(c.b) * 255.f + 0.5f);
            px[3] = static_cast<std::uint8_t>(255 * cover / (kSuper * kSuper));
        }

    // A dark rim a pixel wide round the whole shape: each pixel at least as opaque as most of
    // its most opaque neighbour, the difference filled with the rim's color.
    const std::vector<std::uint8_t> shape = out.rgba;
    const float rim[3] = {10, 10, 13};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int near = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= out.width || ny >= out.height) continue;
                    near = std::max<int>(
                        near, shape[(static_cast<std::size_t>(ny) * out.width + nx) * 4 + 3]);
                }
            std::uint8_t* px =
                &out.rgba[(static_cast<std::size_t>(y) * out.width + static_cast<std::size_t>(x)) *
                          4];
            // An empty pixel beside an opaque one gets the pure rim color at alpha 217. One at
            // alpha 127 with a channel of 200 mixes to 121 for a rim value of 10.
            const float a = px[3] / 255.f, want = std::max(a, 0.85f * near / 255.f);
            // Also keeps `want` above zero for the division below.
            if (want <= a) continue;
            for (int k = 0; k < 3; ++k)
                px[k] = static_cast<std::uint8_t>((px[k] * a + rim[k] * (want - a)) / want + 0.5f);
            px[3] = static_cast<std::uint8_t>(want * 255.f + 0.5f);
        }
    return out;
}

} // namespace eng
