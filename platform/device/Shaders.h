// The renderer's shaders, GLSL ES 3.00.
//
// Mesh instances carry their model matrix, color and uv transform as per-instance attributes,
// so one draw covers every object that shares a mesh, a texture and a material kind.
#pragma once

namespace dev::shaders {

// Attribute locations shared by the mesh programs and the vertex layout.
enum Attribute : unsigned {
    // The shaders below spell these numbers out in their layout qualifiers, so a change here must
    // be repeated there by hand. The depth program reads position and the model matrix at the same
    // locations as the mesh program, while the UI program gives 0 to 3 meanings of its own.
    kPosition = 0,
    // In object space; box mapping picks its projection from this vector's largest component
    // before the model matrix is applied.
    kNormal = 1,
    // Overwritten in the shader while uMetricUv is on, when coordinates come from the position
    // instead.
    kUv = 2,
    // A matrix attribute is fed as one vec4 per column, so column i goes to kModel0 + i and the
    // next free location is 7.
    kModel0 = 3, // four columns: 3..6
    // Multiplies the texture sample, alpha included, so (1, 1, 1, 1) leaves the texture as it is.
    kColor = 7,
    // Applied after box mapping, so for metric uvs the scale means texture repeats per metre: 0.5
    // across a 4 metre side gives 2 repeats. (1, 1, 0, 0) changes nothing.
    kUvTransform = 8, // scale.xy, offset.xy
};

// s2 holds the squared lengths of the matrix columns, so sqrt(s2) is the scale per axis: a unit
// cube stretched to 4 in x runs from -2 to 2 there, and its top face spans 4 uv units. The dot
// product in the normal's sign test is the determinant, negative for a mirrored object. With two
// axes scaled to nothing the cofactors are all zero, and the normal falls back to straight up
// instead of dividing by zero. The normal offset moves only the shadow lookup, not the drawn
// position. uShadowMatrix must end in 0..1, the range the fragment shader tests.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvTransform;

uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform bool uMetricUv;
uniform float uShadowNormalOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPosition;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz),
                   dot(iModel2.xyz, iModel2.xyz));
    // Normals go through the cofactor matrix (the inverse-transpose times the determinant):
    // no inverse, and still the right direction when one axis is scaled to nothing, where an
    // inverse does not exist. The sign keeps mirrored objects' normals pointing out.
    mat3 m3 = mat3(model);
    mat3 cofactor = mat3(cross(m3[1], m3[2]), cross(m3[2], m3[0]), cross(m3[0], m3[1]));
    vec3 n = cofactor * aNormal * (dot(m3[0], cofactor[0]) < 0.0 ? -1.0 : 1.0);
    float n2 = dot(n, n);
    n = n2 > 1e-30 ? n * inversesqrt(n2) : vec3(0.0, 1.0, 0.0);
    vec2 uv = aUv;
    if (uMetricUv) {
        // Box mapping in the object's own metres, so textures keep their size on any box.
        vec3 p = aPosition * sqrt(s2);
        vec3 an = abs(aNormal);
        if (an.y >= an.x && an.y >= an.z) uv = p.xz;
        else if (an.x >= an.z) uv = vec2(p.z * sign(aNormal.x), p.y);
        else uv = vec2(-p.x * sign(aNormal.z), p.y);
    }
    vWorldPosition = world.xyz;
    vNormal = n;
    vUv = uv * iUvTransform.xy + iUvTransform.zw;
    vColor = iColor;
    vShadowPosition = uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Points outside the shadow map count as lit, and the fade towards uShadowRadius hides that
// border: at 0.9 of the radius a full shadow is half strength. uToSun must have unit length, as it
// is used without normalizing. Ambient is 1.0 facing up, 0.72 sideways and 0.44 facing down. The
// shoulder meets the straight part with the same slope, and 1.0 comes out as about 0.93. Fog is
// mixed in after it, so distant objects reach uFogColor exactly; unlit materials get both steps
// too.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPosition;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform bool uUnlit;
uniform bool uShadows;
uniform bool uFullShading;
uniform float uShadowTexel;
uniform vec3 uShadowCentre;
uniform float uShadowRadius;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec4 uPointLight; // position, range (0: off)
uniform vec3 uPointColor;

out vec4 fragColor;

float sunVisibility() {
    if (!uShadows) return 1.0;
    vec3 p = vShadowPosition.xyz / vShadowPosition.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One filtered lookup already compares four texels; softer edges take four of them, which
    // a GPU does for nothing and a software rasteriser pays for in every lit fragment.
    float lit = texture(uShadowMap, p);
    if (uFullShading) {
        float t = uShadowTexel;
        lit = 0.25 * (texture(uShadowMap, p + vec3(-0.5 * t, -0.5 * t, 0.0))
                    + texture(uShadowMap, p + vec3(0.5 * t, -0.5 * t, 0.0))
                    + texture(uShadowMap, p + vec3(-0.5 * t, 0.5 * t, 0.0))
                    + texture(uShadowMap, p + vec3(0.5 * t, 0.5 * t, 0.0)));
    }
    // Shadows give way near the edge of the region the map covers.
    float edge = smoothstep(0.8, 1.0, length(vWorldPosition.xz - uShadowCentre.xz) / uShadowRadius);
    return mix(lit, 1.0, edge);
}

// Keeps colors below 0.8 as they are and rolls brighter ones off instead of clipping.
vec3 shoulder(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}

void main() {
    vec4 albedo = texture(uTexture, vUv) * vColor;
    vec3 color;
    if (uUnlit) {
        color = albedo.rgb;
    } else {
        vec3 n = normalize(vNormal);
        float ndl = max(dot(n, uToSun), 0.0);
        float sun = ndl > 0.0 ? sunVisibility() : 0.0;
        // Sky light from above, less of it from below.
        vec3 ambient = uAmbient * (0.72 + 0.28 * n.y);
        color = albedo.rgb * (ambient + uSunColor * ndl * sun);
        if (uPointLight.w > 0.0) {
            vec3 d = uPointLight.xyz - vWorldPosition;
            float dist = length(d);
            float fall = clamp(1.0 - dist / uPointLight.w, 0.0, 1.0);
            color += albedo.rgb * uPointColor * (fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0));
        }
        // A faint highlight; left out where every fragment's arithmetic is paid on the CPU.
        if (uFullShading) {
            vec3 toEye = normalize(uCameraPosition - vWorldPosition);
            float spec = pow(max(dot(n, normalize(uToSun + toEye)), 0.0), 32.0) * 0.12 * sun * step(0.0, ndl);
            color += uSunColor * spec;
        }
    }
    color = shoulder(color);
    if (uFog) {
        float d = distance(vWorldPosition, uCameraPosition);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, albedo.a);
}
)";

// Only z is clamped, so a flattened caster keeps its outline in the map. With w = 1, a vertex at z
// = -1.5 moves to -1, the nearest depth the map can store.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
    // Casters between the sun and the map's near plane are flattened onto it, not clipped:
    // they still shadow everything below, and no triangle is cut by the near plane.
    gl_Position.z = max(gl_Position.z, -gl_Position.w);
}
)";

// A GLSL ES program needs a fragment stage to link, but depth is written without any output from
// it. Nothing is sampled or discarded, so see-through parts of a texture cast a solid shadow.
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A triangle that covers the screen; the sky is worked out from the view ray of each pixel.
inline constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // On the far plane: drawn after the solid objects, it shades only the pixels they left.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The pixel is unprojected at the far plane, and the camera position is subtracted to get the ray,
// so both uniforms must come from the same view. Height is split by sign because pow is undefined
// for a negative base; both halves give uHorizon at h = 0, so no seam shows. The three powers of s
// build the sun's disc, a tighter glow and a wide haze; the first falls to half about 2 degrees
// off centre.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float h = dir.y;
    vec3 color = h >= 0.0 ? mix(uHorizon, uZenith, pow(h, 0.6))
                           : mix(uHorizon, uHorizon * 0.8, pow(-h, 0.5));
    float s = max(dot(dir, uToSun), 0.0);
    color += uSunColor * (pow(s, 1200.0) * 2.0 + pow(s, 60.0) * 0.25 + pow(s, 6.0) * 0.08);
    fragColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

// Position and uScreen share one unit, with the origin at the bottom left: on a screen 800 wide, x
// = 200 becomes -0.5. Every vertex has z = 0, so depth cannot order overlapping elements. aGlyph
// must be equal on all three corners of a triangle, since it is interpolated and then compared
// with 0.5.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlyph;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vGlyph;
void main() {
    vUv = aUv;
    vColor = aColor;
    vGlyph = aGlyph;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Coverage scales alpha alone: a color with alpha 0.8 at coverage 0.5 gives 0.4 with its rgb
// untouched, so text needs blending that multiplies by source alpha. Both samplers start on
// texture unit 0, so they must be set to different units.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vGlyph;
uniform sampler2D uTexture;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    // Glyph atlases hold coverage in one channel; pictures are full color. Both are bound at
    // once, so text and pictures can share a draw.
    if (vGlyph > 0.5) fragColor = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
    else fragColor = texture(uTexture, vUv) * vColor;
}
)";

// The 3-D view onto the display's frame: scaled to the frame's size, smoothed along its
// edges (a cheap edge-directed filter where there is no multisampling) and drained of color
// by the low-health state.
inline constexpr const char* kPostVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The contrast needed to count as an edge is 0.04 in dark areas and grows to 0.12 at full
// brightness. With dark samples on one side and white on the other, split by a horizontal edge,
// dir is (2, 0), reduce is 0.0625, and the scaled 32 is clamped to 6 texels; a then samples 1
// texel either way and b adds samples 3 texels out. If b leaves the neighbourhood's lo..hi range,
// the far samples have met something else, and a is used. reduce also keeps the division away from
// zero. Fully drained white becomes about (0.95, 0.83, 0.83).
inline constexpr const char* kPostFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;       // one texel of the view
uniform bool uSmoothEdges;
uniform float uDesaturate; // 0 full color .. 1 grey
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    vec3 centre = texture(uScene, vUv).rgb;
    vec3 color = centre;
    if (uSmoothEdges) {
        // The four diagonal neighbours tell whether this pixel sits on an edge and which way
        // it runs; an edge pixel is blended with samples taken along the edge, never across.
        vec3 nw = texture(uScene, vUv + vec2(-1.0, -1.0) * uTexel).rgb;
        vec3 ne = texture(uScene, vUv + vec2(1.0, -1.0) * uTexel).rgb;
        vec3 sw = texture(uScene, vUv + vec2(-1.0, 1.0) * uTexel).rgb;
        vec3 se = texture(uScene, vUv + vec2(1.0, 1.0) * uTexel).rgb;
        float lnw = luma(nw), lne = luma(ne), lsw = luma(sw), lse = luma(se), lc = luma(centre);
        float lo = min(lc, min(min(lnw, lne), min(lsw, lse)));
        float hi = max(lc, max(max(lnw, lne), max(lsw, lse)));
        if (hi - lo > max(0.04, hi * 0.12)) {
            vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
            float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
            float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
            dir = clamp(dir * scale, vec2(-6.0), vec2(6.0)) * uTexel;
            vec3 a = 0.5 * (texture(uScene, vUv - dir * (1.0 / 6.0)).rgb +
                            texture(uScene, vUv + dir * (1.0 / 6.0)).rgb);
            vec3 b = 0.5 * a + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb +
                                       texture(uScene, vUv + dir * 0.5).rgb);
            float lb = luma(b);
            color = (lb < lo || lb > hi) ? a : b;
        }
    }
    if (uDesaturate > 0.0) {
        // Grey, a little darker, with a trace of red left in it.
        float l = luma(color);
        color = mix(color, vec3(l * 1.05, l * 0.92, l * 0.92) * 0.9, clamp(uDesaturate, 0.0, 1.0));
    }
    fragColor = vec4(color, 1.0);
}
)";

// The plain copy of a view onto the frame, scaled with filtering. A program of its own: a
// software GL runs both sides of a branch on a uniform, so the post program's copy paid for
// the edge filter's seven samples at every pixel of the frame.
inline constexpr const char* kCopyFragment = R"(#version 300 es
precision highp float; // a coordinate across a frame thousands of pixels wide
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

} // namespace dev::shaders
