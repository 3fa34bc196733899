// The interface over the 3-D view: every item of the interface's draw list becomes quads in
// screen pixels, turned and scaled about its pivot: pictures tinted by the item color (rounded
// panels stretched by nine slices so their corners stay round), fills across, up or round,
// text laid out in the item's rect, and each shadow drawn first, offset, in its own color.
// Quads share one vertex stream and one draw per run of the same texture.
#pragma once

#include "GlProgram.h"
#include "Text.h"
#include "Textures.h"

#include "engine/Math.h"
#include "engine/UiDrawItem.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace eng {
class World;
}

namespace dev {

class CanvasPass {
public:
    struct Result {
        int drawCalls = 0;
        int widgets = 0;
    };

    CanvasPass() = default;
    ~CanvasPass();
    CanvasPass(const CanvasPass&) = delete;
    CanvasPass& operator=(const CanvasPass&) = delete;

    bool init(std::string& error, const ProgramCache* programs = nullptr);
    void destroy();
    // Draws into the bound framebuffer, which is width x height pixels.
    Result draw(eng::World& world, Textures& textures, Text& text, int width, int height);

    // Corner size of rounded panels in canvas units.
    static constexpr float kRoundedCorner = 14.f;

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a, glyph;
    };
    // A point of the item in its own unrotated rect, with its texture coordinate.
    struct Corner {
        eng::Vec2 p, uv;
    };
    struct Placement {
        eng::Vec2 pivot;
        float c, s; // rotation
        eng::Vec2 scale;
        eng::Vec2 offset; // the shadow's
        eng::Vec2 apply(eng::Vec2 p) const {
            eng::Vec2 q = (p - pivot) * scale;
            return pivot + eng::Vec2(c * q.x - s * q.y, s * q.x + c * q.y) + offset;
        }
    };

    void image(const eng::UiDrawItem& item, const Placement& at, const eng::Color& color,
               Textures& textures, eng::World& world, float canvasScale);
    void label(const eng::UiDrawItem& item, const Placement& at, const eng::Color& color,
               Text& text);
    void usePicture(GLuint texture);
    void useGlyphs(GLuint texture);
    void triangle(const Placement& at, const Corner& a, const Corner& b, const Corner& c,
                  const eng::Color& color, bool glyph);
    // A quad from its rect-space corners (bottom-left, bottom-right, top-right, top-left).
    void quad(const Placement& at, const Corner (&q)[4], const eng::Color& color, bool glyph);
    void radial(const Placement& at, const eng::UiDrawItem& item, const eng::Color& color,
                const Textures::Picture& pic);
    void flush();

    GlProgram program_;
    std::uint16_t vertex(const Placement& at, const Corner& p, const eng::Color& color, bool glyph);
    void room(std::size_t newVertices);

    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint picture_ = 0, glyphTexture_ = 0;
    Text* text_ = nullptr; // while draw() runs: its glyphs are sent before each draw call
    // Whether the vertices waiting for the next draw sample each texture.
    bool pendingPictures_ = false, pendingGlyphs_ = false;
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<eng::UiDrawItem> items_;
    std::vector<Text::Quad> glyphs_;
    std::set<std::string, std::less<>> reportedPictures_;
    eng::Vec2 screen_{1, 1};
    int drawCalls_ = 0;
};

} // namespace dev
