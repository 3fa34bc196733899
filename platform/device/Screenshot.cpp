/*
 * Reads a frame's pixels from OpenGL and saves them as a PNG. The two steps share one caller-owned
 * buffer of tightly packed RGBA bytes, bottom row first, which the first fills and the second
 * changes in place. The picture is encoded fully in memory before the file is opened.
 */
#include "Screenshot.h"

#include <stb_image_write.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace dev {

void Screenshot::readPixels(GLuint framebuffer, int width, int height,
                            std::vector<std::uint8_t>& rgba) {
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Packs rows at exactly width * 4 bytes, the stride writePng assumes; an alignment of 8 would
    // pad the rows of an odd width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool Screenshot::writePng(const std::string& path, int width, int height,
                          std::vector<std::uint8_t>& rgba, std::string& error) {
    // A 2 x 2 picture needs 16 bytes; a shorter buffer would be read past its end by the encoder.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        error = fmt::format("cannot write screenshot {}: no frame has been rendered", path);
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::exists(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            error = fmt::format("cannot write screenshot {}: cannot create folder {}: {}", path,
                                parent.string(), ec.message());
            return false;
        }
    }
    // Opaque (the frame's alpha is whatever blending left) and written top row first, straight
    // from the frame's own bytes: no copy of the picture on top of the encoder's.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    const int stride = width * 4;
    std::vector<unsigned char> png;
    auto sink = [](void* ctx, void* data, int size) {
        auto* buffer = static_cast<std::vector<unsigned char>*>(ctx);
        auto* bytes = static_cast<unsigned char*>(data);
        buffer->insert(buffer->end(), bytes, bytes + size);
    };
    // The flip flag is global to stb_image_write, so it is set back to 0 before the result is even
    // checked.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png_to_func(sink, &png, width, height, 4, rgba.data(), stride);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        error = fmt::format("cannot write screenshot {}: PNG encoding failed", path);
        return false;
    }
    // Opened only after encoding has worked, since "wb" empties an existing file.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) {
        error = fmt::format("cannot write screenshot {}: {}", path, std::strerror(errno));
        return false;
    }
    // Flushing here brings out a full disk while it can still be reported; the result of the
    // closing fclose is dropped.
    if (std::fwrite(png.data(), 1, png.size(), f.get()) != png.size() ||
        std::fflush(f.get()) != 0) {
        error = fmt::format("cannot write screenshot {}: {}", path, std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace dev
