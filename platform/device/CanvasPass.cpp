/*
 * Draws the world's interface items in list order as alpha-blended triangles, batched to keep draw
 * calls few. draw() collects the items, sets the GL state and sends each item's shadow and graphic
 * through image() or label(), which append to shared vertex and index lists by way of quad() and
 * triangle(). flush() sends those lists to GL when a needed texture changes, when the 16-bit
 * indices would run out, and once at the end. Pictures and glyphs use separate texture units and a
 * per-vertex flag, so both can share a batch. init() must have succeeded before draw(), and both
 * need a current GL context.
 */
#include "CanvasPass.h"

#include "Shaders.h"
#include "Textures.h"

#include "engine/Ui.h"
#include "engine/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace dev {

using eng::Color;
using eng::UiDrawItem;
using eng::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

// Splits the nine-way alignment into its horizontal and vertical parts: TopRight becomes Right in
// the first switch and Top in the second.
Text::Style textStyle(const UiDrawItem& item) {
    Text::Style s;
    s.pixelSize = item.fontSize;
    s.bold = item.bold;
    s.wrap = item.wrap;
    using A = eng::TextAlignment;
    switch (item.alignment) {
    case A::TopLeft:
    case A::Left:
    case A::BottomLeft:
        s.align = Text::Align::Left;
        break;
    case A::Top:
    case A::Center:
    case A::Bottom:
        s.align = Text::Align::Centre;
        break;
    case A::TopRight:
    case A::Right:
    case A::BottomRight:
        s.align = Text::Align::Right;
        break;
    }
    switch (item.alignment) {
    case A::TopLeft:
    case A::Top:
    case A::TopRight:
        s.valign = Text::VAlign::Top;
        break;
    case A::Left:
    case A::Center:
    case A::Right:
        s.valign = Text::VAlign::Middle;
        break;
    case A::BottomLeft:
    case A::Bottom:
    case A::BottomRight:
        s.valign = Text::VAlign::Bottom;
        break;
    }
    return s;
}

} // namespace

CanvasPass::~CanvasPass() {
    destroy();
}

// A failed shader build returns before any GL buffer is made, leaving the three names as they
// were.
bool CanvasPass::init(std::string& error, const ProgramCache* programs) {
    if (!program_.build("interface", shaders::kUiVertex, shaders::kUiFragment, error, programs))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_); // part of the vertex array's state
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer bound at that moment, so vbo_ has to be bound first.
    // flush() can then refill the buffer without describing the layout again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, glyph)));
    glBindVertexArray(0);
    return true;
}

// Names are zeroed after deletion, so a second call, such as the destructor's after an explicit
// one, skips the buffers and the vertex array. The GL context must still be current.
void CanvasPass::destroy() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vbo_ = ibo_ = vao_ = 0;
    program_.destroy();
}

void CanvasPass::flush() {
    // Keeps an empty batch from costing a draw call or adding to the count.
    if (vertices_.empty()) return;
    if (text_) text_->upload(); // glyphs laid out since the last draw
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_);
    // The index upload and the draw below use the element buffer of the bound vertex array, so
    // vao_ must stay bound from the start of draw() to its last flush.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
    // picture_ and glyphTexture_ keep their values, so the next batch can go on with the same
    // textures.
    pendingPictures_ = pendingGlyphs_ = false;
}

// Must come before the vertices that use the texture are added. Only waiting picture vertices
// force a draw: picture A, some text, then A again stay in one batch, while A followed by B is
// drawn in two.
void CanvasPass::usePicture(GLuint texture) {
    if (texture == picture_) return;
    if (pendingPictures_) flush();
    picture_ = texture;
}

// The same rule for the glyph unit: waiting picture vertices alone do not force a draw.
void CanvasPass::useGlyphs(GLuint texture) {
    if (texture == glyphTexture_) return;
    if (pendingGlyphs_) flush();
    glyphTexture_ = texture;
}

// Placement is applied here on the CPU, so items turned or scaled differently can share a draw
// call. The returned index counts from the start of the current batch and means nothing after a
// flush.
std::uint16_t CanvasPass::vertex(const Placement& at, const Corner& p, const Color& k, bool glyph) {
    Vec2 s = at.apply(p.p);
    vertices_.push_back({s.x, s.y, p.uv.x, p.uv.y, k.r, k.g, k.b, k.a, glyph ? 1.f : 0.f});
    return static_cast<std::uint16_t>(vertices_.size() - 1);
}

void CanvasPass::room(std::size_t newVertices) {
    // Indices are 16 bits: a stream that would pass them is drawn first.
    if (vertices_.size() + newVertices > 0xffff) flush();
}

void CanvasPass::triangle(const Placement& at, const Corner& a, const Corner& b, const Corner& c,
                          const Color& k, bool glyph) {
    // Room is made before anything is added: a flush here clears the pending flags and restarts
    // the indices at 0, so the flag and the vertices have to follow it.
    room(3);
    (glyph ? pendingGlyphs_ : pendingPictures_) = true;
    for (const Corner* p : {&a, &b, &c})
        indices_.push_back(vertex(at, *p, k, glyph));
}

void CanvasPass::quad(const Placement& at, const Corner (&q)[4], const Color& k, bool glyph) {
    // Four corners shared by two triangles.
    room(4);
    (glyph ? pendingGlyphs_ : pendingPictures_) = true;
    const std::uint16_t i0 = vertex(at, q[0], k, glyph), i1 = vertex(at, q[1], k, glyph),
                        i2 = vertex(at, q[2], k, glyph), i3 = vertex(at, q[3], k, glyph);
    // The corners run round the outline and the quad is split along the diagonal from q[0] to
    // q[2]: with i0 = 8 the indices are 8, 9, 10 and 8, 10, 11.
    indices_.insert(indices_.end(), {i0, i1, i2, i0, i2, i3});
}

// Draws the filled part as a fan of triangles round the centre. Angles are in degrees, 0 to the
// right and 90 at the top, growing anticlockwise.
void CanvasPass::radial(const Placement& at, const UiDrawItem& item, const Color& k,
                        const Textures::Picture& pic) {
    const eng::Rect& r = item.rect;
    float start = 0;
    switch (item.fillOrigin) {
    case eng::FillOrigin::Bottom:
        start = -90;
        break;
    case eng::FillOrigin::Right:
        start = 0;
        break;
    case eng::FillOrigin::Top:
        start = 90;
        break;
    case eng::FillOrigin::Left:
        start = 180;
        break;
    }
    // Clockwise fills sweep negative: a quarter filled clockwise from Top runs from 90 to 0, the
    // upper right quarter.
    float sweep = 360.f * item.fillAmount * (item.fillClockwise ? -1.f : 1.f);
    auto edge = [&](float deg) {
        float a = deg * kPi / 180.f;
        Vec2 d(std::cos(a), std::sin(a));
        // Where the ray from the centre leaves the unit square, so the fill reaches the corners.
        float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
        // At 0 degrees t is 0.5 and the point is (1, 0.5); at 45 degrees t is about 0.707 and it
        // is the corner (1, 1). The same point gives both position and texture coordinate, so the
        // picture keeps its place in a rect of any shape.
        Vec2 s = Vec2(0.5f) + d * t;
        return Corner{r.min + s * r.size(),
                      {pic.u0 + s.x * (pic.u1 - pic.u0), pic.v0 + s.y * (pic.v1 - pic.v0)}};
    };
    Corner centre{r.center(), {(pic.u0 + pic.u1) * 0.5f, (pic.v0 + pic.v1) * 0.5f}};
    // Step at most 15 degrees, and always through the square's corners (45 + k * 90).
    float a = start, end = start + sweep, dir = sweep < 0 ? -1.f : 1.f;
    Corner prev = edge(a);
    // Multiplying by dir lets one test serve both directions, and the tolerance keeps rounding
    // from adding a sliver at the end.
    while ((end - a) * dir > 1e-4f) {
        float next = a + dir * 15.f;
        // The next corner strictly ahead of a: going up, 0 gives 45 and 45 gives 135; going down,
        // 90 gives 45.
        float corner = dir > 0 ? std::floor((a - 45.f) / 90.f + 1.f) * 90.f + 45.f
                               : std::ceil((a - 45.f) / 90.f - 1.f) * 90.f + 45.f;
        // An edge that stepped over a corner would cut it off, so the step stops there.
        if ((corner - a) * dir > 1e-4f && (next - corner) * dir > 0) next = corner;
        // The last step is shortened to the end: a sweep of 108 degrees takes seven steps of 15
        // and one of 3.
        if ((next - end) * dir > 0) next = end;
        Corner cur = edge(next);
        triangle(at, centre, prev, cur, k, false);
        prev = cur;
        a = next;
    }
}

void CanvasPass::image(const UiDrawItem& item, const Placement& at, const Color& k,
                       Textures& textures, eng::World& world, float canvasScale) {
    // Tested before the texture is chosen, so an empty fill cannot break the current batch.
    if (item.fillMethod != eng::FillMethod::None && item.fillAmount <= 0.f) return;
    // A rounded item ignores its picture name, and one without a name uses "white".
    std::string_view name = item.rounded           ? std::string_view("rounded")
                            : item.picture.empty() ? std::string_view("white")
                                                   : item.picture;
    bool known = true;
    Textures::Picture pic = textures.picture(name, &known);
    // insert() reports true just the first time, so a missing picture is logged once per name
    // instead of every frame.
    if (!known && reportedPictures_.insert(std::string(name)).second)
        world.log().warning(
            fmt::format("Renderer: no picture named \"{}\"; drawn as a checker", name));
    usePicture(pic.texture);

    if (item.fillMethod == eng::FillMethod::Radial360) {
        radial(at, item, k, pic);
        return;
    }
    const eng::Rect& r = item.rect;
    // Columns and rows of the slices: one for a flat picture, three for a rounded panel.
    float xs[4], ys[4], us[4], vs[4];
    int n = 1;
    xs[0] = r.min.x, ys[0] = r.min.y, us[0] = 0, vs[0] = 0;
    float slice = Textures::sliceBorder(name);
    if (slice > 0) {
        // Capped at half the shorter side so that opposite corners cannot overlap: a 100 by 20
        // panel with a scaled corner of 16 gets 10, and its middle row has no height and is
        // skipped below.
        float b = std::min(kRoundedCorner * canvasScale, 0.5f * std::min(r.width(), r.height()));
        b = std::max(b, 0.f);
        xs[1] = r.min.x + b, xs[2] = r.max.x - b, xs[3] = r.max.x;
        ys[1] = r.min.y + b, ys[2] = r.max.y - b, ys[3] = r.max.y;
        // The border's share of the texture is fixed while b sets its size on screen, so a larger
        // panel stretches its middle and not its corners.
        us[1] = vs[1] = slice, us[2] = vs[2] = 1 - slice, us[3] = vs[3] = 1;
        n = 3;
    } else {
        xs[1] = r.max.x, ys[1] = r.max.y, us[1] = 1, vs[1] = 1;
    }
    // Part of the rect a straight fill shows.
    float x0 = r.min.x, x1 = r.max.x, y0 = r.min.y, y1 = r.max.y;
    float a = item.fillAmount;
    using O = eng::FillOrigin;
    if (item.fillMethod == eng::FillMethod::Horizontal) {
        // Right and Top both fill from the far edge: a rect from 0 to 200 filled by 0.25 shows 150
        // to 200, and from the other origins 0 to 50.
        if (item.fillOrigin == O::Right || item.fillOrigin == O::Top)
            x0 = r.max.x - a * r.width();
        else
            x1 = r.min.x + a * r.width();
    } else if (item.fillMethod == eng::FillMethod::Vertical) {
        if (item.fillOrigin == O::Top || item.fillOrigin == O::Right)
            y0 = r.max.y - a * r.height();
        else
            y1 = r.min.y + a * r.height();
    }
    // Texture coordinate at a cropped edge, so a partial fill cuts the picture instead of
    // squeezing it: a slice from 0 to 100 with u from 0 to 1, cut at 25, gives 0.25.
    auto lerp = [](float p0, float p1, float t0, float t1, float p) {
        return p1 > p0 ? t0 + (t1 - t0) * (p - p0) / (p1 - p0) : t0;
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float qx0 = std::max(xs[i], x0), qx1 = std::min(xs[i + 1], x1);
            float qy0 = std::max(ys[j], y0), qy1 = std::min(ys[j + 1], y1);
            // Drops slices outside the filled part and those without width or height.
            if (qx1 <= qx0 || qy1 <= qy0) continue;
            float qu0 = lerp(xs[i], xs[i + 1], us[i], us[i + 1], qx0);
            float qu1 = lerp(xs[i], xs[i + 1], us[i], us[i + 1], qx1);
            float qv0 = lerp(ys[j], ys[j + 1], vs[j], vs[j + 1], qy0);
            float qv1 = lerp(ys[j], ys[j + 1], vs[j], vs[j + 1], qy1);
            // Into the picture's place in the atlas.
            qu0 = pic.u0 + qu0 * (pic.u1 - pic.u0), qu1 = pic.u0 + qu1 * (pic.u1 - pic.u0);
            qv0 = pic.v0 + qv0 * (pic.v1 - pic.v0), qv1 = pic.v0 + qv1 * (pic.v1 - pic.v0);
            Corner q[4] = {{{qx0, qy0}, {qu0, qv0}},
                           {{qx1, qy0}, {qu1, qv0}},
                           {{qx1, qy1}, {qu1, qv1}},
                           {{qx0, qy1}, {qu0, qv1}}};
            quad(at, q, k, false);
        }
}

void CanvasPass::label(const UiDrawItem& item, const Placement& at, const Color& k, Text& text) {
    if (item.text.empty() || item.fontSize <= 0.f || !text.isOpen()) return;
    glyphs_.clear();
    const eng::Rect& r = item.rect;
    const Text::Box box{r.min.x, r.min.y, r.width(), r.height()};
    Text::Style style = textStyle(item);
    // Text wider (or, wrapped, taller) than its box is drawn smaller until it fits.
    style.pixelSize = text.fitPixelSize(item.text, style, box);
    text.layout(item.text, style, box, glyphs_);
    for (const auto& g : glyphs_) {
        // Asked for each glyph, since one label's glyphs may lie in different textures; a change
        // can flush in the middle of the text.
        useGlyphs(g.texture);
        // Glyph v runs against y: the y0 edge takes v1 and the y1 edge v0, unlike the pictures in
        // image().
        Corner q[4] = {{{g.x0, g.y0}, {g.u0, g.v1}},
                       {{g.x1, g.y0}, {g.u1, g.v1}},
                       {{g.x1, g.y1}, {g.u1, g.v0}},
                       {{g.x0, g.y1}, {g.u0, g.v0}}};
        quad(at, q, k, true);
    }
}

CanvasPass::Result CanvasPass::draw(eng::World& world, Textures& textures, Text& text, int width,
                                    int height) {
    Result res;
    drawCalls_ = 0;
    world.ui().collectDrawList(items_);
    // Leaves before any GL state is touched, with a default result.
    if (items_.empty()) return res;
    screen_ = Vec2(static_cast<float>(width), static_cast<float>(height));
    float canvasScale = world.ui().canvasScale();

    glViewport(0, 0, width, height);
    // With no depth test, list order alone decides what covers what. Culling is off because a
    // mirrored item, with one negative scale, has its triangles wound the other way.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage is kept: 0.5 drawn over 1 gives 0.5
    // + 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("uScreen", screen_);
    program_.set("uTexture", 0);
    program_.set("uGlyphs", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // Zero is no real texture's name, so the first picture and the first glyph of the frame set
    // theirs anew.
    picture_ = glyphTexture_ = 0;
    pendingPictures_ = pendingGlyphs_ = false;
    text_ = &text;

    for (const UiDrawItem& item : items_) {
        // The product is near zero when either axis has collapsed; the absolute value lets
        // mirrored items through.
        if (std::abs(item.scale.x * item.scale.y) < 1e-6f) continue;
        // A fully transparent graphic may still cast a visible shadow, so either one keeps the
        // item.
        bool visible = item.color.a > 0.f || (item.shadow && item.shadowColor.a > 0.f);
        if (!visible) continue;
        float rad = item.rotation * kPi / 180.f;
        Placement at{item.pivot, std::cos(rad), std::sin(rad), item.scale, Vec2(0)};
        bool isLabel = item.kind == UiDrawItem::Kind::Label;
        // The shadow goes under the graphic, shifted on screen (not turned with it).
        if (item.shadow && item.shadowColor.a > 0.f) {
            Placement shifted = at;
            shifted.offset = item.shadowOffset;
            if (isLabel)
                label(item, shifted, item.shadowColor, text);
            else
                image(item, shifted, item.shadowColor, textures, world, canvasScale);
        }
        if (item.color.a > 0.f) {
            if (isLabel)
                label(item, at, item.color, text);
            else
                image(item, at, item.color, textures, world, canvasScale);
        }
        // Counts items that pass the tests above, including those that then add nothing, such as a
        // label with empty text.
        ++res.widgets;
    }
    // Draws what is still waiting; it needs vao_ bound and text_ set, so it precedes the clean-up.
    flush();
    text_ = nullptr;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Clearing the depth buffer obeys this mask, so it has to be on again for later frames. Depth
    // testing and culling stay off; a pass that wants them must enable them itself.
    glDepthMask(GL_TRUE);
    res.drawCalls = drawCalls_;
    return res;
}

} // namespace dev
