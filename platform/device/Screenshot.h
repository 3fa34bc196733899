// Reading a frame back from GL and writing it as a PNG (stb_image_write). Missing folders on
// the way to the file are created; a path that still cannot be written gives a clear error.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dev {

class Screenshot {
public:
    // RGBA rows from the bottom up, as GL returns them, from the bound read framebuffer.
    static void readPixels(GLuint framebuffer, int width, int height,
                           std::vector<std::uint8_t>& rgba);
    // Writes bottom-up RGBA rows as a top-down PNG with an opaque alpha channel; the alpha of
    // `rgbaBottomUp` is made opaque on the way.
    static bool writePng(const std::string& path, int width, int height,
                         std::vector<std::uint8_t>& rgbaBottomUp, std::string& error);
};

} // namespace dev
