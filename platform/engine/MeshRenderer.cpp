/*
 * Builds renderers from a mesh and either a whole material or a color and texture, and fades them.
 */
#include "MeshRenderer.h"

#include <algorithm>

namespace eng {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> m) : mesh(std::move(m)) {}

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> m, Material mat)
    : mesh(std::move(m)), material(std::move(mat)) {}

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> m, Color color, std::string texture)
    : mesh(std::move(m)) {
    // The material's other fields keep their defaults.
    material.color = color;
    material.texture = std::move(texture);
}

void MeshRenderer::setAlpha(float a) {
    material.color.a = std::clamp(a, 0.f, 1.f);
}

} // namespace eng
