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
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool Screenshot::writePng(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgba, std::string& error) {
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
    // Top-down and opaque RGB: the frame's alpha is whatever blending left. One row of the
    // copy per source row keeps the peak memory of a screenshot low.
    const std::size_t in = static_cast<std::size_t>(width) * 4;
    const std::size_t out = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> rgb(out * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = &rgba[in * static_cast<std::size_t>(height - 1 - y)];
        std::uint8_t* dst = &rgb[out * static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }

    std::vector<unsigned char> png;
    auto sink = [](void* ctx, void* data, int size) {
        auto* buffer = static_cast<std::vector<unsigned char>*>(ctx);
        auto* bytes = static_cast<unsigned char*>(data);
        buffer->insert(buffer->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(sink, &png, width, height, 3, rgb.data(), static_cast<int>(out))) {
        error = fmt::format("cannot write screenshot {}: PNG encoding failed", path);
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) {
        error = fmt::format("cannot write screenshot {}: {}", path, std::strerror(errno));
        return false;
    }
    if (std::fwrite(png.data(), 1, png.size(), f.get()) != png.size() ||
        std::fflush(f.get()) != 0) {
        error = fmt::format("cannot write screenshot {}: {}", path, std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace dev
