// Pictures drawn from models on the CPU, once, for the interface: a model's parts seen from
// their right side (+z to the right, +y up), fitted to the picture, lit from above and in front,
// with a dark rim round the whole shape so it reads on any background. No GL is needed, so
// the pictures can be made on a worker thread before a window exists, and tests can read them.
#pragma once

#include "Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Mesh;

// An RGBA picture, row 0 at the bottom (as a texture's v = 0), straight (not premultiplied)
// alpha; named for the interface's picture atlas.
struct PictureImage {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
};

struct PicturePart {
    std::shared_ptr<const Mesh> mesh;
    Mat4 matrix{1}; // the part's place in the model
    Color color{1, 1, 1, 1};
};

// `width` x `height` (each held to 1..1024); a picture of no parts is all transparent.
PictureImage drawSideView(const std::vector<PicturePart>& parts, int width, int height);

} // namespace eng
