// The game's icon as a few flat shapes (a rounded dark tile, a sight's ring and cross hairs, a
// red aim point), drawn at any size in code and written out as SVG, so the picture in every
// size and in the scalable file is the same drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

// Pixels of a size x size picture, rows from the top, 4 bytes a pixel (RGBA, straight alpha).
std::vector<std::uint8_t> render(int size);

// The same drawing as an SVG document.
std::string svg();

// The sizes of the usual icon theme folders.
inline const std::vector<int>& themeSizes() {
    static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

} // namespace icon
