// Text with the DejaVu fonts through SDL2_ttf. Glyphs are rasterised once per size step into
// atlas textures and laid out as quads: lines broken at '\n' and, when asked, at spaces to fit
// a width, then aligned inside a rectangle. Pixel coordinates have y up, as in GL.
#pragma once

#include "DataPaths.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace dev {

class Text {
public:
    enum class Align { Left, Centre, Right };
    enum class VAlign { Top, Middle, Bottom };

    struct Quad {
        float x0, y0, x1, y1; // pixels, y up
        float u0, v0, u1, v1; // v0 at y1 (the top)
        GLuint texture;       // a one-channel atlas: coverage in red
    };
    struct Box {
        float x, y, width, height; // bottom-left corner, y up
    };
    struct Style {
        float pixelSize = 24;
        bool bold = false;
        Align align = Align::Left;
        VAlign valign = VAlign::Top;
        bool wrap = false;
        float lineSpacing = 1.f;
    };

    // The faces' file names; DataPaths finds the folder that holds them.
    static constexpr const char* kRegularFile = DataPaths::kRegularFont;
    static constexpr const char* kBoldFile = DataPaths::kBoldFont;

    Text();
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // Finds both font files in `directory`; the error names the file that is missing.
    bool open(const std::string& directory, std::string& error);
    bool isOpen() const { return !regularPath_.empty(); }

    // Appends the quads of `text` laid out in `box`. Needs a current GL context.
    void layout(std::string_view text, const Style& style, const Box& box, std::vector<Quad>& out);
    // Width and height in pixels that `text` takes on one line per '\n' (no wrapping).
    float measureWidth(std::string_view text, const Style& style);
    float lineHeight(const Style& style);
    // Height in pixels that `text` takes laid out `width` wide (wrapped when the style wraps).
    float measureHeight(std::string_view text, const Style& style, float width);
    // The pixel size at which `text` fits `box`: the style's own when it fits, else the largest
    // that does, down to `floorShare` of it (what still does not fit then wraps or runs over).
    // One line must fit the box's width; wrapped text must fit its height as well.
    float fitPixelSize(std::string_view text, const Style& style, const Box& box,
                       float floorShare = kFitFloor);
    // The size a line `naturalWidth` wide at `pixelSize` is drawn at in `boxWidth`: shrunk in
    // proportion until it fits, never below `floorShare` of its size nor above its size.
    static float shrinkToWidth(float pixelSize, float naturalWidth, float boxWidth,
                               float floorShare = kFitFloor);
    static constexpr float kFitFloor = 0.6f;

    // Size steps that glyphs are rasterised at; a size between steps is drawn from the next
    // step up, scaled down.
    static int rasterSize(float pixelSize);
    std::size_t atlasCount() const { return pages_.size(); }
    // Rasterises ahead the glyphs of `text` at `style`'s size and weight, from its code point
    // `from` on, asking `timeUp` after each glyph it makes, so that a later layout finds them
    // made. Returns the code point reached: the text's count of code points once all are made.
    std::size_t warm(std::string_view text, const Style& style, std::size_t from,
                     const std::function<bool()>& timeUp);
    // Sends the glyphs rasterised since the last call to their atlas textures, in one copy a
    // page. Call before drawing what layout() gave.
    void upload();

    void destroy(); // frees fonts and GL textures
    // Lets go of every size's face and every rasterised glyph with its atlas textures (short
    // of memory); what is drawn next is rasterised again. Returns the atlas pages freed.
    std::size_t dropCaches();

private:
    struct Glyph {
        int page = -1;
        int w = 0, h = 0; // cell in pixels at the raster size
        int advance = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
        int ascent = 0, lineSkip = 0;
        std::unordered_map<std::uint32_t, Glyph> glyphs;
        std::unordered_map<std::uint64_t, int> kerning; // (previous << 32 | next) -> pixels
    };
    // Glyphs go on shelves, rows of glyphs one above the next; only the shelf being filled
    // keeps its pixels on this side, the rows before it live in the texture alone.
    struct Page {
        GLuint texture = 0;
        int penX = 1, penY = 1, rowHeight = 0;
        std::vector<std::uint8_t> shelf; // rows penY to penY + rowHeight, full width
        bool cleared = false;            // the texture has been zeroed
        bool dirty = false;              // the shelf has glyphs not yet sent
    };
    // Sends what the page holds that the texture lacks (zero first, then the shelf).
    static void flush(Page& p);
    struct Line {
        std::size_t begin, end; // into the decoded code points
        float width;
    };

    Face* face(bool bold, int size);
    const Glyph& glyph(Face& f, std::uint32_t cp);
    float advanceOf(Face& f, std::uint32_t prev, std::uint32_t cp);
    // Kerning between two code points, asked of the font once per pair: text is laid out
    // again every frame.
    int kerning(Face& f, std::uint32_t prev, std::uint32_t cp);
    void breakLines(Face& f, float scale, const std::vector<std::uint32_t>& cps, bool wrap,
                    float maxWidth, std::vector<Line>& lines);

    // A font file's bytes, read once: every size of a face is opened from them, so opening
    // one costs no file reads (FreeType reads a face in small pieces, thousands of seeks and
    // reads a start). Mapped where the file system allows, else loaded through SDL.
    class FontBytes {
    public:
        FontBytes() = default;
        ~FontBytes() { release(); }
        FontBytes(const FontBytes&) = delete;
        FontBytes& operator=(const FontBytes&) = delete;
        bool load(const std::string& path);
        void release();
        const void* data() const { return data_; }
        std::size_t size() const { return size_; }

    private:
        void* data_ = nullptr;
        std::size_t size_ = 0;
        bool mapped_ = false;
    };
    TTF_Font* openFace(bool bold, int size) const;

    std::string regularPath_, boldPath_;
    FontBytes regularBytes_, boldBytes_;
    bool ttfStarted_ = false;
    std::map<int, std::unique_ptr<Face>> faces_; // key: size * 2 + bold
    std::vector<Page> pages_;
    std::vector<std::uint32_t> scratch_;
    std::vector<Line> lines_;
};

} // namespace dev
