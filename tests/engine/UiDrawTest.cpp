// The draw list the renderer gets: order, pixel geometry, final colors (tints, group alpha),
// fills, labels and shadows, and what is left out.
#include "UiProbe.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Fadable.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Shadow.h"
#include "engine/UiBuild.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Matches on either field, so one helper finds images by picture and labels by text. The result
// points into the vector and lasts only until the list is collected again; with no match it is
// null.
const UiDrawItem* find(const std::vector<UiDrawItem>& items, std::string_view what) {
    for (auto& i : items)
        if (i.picture == what || i.text == what) return &i;
    return nullptr;
}

// The tolerance absorbs rounding, because final colors are products of several floats; the label
// tells which stage failed.
void expectColor(Color c, Color want, const char* what) {
    EXPECT_NEAR(c.r, want.r, 1e-4) << what;
    EXPECT_NEAR(c.g, want.g, 1e-4) << what;
    EXPECT_NEAR(c.b, want.b, 1e-4) << what;
    EXPECT_NEAR(c.a, want.a, 1e-4) << what;
}

} // namespace

TEST(UiDraw, ItemsComeInDrawOrderWithPixelGeometry) {
    World w({.screenWidth = 2400, .screenHeight = 1080}); // 1.5 pixels per unit
    Object& canvas = ui::canvas(w);
    Image& back = ui::image(w, canvas, "Back", Anchors::stretch(), {0, 0}, {0, 0}, {}, "back");
    // Ring is a child of Back, so it is drawn after its parent but before Back's later sibling,
    // the health label.
    Image& ring = ui::image(w, back.object(), "Ring", Anchors::topRight(), {-100, -100}, {120, 120},
                            {}, "ring");
    ring.setFill(FillMethod::Radial360, FillOrigin::Top, 0.25f, false);
    Label& hp =
        ui::label(w, canvas, "Health", Anchors::bottomLeft(), {100, 50}, {160, 40}, "99/100", 30);
    hp.setAlignment(TextAlignment::Left);
    hp.setBold(true);
    Image& tilted =
        ui::image(w, canvas, "Tilted", Anchors::center(), {0, 0}, {100, 50}, {}, "tilted");
    tilted.object().setLocalEulerAngles({0, 0, 90});
    tilted.object().setLocalScale({2, 2, 1});
    // From here on come four images that must not reach the list, each for its own reason:
    // inactive object, disabled component, zero alpha, zero scale.
    Image& hidden =
        ui::image(w, canvas, "Hidden", Anchors::center(), {0, 0}, {10, 10}, {}, "hidden");
    hidden.object().setActive(false);
    ui::image(w, canvas, "Off", Anchors::center(), {0, 0}, {10, 10}, {}, "off").setEnabled(false);
    ui::image(w, canvas, "Clear", Anchors::center(), {0, 0}, {10, 10}, {}, "clear").setAlpha(0);
    ui::image(w, canvas, "Shrunk", Anchors::center(), {0, 0}, {10, 10}, {}, "shrunk")
        .object()
        .setLocalScale({0, 0, 0});

    std::vector<UiDrawItem> items;
    w.ui().collectDrawList(items);
    // Eight elements were built and four remain. This has to be an ASSERT because the lines below
    // index up to items[3].
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].picture, "back");
    EXPECT_EQ(items[1].picture, "ring");
    EXPECT_EQ(items[2].text, "99/100");
    EXPECT_EQ(items[3].picture, "tilted");

    const UiDrawItem& r = items[1];
    EXPECT_EQ(r.kind, UiDrawItem::Kind::Image);
    // Canvas 1600 x 720: the ring's centre is 100 units in from the top-right corner.
    EXPECT_NEAR(r.pivot.x, 1500 * 1.5f, 1e-2);
    // Canvas y grows upwards, so 100 down from the top is 720 - 100 = 620. Half the ring's 120
    // gives a left edge at 1500 - 60 = 1440 and a top at 620 + 60 = 680, all times 1.5 for pixels.
    EXPECT_NEAR(r.pivot.y, 620 * 1.5f, 1e-2);
    EXPECT_NEAR(r.rect.min.x, 1440 * 1.5f, 1e-2);
    EXPECT_NEAR(r.rect.max.y, 680 * 1.5f, 1e-2);
    EXPECT_EQ(r.fillMethod, FillMethod::Radial360);
    EXPECT_EQ(r.fillOrigin, FillOrigin::Top);
    EXPECT_FLOAT_EQ(r.fillAmount, 0.25f);
    EXPECT_FALSE(r.fillClockwise);

    const UiDrawItem& l = items[2];
    EXPECT_EQ(l.kind, UiDrawItem::Kind::Label);
    // Font size is scaled to pixels like the geometry: 30 units * 1.5 = 45.
    EXPECT_FLOAT_EQ(l.fontSize, 45.f);
    EXPECT_EQ(l.alignment, TextAlignment::Left);
    EXPECT_TRUE(l.bold);

    const UiDrawItem& t = items[3];
    EXPECT_NEAR(t.rotation, 90, 1e-3);
    EXPECT_NEAR(t.scale.x, 2, 1e-4);
    EXPECT_NEAR(t.scale.y, 2, 1e-4);
    // 100 x 50 turned upright and doubled: 100 px... wide by 200 units tall, around the centre.
    EXPECT_NEAR(t.corners[0].x, (800 + 50) * 1.5f, 1e-2);
    // Corner 0 is the bottom-left before the turn: (-50, -25) doubles to (-100, -50), and 90
    // degrees counter-clockwise takes it to (50, -100) from the centre. Corner 2 is the opposite
    // one.
    EXPECT_NEAR(t.corners[0].y, (360 - 100) * 1.5f, 1e-2);
    EXPECT_NEAR(t.corners[2].x, (800 - 50) * 1.5f, 1e-2);
    EXPECT_NEAR(t.corners[2].y, (360 + 100) * 1.5f, 1e-2);
    EXPECT_NEAR(t.rect.width(), 150, 1e-2) << "the rect is before rotation and scale";

    // The storage is reused from frame to frame.
    const UiDrawItem* first = items.data();
    // An unchanged count shows the old items are replaced, not appended to; an unchanged address
    // shows the buffer was not reallocated.
    w.ui().collectDrawList(items);
    EXPECT_EQ(items.data(), first);
    EXPECT_EQ(items.size(), 4u);
}

TEST(UiDraw, FinalColorsCarryTintsGroupAlphaAndShadows) {
    World w;
    Object& canvas = ui::canvas(w);
    Object& page = ui::element(w, canvas, "Page", Anchors::stretch(), {0, 0}, {0, 0});
    auto& group = page.add<CanvasGroup>();
    Button& b = ui::button(w, page, "Buy", Anchors::center(), {0, 0}, {200, 80}, {}, {}, "buy");
    Image& img = *b.object().get<Image>();
    img.setColor({1, 0.5f, 0.5f, 1});
    auto& shadow = b.object().add<Shadow>(Color{0, 0, 0, 0.5f}, Vec2{3, -3});
    std::vector<UiDrawItem> items;
    auto draw = [&]() -> const UiDrawItem& {
        w.ui().collectDrawList(items);
        const UiDrawItem* i = find(items, "buy");
        EXPECT_NE(i, nullptr);
        static UiDrawItem none;
        return i ? *i : none;
    };

    // The normal tint leaves the image's own color as it is; the other tints multiply it channel
    // by channel.
    expectColor(draw().color, {1, 0.5f, 0.5f, 1}, "normal");
    EXPECT_TRUE(draw().shadow);
    EXPECT_FLOAT_EQ(draw().shadowOffset.x, 3);
    EXPECT_FLOAT_EQ(draw().shadowOffset.y, -3);

    // Pressed while the finger is on it; back to normal when it slides off; pressed again
    // when it comes back; normal after the release.
    Vec2 at = *w.ui().screenCenterOf(b.object());
    const Color p = b.tints().pressed;
    w.ui().pointerDown(0, at);
    expectColor(draw().color, {p.r, p.g * 0.5f, p.b * 0.5f, 1}, "pressed");
    // The button is 200 wide, so its edge is 100 from the centre and 400 is well outside.
    w.ui().pointerMove(0, at + Vec2(400, 0));
    expectColor(draw().color, {1, 0.5f, 0.5f, 1}, "slid off");
    w.ui().pointerMove(0, at);
    expectColor(draw().color, {p.r, p.g * 0.5f, p.b * 0.5f, 1}, "back on");
    w.ui().pointerUp(0, at);
    expectColor(draw().color, {1, 0.5f, 0.5f, 1}, "released");

    // Disabled by its group; the group's alpha fades it and its shadow.
    group.setInteractable(false);
    group.setAlpha(0.5f);
    const Color d = b.tints().disabled;
    expectColor(draw().color, {d.r, d.g * 0.5f, d.b * 0.5f, d.a * 0.5f}, "disabled and faded");
    // The first 0.5 is the shadow's own alpha, the last is the group's, with the disabled tint's
    // alpha between them.
    EXPECT_FLOAT_EQ(draw().shadowColor.a, 0.5f * d.a * 0.5f);

    shadow.setEnabled(false);
    EXPECT_FALSE(draw().shadow);
}

TEST(UiDraw, AGraphicFadesThroughItsAlphaAlone) {
    World w;
    Object& canvas = ui::canvas(w);
    Image& img = ui::image(w, canvas, "Select", Anchors::center(), {0, 0}, {10, 10},
                           Color{0.2f, 0.4f, 0.6f, 1}, "sel");
    Fadable* f = img.object().get<Fadable>();
    // Looking up the Fadable base must yield the image component itself, not a separate object.
    ASSERT_EQ(f, &img);
    f->setAlpha(0.5f);
    expectColor(img.color(), {0.2f, 0.4f, 0.6f, 0.5f}, "half");
    // Alpha is clamped to 0..1: 3 becomes 1 here, and -1 becomes 0 on the label below.
    f->setAlpha(3);
    EXPECT_FLOAT_EQ(img.alpha(), 1);
    Label& text = ui::label(w, canvas, "T", Anchors::center(), {0, 0}, {10, 10}, "t");
    text.setAlpha(-1);
    EXPECT_FLOAT_EQ(text.alpha(), 0);
}
