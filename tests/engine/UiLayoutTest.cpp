// Canvas space against the screen: the scale by height, anchors that keep edge elements at
// their edges on a wider screen, stretched elements, and the centre of an element agreeing
// with the hit test.
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {

void expectRect(const Rect& r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.min.x, want.min.x, 1e-3) << what;
    EXPECT_NEAR(r.min.y, want.min.y, 1e-3) << what;
    EXPECT_NEAR(r.max.x, want.max.x, 1e-3) << what;
    EXPECT_NEAR(r.max.y, want.max.y, 1e-3) << what;
}

} // namespace

// The reference 1280x720 always fits: by height on screens wider than 16:9, by width on
// narrower ones (a 4:3 tablet gets a taller canvas rather than a cut-off one), inside the safe
// area that the insets leave.
TEST(UiLayout, CanvasFitsTheReferenceIntoTheSafeArea) {
    struct Case {
        int w, h;
        Ui::SafeInsets insets;
        float scale;
        Vec2 canvas;
    } cases[] = {
        {1280, 720, {}, 1.f, {1280, 720}},
        {2400, 1080, {}, 1.5f, {1600, 720}},
        {960, 720, {}, 0.75f, {1280, 960}},
        {2048, 1536, {}, 1.6f, {1280, 960}},
        {640, 360, {}, 0.5f, {1280, 720}},
        {2400, 1080, {120, 120, 0, 0}, 1.5f, {1440, 720}},
        {1280, 720, {0, 0, 40, 0}, 680.f / 720.f, {1280 * 720.f / 680.f, 720}},
    };
    for (const auto& c : cases) {
        World w({.screenWidth = c.w, .screenHeight = c.h});
        Ui& ui = w.ui();
        ui.setSafeInsets(c.insets);
        std::string at = std::to_string(c.w) + "x" + std::to_string(c.h) + " inset " +
                         std::to_string(int(c.insets.left)) + "," +
                         std::to_string(int(c.insets.top));
        EXPECT_FLOAT_EQ(ui.canvasScale(), c.scale) << at;
        EXPECT_FLOAT_EQ(ui.canvasSize().x, c.canvas.x) << at;
        EXPECT_FLOAT_EQ(ui.canvasSize().y, c.canvas.y) << at;
        Vec2 bottomLeft = ui.canvasToScreen({0, 0});
        EXPECT_FLOAT_EQ(bottomLeft.x, c.insets.left) << at;
        EXPECT_FLOAT_EQ(bottomLeft.y, c.insets.bottom) << at;
        Vec2 topRight = ui.canvasToScreen(ui.canvasSize());
        EXPECT_FLOAT_EQ(topRight.x, float(c.w) - c.insets.right) << at;
        EXPECT_FLOAT_EQ(topRight.y, float(c.h) - c.insets.top) << at;
        Vec2 back = ui.screenToCanvas(ui.canvasToScreen({123, 45}));
        EXPECT_NEAR(back.x, 123, 1e-3) << at;
        EXPECT_NEAR(back.y, 45, 1e-3) << at;
        EXPECT_FLOAT_EQ(ui.screenToCanvasDelta({c.scale * 10, 0}).x, 10) << at;
    }
}

// Inside a safe area what is drawn and what is hit move together: a button in the corner is
// drawn clear of the inset and a tap on it lands.
TEST(UiLayout, TheSafeAreaMovesDrawingAndHitsAlike) {
    World w({.screenWidth = 1280, .screenHeight = 720});
    w.ui().setSafeInsets({100, 0, 0, 0});
    Object& c = ui::canvas(w);
    Image& corner =
        ui::image(w, c, "Corner", Anchors::bottomLeft(), {50, 50}, {100, 100}, Color{1, 1, 1, 1});
    w.ui().layout();
    std::vector<UiDrawItem> items;
    w.ui().collectDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    const float s = w.ui().canvasScale();
    EXPECT_FLOAT_EQ(items[0].rect.min.x, 100.f);
    EXPECT_FLOAT_EQ(items[0].rect.max.x, 100.f + 100 * s);
    EXPECT_EQ(w.ui().hitTest({100.f + 50 * s, 50 * s}), &corner.object());
    EXPECT_EQ(w.ui().hitTest({50.f, 50 * s}), nullptr) << "the inset holds nothing";
}

TEST(UiLayout, InsetsThatLeaveNothingOrAreNotNumbersKeepACanvas) {
    World w({.screenWidth = 1280, .screenHeight = 720});
    Ui& ui = w.ui();
    ui.setSafeInsets({2000, 2000, -5, std::nanf("")});
    EXPECT_GT(ui.canvasScale(), 0.f);
    EXPECT_TRUE(std::isfinite(ui.canvasSize().x));
    EXPECT_EQ(ui.safeInsets().top, 0.f) << "a negative inset is none";
    EXPECT_EQ(ui.safeInsets().bottom, 0.f) << "so is one that is not a number";
}

// A canvas unit in millimetres from the display's density: a 6-inch 2400x1080 phone
// (439 dpi) and a 10-inch 2048x1536 tablet (256 dpi).
TEST(UiLayout, AUnitsSizeOnTheDisplayFollowsItsDensity) {
    World phone({.screenWidth = 2400, .screenHeight = 1080});
    EXPECT_EQ(phone.ui().millimetresPerUnit(), 0.f) << "unknown density";
    phone.ui().setDpi(std::hypot(2400.f, 1080.f) / 6.f);
    EXPECT_NEAR(phone.ui().millimetresPerUnit() * 720, 62.5, 0.1) << "the phone's height";
    World tablet({.screenWidth = 2048, .screenHeight = 1536});
    tablet.ui().setDpi(256);
    EXPECT_NEAR(tablet.ui().millimetresPerUnit() * 960, 152.4, 0.1) << "the tablet's height";
}

TEST(UiLayout, AnchorsKeepElementsAtTheirEdgesOnAWiderScreen) {
    // Built at the reference size, then the screen becomes a wide phone (canvas 1600x720).
    struct Case {
        const char* name;
        Anchors anchor;
        Vec2 pos, size;
        Rect at1280, at1600;
    } cases[] = {
        {"TopRight",
         Anchors::topRight(),
         {-70, -45},
         {100, 50},
         {{1160, 650}, {1260, 700}},
         {{1480, 650}, {1580, 700}}},
        {"BottomLeft",
         Anchors::bottomLeft(),
         {70, 45},
         {100, 50},
         {{20, 20}, {120, 70}},
         {{20, 20}, {120, 70}}},
        {"Center",
         Anchors::center(),
         {0, 100},
         {200, 80},
         {{540, 420}, {740, 500}},
         {{700, 420}, {900, 500}}},
        {"Right",
         Anchors::right(),
         {-60, 0},
         {80, 80},
         {{1180, 320}, {1260, 400}},
         {{1500, 320}, {1580, 400}}},
        // Stretched: margins of 20 on both sides, the width follows the canvas.
        {"TopStrip",
         Anchors::topStrip(),
         {0, -30},
         {-40, 60},
         {{20, 660}, {1260, 720}},
         {{20, 660}, {1580, 720}}},
        {"Fill", Anchors::stretch(), {0, 0}, {0, 0}, {{0, 0}, {1280, 720}}, {{0, 0}, {1600, 720}}},
    };
    World w;
    Object& canvas = ui::canvas(w);
    std::vector<RectTransform*> rts;
    for (const auto& c : cases)
        rts.push_back(ui::element(w, canvas, c.name, c.anchor, c.pos, c.size).get<RectTransform>());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        expectRect(rts[i]->rectInCanvas(), cases[i].at1280,
                   std::string(cases[i].name) + " at 1280x720");

    w.setScreenSize(2400, 1080);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        expectRect(rts[i]->rectInCanvas(), cases[i].at1600,
                   std::string(cases[i].name) + " at 2400x1080");
        EXPECT_NEAR(rts[i]->anchoredPosition().x, cases[i].pos.x, 1e-3) << cases[i].name;
        EXPECT_NEAR(rts[i]->anchoredPosition().y, cases[i].pos.y, 1e-3) << cases[i].name;
    }
    // And back: nothing drifts.
    w.setScreenSize(1280, 720);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        expectRect(rts[i]->rectInCanvas(), cases[i].at1280,
                   std::string(cases[i].name) + " back at 1280x720");
}

TEST(UiLayout, TheTransformIsTheTruthAndAMovedElementKeepsItsNewOffset) {
    World w;
    Object& canvas = ui::canvas(w);
    Object& badge = ui::element(w, canvas, "Badge", Anchors::topRight(), {-70, -45}, {100, 50});
    EXPECT_FLOAT_EQ(badge.position().x, 1210);
    EXPECT_FLOAT_EQ(badge.position().y, 675);
    // A tween moves the element through its world position.
    badge.setPosition({1110, 600, 0});
    auto* rt = badge.get<RectTransform>();
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -170);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -120);
    w.setScreenSize(2400, 1080);
    EXPECT_FLOAT_EQ(rt->centerInCanvas().x, 1600 - 170);
    EXPECT_FLOAT_EQ(rt->centerInCanvas().y, 600);
    EXPECT_FLOAT_EQ(badge.position().x, 1430) << "the object itself moved with its anchor";
}

TEST(UiLayout, ChildrenOfAStretchedPanelFollowItsEdges) {
    World w;
    Object& canvas = ui::canvas(w);
    Object& bar = ui::element(w, canvas, "Bar", Anchors::bottomStrip(), {0, 50},
                              {-100, 100}); // 50 in each side
    Object& right = ui::element(w, bar, "End", Anchors::right(), {-30, 0}, {40, 40});
    Object& mid = ui::element(w, bar, "Mid", Anchors::center(), {0, 0}, {40, 40});
    expectRect(bar.get<RectTransform>()->rectInCanvas(), {{50, 0}, {1230, 100}}, "bar");
    expectRect(right.get<RectTransform>()->rectInCanvas(), {{1180, 30}, {1220, 70}}, "end");
    w.setScreenSize(2400, 1080);
    expectRect(bar.get<RectTransform>()->rectInCanvas(), {{50, 0}, {1550, 100}}, "bar wide");
    expectRect(right.get<RectTransform>()->rectInCanvas(), {{1500, 30}, {1540, 70}}, "end wide");
    expectRect(mid.get<RectTransform>()->rectInCanvas(), {{780, 30}, {820, 70}}, "mid wide");
    // A panel that was off while the screen changed catches up when it comes back.
    bar.setActive(false);
    w.setScreenSize(1280, 720);
    w.ui().layout();
    bar.setActive(true);
    expectRect(right.get<RectTransform>()->rectInCanvas(), {{1180, 30}, {1220, 70}},
               "end after coming back");
    w.setScreenSize(2400, 1080);
    // Resizing the bar by code moves its children the same way.
    bar.get<RectTransform>()->setSizeDelta({-300, 100});
    expectRect(right.get<RectTransform>()->rectInCanvas(), {{1400, 30}, {1440, 70}},
               "end after resize");
}

TEST(UiLayout, ScreenCentreOfAnElementIsWhereTheHitTestFindsIt) {
    for (auto [wpx, hpx] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        World w({.screenWidth = wpx, .screenHeight = hpx});
        Object& canvas = ui::canvas(w);
        Object& pause = ui::element(w, canvas, "PausePanel", Anchors::stretch(), {0, 0}, {0, 0});
        Button& resume = ui::button(w, pause, "Resume", Anchors::center(), {0, 40}, {260, 70}, {},
                                    ui::Caption{"RESUME"});
        Button& corner =
            ui::button(w, pause, "Corner", Anchors::bottomRight(), {-60, 40}, {100, 60});
        Object& rotated =
            ui::image(w, pause, "Turned", Anchors::topLeft(), {120, -120}, {160, 40}).object();
        rotated.setLocalEulerAngles({0, 0, 90});
        std::string at = std::to_string(wpx) + "x" + std::to_string(hpx);

        auto c = w.ui().screenCenterOf(resume.object());
        ASSERT_TRUE(c) << at;
        EXPECT_NEAR(c->x, wpx / 2.f, 1e-3) << at;
        EXPECT_NEAR(c->y, (360 + 40) * w.ui().canvasScale(), 1e-3) << at;
        for (Object* o : {&resume.object(), &corner.object(), &rotated}) {
            auto p = w.ui().screenCenterOf(*o);
            ASSERT_TRUE(p) << o->name() << " " << at;
            EXPECT_EQ(w.ui().hitTest(*p), o) << o->name() << " " << at;
        }
        // Bottom-right corner button: 40 units in from the right edge of the canvas.
        auto cc = w.ui().screenCenterOf(corner.object());
        EXPECT_NEAR(cc->x, float(wpx) - 60 * w.ui().canvasScale(), 1e-3) << at;
        // The rotated bar stands upright: 40 across, 160 tall.
        float s = w.ui().canvasScale();
        Vec2 rc = *w.ui().screenCenterOf(rotated);
        EXPECT_EQ(w.ui().hitTest(rc + Vec2(0, 70 * s)), &rotated) << at;
        EXPECT_NE(w.ui().hitTest(rc + Vec2(70 * s, 0)), &rotated) << at;

        Object& loose = w.create("NotOnACanvas");
        EXPECT_FALSE(w.ui().screenCenterOf(loose)) << at;
    }
}
