#include "ProgramCache.h"

#include <SDL.h>

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace dev {

namespace {

namespace fs = std::filesystem;

constexpr std::array<char, 8> kMagic = {'L', 'S', 'P', 'R', 'O', 'G', '0', '1'};
// Far above any program's binary; a length past it is a damaged header, not a program.
constexpr std::uint32_t kMaxBinary = 16u << 20;

struct Header {
    std::array<char, 8> magic;
    std::uint64_t a, b; // the key
    std::uint64_t sum;  // of the binary, so that a damaged one never reaches the driver
    std::uint32_t format, length;
};

std::string glString(GLenum e) {
    const auto* s = reinterpret_cast<const char*>(glGetString(e));
    return s ? s : "";
}

// Two 64-bit FNV-1a hashes from different starting points, each fed every part with its
// length, so parts that only differ in where one ends and the next starts differ too.
void feed(std::uint64_t& h, std::string_view s) {
    auto byte = [&h](unsigned char c) {
        h ^= c;
        h *= 0x100000001b3ull;
    };
    for (char c : s)
        byte(static_cast<unsigned char>(c));
    for (std::size_t n = s.size(), i = 0; i < 8; ++i, n >>= 8)
        byte(static_cast<unsigned char>(n & 0xff));
}

std::uint64_t sumOf(const std::vector<char>& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    feed(h, std::string_view(bytes.data(), bytes.size()));
    return h;
}

// The driver's binary formats: one outside them is refused without a GL error.
bool driverTakes(GLenum format) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
    if (count <= 0) return false;
    std::vector<GLint> formats(static_cast<std::size_t>(count));
    glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
    return std::find(formats.begin(), formats.end(), static_cast<GLint>(format)) != formats.end();
}

} // namespace

std::string ProgramCache::defaultFolder() {
#ifdef __ANDROID__
    char* pref = SDL_GetPrefPath("lastshot", "lastshot");
    std::string folder = pref ? std::string(pref) + "programs" : std::string();
    SDL_free(pref);
    return folder;
#else
    // A relative XDG_CACHE_HOME is invalid and ignored, as the base directory rules say.
    const fs::path tail = fs::path("lastshot") / "programs";
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / tail).string();
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    return (fs::path(home) / ".cache" / tail).string();
#endif
}

ProgramCache::Key ProgramCache::keyOf(std::string_view name, std::string_view vs,
                                      std::string_view fs) {
    Key k{0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
    const std::string gl[] = {glString(GL_VENDOR), glString(GL_RENDERER), glString(GL_VERSION),
                              glString(GL_SHADING_LANGUAGE_VERSION)};
    for (auto* h : {&k.a, &k.b}) {
        for (const auto& s : gl)
            feed(*h, s);
        for (std::string_view s : {name, vs, fs})
            feed(*h, s);
    }
    return k;
}

std::string ProgramCache::pathOf(std::string_view name, std::string_view vs,
                                 std::string_view fs) const {
    if (folder_.empty()) return {};
    std::string safe;
    for (char c : name)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
    return (fs::path(folder_) / fmt::format("{}-{:016x}.bin", safe, keyOf(name, vs, fs).a))
        .string();
}

bool ProgramCache::load(GLuint program, std::string_view name, std::string_view vs,
                        std::string_view fs) const {
    const std::string path = pathOf(name, vs, fs);
    if (path.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    Header h{};
    std::vector<char> binary;
    const Key k = keyOf(name, vs, fs);
    bool whole = std::fread(&h, sizeof h, 1, file) == 1 && h.magic == kMagic && h.a == k.a &&
                 h.b == k.b && h.length > 0 && h.length <= kMaxBinary;
    if (whole) {
        binary.resize(h.length);
        char past = 0;
        whole = std::fread(binary.data(), 1, binary.size(), file) == binary.size() &&
                std::fread(&past, 1, 1, file) == 0;
    }
    std::fclose(file);
    if (!whole || sumOf(binary) != h.sum || !driverTakes(h.format)) return false;
    glProgramBinary(program, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

void ProgramCache::store(GLuint program, std::string_view name, std::string_view vs,
                         std::string_view fs) const {
    const std::string path = pathOf(name, vs, fs);
    if (path.empty()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxBinary) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0 || written > length) return;
    binary.resize(static_cast<std::size_t>(written));
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Written beside it and renamed over it, so a run reading it at the same moment finds the
    // old file or the new one, never half of one.
    const std::string partial = fmt::format("{}.{}.part", path, static_cast<long>(::getpid()));
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) return;
    const Key k = keyOf(name, vs, fs);
    const Header h{kMagic, k.a, k.b, sumOf(binary), format, static_cast<std::uint32_t>(written)};
    bool ok = std::fwrite(&h, sizeof h, 1, file) == 1 &&
              std::fwrite(binary.data(), 1, static_cast<std::size_t>(written), file) ==
                  static_cast<std::size_t>(written);
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(partial.c_str(), path.c_str()) != 0) std::remove(partial.c_str());
}

} // namespace dev
