// Draws a mesh on its object: the mesh, a material (color, generated texture by name, texture
// scale and offset, unlit flag), and whether it casts shadows and is shown at all. Each
// renderer owns its material, so scrolling one renderer's texture leaves the others alone.
// A fade drives the material color's alpha; below 1 the renderer draws blended.
#pragma once

#include "Component.h"
#include "Fadable.h"
#include "Math.h"
#include "Mesh.h"

#include <memory>
#include <string>

namespace eng {

class MeshRenderer : public Component, public Fadable {
public:
    struct Material {
        Color color{1, 1, 1, 1};
        // Name of a generated pattern ("brick", "asphalt", "window", ...); "white" is plain.
        std::string texture = "white";
        // uv' = uv * textureScale + textureOffset.
        Vec2 textureScale{1, 1};
        Vec2 textureOffset{0, 0};
        // Shown at its own color: no sun, no shade, no shadow (lamps, screens, muzzle flashes).
        bool unlit = false;
        // Texture coordinates come from the object's own size in metres (box mapping), so a
        // long wall repeats its bricks instead of stretching one; textureScale is then tiles
        // per metre.
        bool metricUv = false;
    };

    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> m);
    MeshRenderer(std::shared_ptr<const Mesh> m, Material mat);
    MeshRenderer(std::shared_ptr<const Mesh> m, Color color, std::string texture = "white");

    std::shared_ptr<const Mesh> mesh;
    Material material;
    bool castsShadows = true;
    bool visible = true;
    // How far a round shape's outline may stray when it is drawn far off with fewer segments,
    // as a multiple of what a shape with an exact edge may (a quarter of a pixel in the view,
    // half a texel in the sun's map): a shape that stands for something with no exact edge, a
    // clump of leaves, may take a looser outline, though never fewer than six segments.
    // Values below 1 or not finite count as 1; at most 16.
    float outlineTolerance = 1.f;

    float alpha() const override { return material.color.a; }
    void setAlpha(float a) override;
    // Drawn blended, after everything opaque.
    bool transparent() const { return material.color.a < 0.999f; }
};

} // namespace eng
