/*
 * Turns UTF-8 text into textured quads, rasterising with SDL2_ttf at a few fixed sizes and scaling
 * to the size asked for. Text goes through decode() into scratch_ and breakLines() into lines_;
 * measuring, fitting and layout share these buffers, so each call overwrites what the last one
 * left. Glyphs are made on first use and packed into atlas pages in main memory, so upload() has
 * to run after layout() and before its quads are drawn. Making, uploading and dropping pages all
 * need the GL context current.
 */
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#if !defined(__ANDROID__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dev {

namespace {

constexpr int kAtlasSize = 1024;
// Must stay ascending: rasterSize() takes the first step that is large enough, and the last one
// serves everything above it.
constexpr std::array<int, 13> kSteps = {10, 13, 16, 20, 24, 30, 36, 44, 54, 66, 80, 100, 128};

// UTF-8 to code points; a broken sequence becomes U+FFFD instead of being dropped silently.
void decode(std::string_view s, std::vector<std::uint32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        std::size_t n;
        // The lead byte's top bits give the sequence length, and its low bits start the code
        // point. E2 82 AC: 2, then 0x82, then 0x20AC.
        if (c < 0x80)
            cp = c, n = 1;
        else if ((c >> 5) == 6)
            cp = c & 0x1f, n = 2;
        else if ((c >> 4) == 14)
            cp = c & 0x0f, n = 3;
        else if ((c >> 3) == 30)
            cp = c & 0x07, n = 4;
        else {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text gives one U+FFFD for all its remaining bytes.
        if (i + n > s.size()) {
            out.push_back(0xfffd);
            break;
        }
        bool ok = true;
        for (std::size_t k = 1; k < n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Only the lead byte is skipped, so a good character right after it survives: C3 41 gives
        // U+FFFD and then "A".
        if (!ok) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
}

} // namespace

// True means the file was there, not that it holds a font: an empty file leaves data_ null, which
// makes openFace() fail. If the file cannot be opened or mapped, SDL's loader gets a try.
bool Text::FontBytes::load(const std::string& path) {
    release();
#if !defined(__ANDROID__)
    // A file on disk is mapped: its pages come from the page cache as FreeType reads them.
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        struct stat st {};
        const bool known = ::fstat(fd, &st) == 0;
        void* p = MAP_FAILED;
        if (known && st.st_size > 0)
            p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd,
                       0);
        ::close(fd);
        if (known && st.st_size == 0) return true; // there, but no font: opening it says so
        if (p != MAP_FAILED) {
            data_ = p;
            size_ = static_cast<std::size_t>(st.st_size);
            mapped_ = true;
            return true;
        }
    }
#endif
    // Through SDL's file streams, which reach a package's assets as well as files.
    std::size_t size = 0;
    void* bytes = SDL_LoadFile(path.c_str(), &size);
    if (!bytes) return false;
    if (size == 0) {
        SDL_free(bytes);
        return true;
    }
    data_ = bytes;
    size_ = size;
    return true;
}

// mapped_ decides how the bytes are given back, as munmap and SDL_free are not interchangeable.
// Fonts opened on these bytes must be closed first.
void Text::FontBytes::release() {
    if (!data_) return;
#if !defined(__ANDROID__)
    if (mapped_) ::munmap(data_, size_);
#endif
    if (!mapped_) SDL_free(data_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

TTF_Font* Text::openFace(bool bold, int size) const {
    const FontBytes& bytes = bold ? boldBytes_ : regularBytes_;
    if (!bytes.data()) return nullptr;
    // The stream reads the bytes in place, so they must outlive every font opened on them. The 1
    // passed below makes SDL2_ttf close the stream along with the font.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
}

Text::Text() = default;
Text::~Text() {
    destroy();
}

// Rounds up, so text is normally shrunk rather than enlarged: 17 uses step 20 at scale 0.85. The
// 0.01 keeps a size a hair over a step on that step. Above 128 the largest step is stretched.
int Text::rasterSize(float pixelSize) {
    for (int s : kSteps)
        if (static_cast<float>(s) >= pixelSize - 0.01f) return s;
    return kSteps.back();
}

bool Text::open(const std::string& directory, std::string& error) {
    destroy();
    namespace fs = std::filesystem;
    std::string regular = (fs::path(directory) / kRegularFile).string();
    std::string bold = (fs::path(directory) / kBoldFile).string();
    for (auto [p, bytes] : {std::pair{&regular, &regularBytes_}, std::pair{&bold, &boldBytes_}}) {
        // On Android a relative path is read from the package's assets, where there is no file
        // system to ask.
        if (!bytes->load(*p)) {
            error = fmt::format(
                "font file not found: {} (the fonts-dejavu-core package installs it)", *p);
            destroy();
            return false;
        }
    }
    // Counted by SDL2_ttf: every Text starts it once and stops it once.
    if (TTF_Init() != 0) {
        error = fmt::format("cannot start SDL2_ttf: {}", TTF_GetError());
        return false;
    }
    ttfStarted_ = true;
    // Open once now so a damaged file is reported here rather than on the first label.
    for (bool isBold : {false, true}) {
        TTF_Font* f = openFace(isBold, 16);
        if (!f) {
            error = fmt::format("cannot read font file {}: {}", isBold ? bold : regular,
                                TTF_GetError());
            destroy();
            return false;
        }
        TTF_CloseFont(f);
    }
    // Set only once both fonts have opened, so a failed open leaves the paths empty.
    regularPath_ = regular;
    boldPath_ = bold;
    return true;
}

// The order matters: fonts are closed while SDL2_ttf is still running and while the bytes they
// read from still exist. It can be called repeatedly, as each part is reset once released.
void Text::destroy() {
    for (auto& [key, f] : faces_)
        if (f->font) TTF_CloseFont(f->font);
    faces_.clear();
    for (auto& p : pages_)
        if (p.texture) glDeleteTextures(1, &p.texture);
    pages_.clear();
    if (ttfStarted_) {
        TTF_Quit();
        ttfStarted_ = false;
    }
    regularPath_.clear();
    boldPath_.clear();
    regularBytes_.release();
    boldBytes_.release();
}

// Faces and pages must go together, because cached glyphs refer to pages by index. The font bytes
// and SDL2_ttf stay, so the next use opens its face again. Quads laid out earlier hold deleted
// textures and must be laid out anew. Returns the number of pages dropped.
std::size_t Text::dropCaches() {
    for (auto& [key, f] : faces_)
        if (f->font) TTF_CloseFont(f->font);
    faces_.clear();
    const std::size_t pages = pages_.size();
    for (auto& p : pages_)
        if (p.texture) glDeleteTextures(1, &p.texture);
    pages_.clear();
    return pages;
}

Text::Face* Text::face(bool bold, int size) {
    // Weight and size share one number: 16 regular is 32, 16 bold is 33.
    int key = size * 2 + (bold ? 1 : 0);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    if (!isOpen()) return nullptr;
    TTF_Font* font = openFace(bold, size);
    // A failure is not remembered, so the next call tries to open the face again.
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Held by pointer so that the address handed out stays good as faces_ grows, until destroy()
    // or dropCaches().
    auto f = std::make_unique<Face>();
    f->font = font;
    f->size = size;
    f->ascent = TTF_FontAscent(font);
    f->lineSkip = TTF_FontLineSkip(font);
    Face* raw = f.get();
    faces_.emplace(key, std::move(f));
    return raw;
}

// Looks the glyph up in the face's cache, or renders it and packs it into the last page, left to
// right on shelves stacked downwards. A glyph with no picture, such as a space or one too large
// for a page, is cached as well, with its advance alone, so it is not tried again.
const Text::Glyph& Text::glyph(Face& f, std::uint32_t cp) {
    if (auto it = f.glyphs.find(cp); it != f.glyphs.end()) return it->second;
    Glyph g;
    int minx, maxx, miny, maxy, adv = 0;
    if (TTF_GlyphMetrics32(f.font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
    SDL_Surface* s =
        cp == ' ' ? nullptr : TTF_RenderGlyph32_Blended(f.font, cp, SDL_Color{255, 255, 255, 255});
    // A blended glyph is 32-bit with alpha: its coverage is read from the alpha bits where
    // they lie, with no converted copy; another format is converted first.
    const bool direct = s && s->format->BytesPerPixel == 4 && s->format->Amask != 0;
    SDL_Surface* rgba = direct ? s
                        : s    ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)
                               : nullptr;
    if (s && !direct) SDL_FreeSurface(s);
    // The limit ensures that a glyph fits an empty shelf: at most 1021 wide, it takes 1 + 1021 + 1
    // = 1023 of the 1024 columns from column 1.
    if (rgba && rgba->w > 0 && rgba->h > 0 && rgba->w < kAtlasSize - 2 &&
        rgba->h < kAtlasSize - 2) {
        // The extra 1 is the gap to the next glyph. With penX at 1000, a glyph 30 wide would need
        // 1031 columns, so a new shelf starts.
        if (pages_.empty() || pages_.back().penX + rgba->w + 1 > kAtlasSize) {
            if (!pages_.empty()) {
                // The shelf is full: its rows go to the texture, and the next shelf starts
                // empty under it.
                Page& p = pages_.back();
                // Must come before the pen moves, since flush() writes the shelf at the current
                // penY and rowHeight.
                flush(p);
                p.penX = 1;
                p.penY += p.rowHeight + 1;
                p.rowHeight = 0;
                p.shelf.clear();
            }
        }
        // Checked for every glyph, not just on a new shelf: a tall glyph can outgrow the room left
        // below the current shelf, and then it opens a new page even if the row has space.
        if (pages_.empty() || pages_.back().penY + rgba->h + 1 > kAtlasSize) {
            if (!pages_.empty()) {
                flush(pages_.back());
                pages_.back().shelf = {};
            }
            Page p;
            glGenTextures(1, &p.texture);
            glBindTexture(GL_TEXTURE_2D, p.texture);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8, kAtlasSize, kAtlasSize);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            pages_.push_back(std::move(p));
        }
        Page& p = pages_.back();
        if (rgba->h > p.rowHeight) {
            // Taller glyphs grow the shelf; the rows added are zero like the gaps round each
            // glyph, which filtering at its edge reads.
            p.rowHeight = rgba->h;
            p.shelf.resize(static_cast<std::size_t>(kAtlasSize) * p.rowHeight, 0);
        }
        SDL_LockSurface(rgba);
        const Uint32 alphaMask = rgba->format->Amask;
        const Uint8 alphaShift = rgba->format->Ashift;
        for (int y = 0; y < rgba->h; ++y) {
            auto row = static_cast<const std::uint8_t*>(rgba->pixels) +
                       static_cast<std::ptrdiff_t>(y) * rgba->pitch;
            // Row 0 of the shelf is row penY of the page, so only penX is added here; flush()
            // supplies penY.
            std::uint8_t* out = &p.shelf[static_cast<std::size_t>(y) * kAtlasSize + p.penX];
            for (int x = 0; x < rgba->w; ++x) {
                Uint32 pixel = 0;
                // Copied out byte by byte rather than read through a cast pointer, which keeps
                // clear of alignment and aliasing rules. Mask and shift then find the alpha in any
                // channel order.
                std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
                out[x] = static_cast<std::uint8_t>((pixel & alphaMask) >> alphaShift);
            }
        }
        SDL_UnlockSurface(rgba);
        p.dirty = true;
        // An index, since pages_ may move its elements when it grows.
        g.page = static_cast<int>(pages_.size()) - 1;
        g.w = rgba->w;
        g.h = rgba->h;
        const float a = kAtlasSize;
        g.u0 = static_cast<float>(p.penX) / a;
        g.u1 = static_cast<float>(p.penX + rgba->w) / a;
        g.v0 = static_cast<float>(p.penY) / a; // the surface's first row is the glyph's top
        g.v1 = static_cast<float>(p.penY + rgba->h) / a;
        p.penX += rgba->w + 1;
    }
    if (rgba) SDL_FreeSurface(rgba);
    return f.glyphs.emplace(cp, g).first->second;
}

// Makes glyphs ahead of use and can be spread over several calls: pass the returned index, counted
// in code points rather than bytes, as the next `from`. It is finished when the result equals the
// number of code points, which is also the answer when there is no face.
std::size_t Text::warm(std::string_view text, const Style& style, std::size_t from,
                       const std::function<bool()>& timeUp) {
    Face* f = style.pixelSize > 0.5f ? face(style.bold, rasterSize(style.pixelSize)) : nullptr;
    decode(text, scratch_);
    if (!f) return scratch_.size();
    for (std::size_t i = from; i < scratch_.size(); ++i) {
        const std::uint32_t cp = scratch_[i];
        if (cp == '\n' || f->glyphs.count(cp)) continue;
        glyph(*f, cp);
        // Asked only after a glyph has really been made, so each call makes progress even with no
        // time left. For "aab" with time always up, the calls return 1 and then 3.
        if (timeUp && timeUp()) return i + 1;
    }
    return scratch_.size();
}

// Sends the whole current shelf, not just its new glyphs. It leaves the page's texture bound and
// the unpack alignment at 1.
void Text::flush(Page& p) {
    if (p.cleared && !p.dirty) return;
    glBindTexture(GL_TEXTURE_2D, p.texture);
    // Rows are one byte per pixel with no padding, while GL assumes 4-byte row alignment by
    // default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!p.cleared) {
        // Zero everywhere, a band at a time: filtering at a glyph's edge reads the gap
        // around it, and a new texture's contents are undefined.
        constexpr int kBand = 64;
        const std::vector<std::uint8_t> zero(static_cast<std::size_t>(kAtlasSize) * kBand, 0);
        for (int y = 0; y < kAtlasSize; y += kBand)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, kAtlasSize, std::min(kBand, kAtlasSize - y),
                            GL_RED, GL_UNSIGNED_BYTE, zero.data());
        p.cleared = true;
    }
    if (p.dirty && p.rowHeight > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, p.penY, kAtlasSize, p.rowHeight, GL_RED,
                        GL_UNSIGNED_BYTE, p.shelf.data());
    p.dirty = false;
}

void Text::upload() {
    for (auto& p : pages_)
        flush(p);
}

// Cached per pair, with the left code point in the upper 32 bits, so "AV" and "VA" are separate
// entries. The result is in pixels of the raster step, not yet scaled.
int Text::kerning(Face& f, std::uint32_t prev, std::uint32_t cp) {
    const std::uint64_t key = std::uint64_t(prev) << 32 | cp;
    if (auto it = f.kerning.find(key); it != f.kerning.end()) return it->second;
    const int k = TTF_GetFontKerningSizeGlyphs32(f.font, prev, cp);
    f.kerning.emplace(key, k);
    return k;
}

// The kerning of a pair is charged to its second glyph. A prev of 0 marks the start of a line,
// where there is nothing to kern against.
float Text::advanceOf(Face& f, std::uint32_t prev, std::uint32_t cp) {
    float a = static_cast<float>(glyph(f, cp).advance);
    if (prev) a += static_cast<float>(kerning(f, prev, cp));
    return a;
}

float Text::lineHeight(const Style& style) {
    Face* f = face(style.bold, rasterSize(style.pixelSize));
    if (!f) return 0;
    return static_cast<float>(f->lineSkip) * style.pixelSize / static_cast<float>(f->size) *
           style.lineSpacing;
}

// Fills each line as far as it goes and breaks at the last space. With maxWidth 50 and 10 per
// character, "aaa bbb" overflows at the second b: line {0, 3} is 30 wide, and "bbb" is carried
// over as {4, 7}. Line ends are exclusive, and widths are scaled. Even empty text gives one line,
// which callers rely on when they subtract 1 from the count.
void Text::breakLines(Face& f, float scale, const std::vector<std::uint32_t>& cps, bool wrap,
                      float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    std::size_t begin = 0;
    float width = 0;
    std::size_t lastSpace = std::string::npos;
    float widthAtSpace = 0;
    std::uint32_t prev = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        std::uint32_t cp = cps[i];
        if (cp == '\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastSpace = std::string::npos;
            prev = 0;
            continue;
        }
        float a = advanceOf(f, prev, cp) * scale;
        // Requiring i > begin puts at least one code point on each wrapped line, so a box narrower
        // than a glyph still moves forward.
        if (wrap && width + a > maxWidth && i > begin) {
            if (cp == ' ') { // break here and swallow the space
                lines.push_back({begin, i, width});
                begin = i + 1;
                width = 0;
                lastSpace = std::string::npos;
                prev = 0;
                continue;
            }
            if (lastSpace != std::string::npos) {
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
                // Re-measure the word carried to the next line.
                width = 0;
                prev = 0;
                for (std::size_t k = begin; k < i; ++k) {
                    width += advanceOf(f, prev, cps[k]) * scale;
                    prev = cps[k];
                }
                lastSpace = std::string::npos;
                // Measured again because prev may have changed: if the space came right before
                // this glyph, it now starts the line and has no kerning.
                a = advanceOf(f, prev, cp) * scale;
            } else { // one word longer than the line: break inside it
                lines.push_back({begin, i, width});
                begin = i;
                width = 0;
                prev = 0;
                a = advanceOf(f, 0, cp) * scale;
            }
        }
        if (cp == ' ') {
            // The width is noted before the space is added, so a line broken here does not count
            // it.
            lastSpace = i;
            widthAtSpace = width;
        }
        width += a;
        prev = cp;
    }
    lines.push_back({begin, cps.size(), width});
    // Trailing spaces do not count toward alignment.
    for (auto& l : lines)
        while (l.end > l.begin && cps[l.end - 1] == ' ') {
            --l.end;
            l.width -= static_cast<float>(glyph(f, ' ').advance) * scale;
        }
}

// The width of the widest line, broken only at newlines and without trailing spaces.
float Text::measureWidth(std::string_view text, const Style& style) {
    Face* f = face(style.bold, rasterSize(style.pixelSize));
    if (!f) return 0;
    float scale = style.pixelSize / static_cast<float>(f->size);
    decode(text, scratch_);
    breakLines(*f, scale, scratch_, false, 0, lines_);
    float w = 0;
    for (const auto& l : lines_)
        w = std::max(w, l.width);
    return w;
}

// Line spacing applies between lines, not after the last: 3 lines with a skip of 24 and spacing
// 1.5 give 36 * 2 + 24 = 96. fitPixelSize() reads the lines_ left behind by this call.
float Text::measureHeight(std::string_view text, const Style& style, float width) {
    Face* f = face(style.bold, rasterSize(style.pixelSize));
    if (!f || text.empty()) return 0;
    float scale = style.pixelSize / static_cast<float>(f->size);
    decode(text, scratch_);
    breakLines(*f, scale, scratch_, style.wrap, width, lines_);
    float skip = static_cast<float>(f->lineSkip) * scale * style.lineSpacing;
    float cellH = static_cast<float>(f->lineSkip) * scale;
    return skip * static_cast<float>(lines_.size() - 1) + cellH;
}

// Size 20 with a width of 200 in a box of 150 gives 15. With floorShare 0.8 the floor of 16 wins,
// and the text stays wider than its box.
float Text::shrinkToWidth(float pixelSize, float naturalWidth, float boxWidth, float floorShare) {
    if (pixelSize <= 0 || naturalWidth <= boxWidth || naturalWidth <= 0) return pixelSize;
    const float floor = pixelSize * std::clamp(floorShare, 0.f, 1.f);
    if (boxWidth <= 0) return floor;
    // A line's width follows its size: the same text a share smaller is that share narrower.
    return std::max(floor, pixelSize * boxWidth / naturalWidth);
}

float Text::fitPixelSize(std::string_view text, const Style& style, const Box& box,
                         float floorShare) {
    if (text.empty() || style.pixelSize <= 0.5f) return style.pixelSize;
    Style s = style;
    if (!style.wrap) {
        // Advances are whole pixels at each raster step, so a width is only near proportional
        // to its size: measure again and take off what is still over.
        float width = measureWidth(text, style);
        for (int step = 0; step < 4 && width > box.width; ++step) {
            const float next = shrinkToWidth(s.pixelSize, width, box.width, 0.f);
            // Each pass takes off at least a quarter pixel, so rounding in the advances cannot
            // stall it, but it never goes below the floor. The text may still be too wide when the
            // floor or the fourth pass ends the loop.
            s.pixelSize = std::max(style.pixelSize * std::clamp(floorShare, 0.f, 1.f),
                                   std::min(next, s.pixelSize - 0.25f));
            width = measureWidth(text, s);
            if (s.pixelSize <= style.pixelSize * floorShare) break;
        }
        return s.pixelSize;
    }
    // Wrapped text breaks differently at each size: step down until it fits the height.
    const float floor = style.pixelSize * std::clamp(floorShare, 0.f, 1.f);
    // A box no taller than one line keeps its one line at its size, as it was drawn before.
    for (int step = 0; step < 8; ++step) {
        // The order of the tests matters: measureHeight() fills lines_ for this size before its
        // count is read. Up to half a pixel over still counts as fitting.
        if (measureHeight(text, s, box.width) <= box.height + 0.5f || lines_.size() <= 1)
            return s.pixelSize;
        if (s.pixelSize <= floor) break;
        // From 20 this goes to 18.6 and then about 17.3; eight steps reach about 56% of the
        // starting size, unless the floor stops them sooner.
        s.pixelSize = std::max(floor, s.pixelSize * 0.93f);
    }
    return s.pixelSize;
}

// Appends to `out` without clearing it. Each quad carries its texture's name, so a run of text can
// span several pages.
void Text::layout(std::string_view text, const Style& style, const Box& box,
                  std::vector<Quad>& out) {
    if (text.empty() || style.pixelSize <= 0.5f) return;
    Face* f = face(style.bold, rasterSize(style.pixelSize));
    if (!f) return;
    float scale = style.pixelSize / static_cast<float>(f->size);
    decode(text, scratch_);
    breakLines(*f, scale, scratch_, style.wrap, box.width, lines_);

    float skip = static_cast<float>(f->lineSkip) * scale * style.lineSpacing;
    float cellH = static_cast<float>(f->lineSkip) * scale;
    float total = skip * static_cast<float>(lines_.size() - 1) + cellH;
    // y grows upwards here: box.y is the bottom edge, and lines are placed downwards from top. For
    // Middle, a 40-high block in a box 100 high at y 0 starts at 70. Text that is too tall spills
    // over the box rather than being cut.
    float top = box.y + box.height;
    if (style.valign == VAlign::Middle)
        top = box.y + box.height * 0.5f + total * 0.5f;
    else if (style.valign == VAlign::Bottom)
        top = box.y + total;

    for (std::size_t li = 0; li < lines_.size(); ++li) {
        const Line& l = lines_[li];
        float x = box.x;
        if (style.align == Align::Centre)
            x = box.x + (box.width - l.width) * 0.5f;
        else if (style.align == Align::Right)
            x = box.x + box.width - l.width;
        // Whole pixels keep unscaled text crisp.
        x = std::round(x);
        float lineTop = std::round(top - skip * static_cast<float>(li));
        std::uint32_t prev = 0;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            std::uint32_t cp = scratch_[i];
            // Kerning and advance are added just as advanceOf() does, so the drawn line matches
            // the width used to align it.
            if (prev) x += static_cast<float>(kerning(*f, prev, cp)) * scale;
            const Glyph& g = glyph(*f, cp);
            if (g.page >= 0) {
                float w = static_cast<float>(g.w) * scale, h = static_cast<float>(g.h) * scale;
                // Each glyph hangs from the line's top whatever its height.
                out.push_back({x, lineTop - h, x + w, lineTop, g.u0, g.v0, g.u1, g.v1,
                               pages_[static_cast<std::size_t>(g.page)].texture});
            }
            x += static_cast<float>(g.advance) * scale;
            prev = cp;
        }
    }
}

} // namespace dev
