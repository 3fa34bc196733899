// The marks over hostile characters: the registry gives every character it registers a copy of
// the indicator template, and each copy follows its character's head on the screen of the
// player's camera, or hides.
#include "kits/EnemyMarker.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/CharacterRegistry.h"
#include "kits/Enemy.h"
#include "kits/FpsPlayer.h"
#include "kits/InputRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Holds a world with one tagged camera at eye height, a canvas and a registered mark template, so
// a test only has to add characters. The camera and canvas are kept as handles because a case
// below destroys the camera while the fixture lives on.
struct Marks {
    eng::World w;
    eng::Handle<eng::Object> eye;
    eng::Handle<eng::Object> canvas;

    Marks() {
        w.setScreenSize(1280, 720);
        auto& cam = w.create("Eye");
        cam.setTag("MainCamera");
        cam.setPosition({0, 1.6f, 0});
        cam.add<eng::Camera>(60.f);
        eye = &cam;
        canvas = &eng::ui::canvas(w, "CanvasMain");
        // The mark sits on the root and its visible part is a child. The tests read that child as
        // children().front(), so "Look" has to stay the first one. Anchoring at the bottom left
        // lets anchoredPosition be compared directly with canvas coordinates.
        w.registerTemplate("Mark", [](eng::World& world) -> eng::Object& {
            auto& o = world.create("Mark");
            o.add<eng::RectTransform>(eng::Anchors::bottomLeft(), eng::Vec2(40, 40));
            o.add<kits::EnemyMarker>();
            world.create("Look", &o);
            return o;
        });
        // Both fields are set before any character exists, because the copy is made from them when
        // a character registers.
        auto& reg = kits::CharacterRegistry::of(w);
        reg.indicatorTemplate = "Mark";
        reg.indicatorCanvas = canvas;
    }
    kits::Enemy& character(eng::Vec3 at, bool civilian = false) {
        kits::Enemy::Setup s;
        s.civilian = civilian;
        kits::Enemy& e = kits::Enemy::create(w, at, 180.f, s);
        w.advance(0.02f); // its start step registers it
        return e;
    }
    // Gives null when the registry holds no indicator for the character, so callers assert on the
    // result before using it.
    kits::EnemyMarker* markOf(const kits::Enemy& e) {
        eng::Object* i = kits::CharacterRegistry::of(w).indicatorOf(e.object());
        return i ? i->get<kits::EnemyMarker>() : nullptr;
    }
};

} // namespace

TEST(EnemyMarker, EachRegisteredCharacterGetsAMarkThatFollowsItsHead) {
    Marks m;
    kits::Enemy& ahead = m.character({0, 0, 20});
    kits::EnemyMarker* mark = m.markOf(ahead);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->character.get(), &ahead.object());
    EXPECT_EQ(mark->object().parent(), m.canvas.get()) << "on the mission's interface";
    // Registration took the step inside character(); this further one lets the new mark place
    // itself before it is read.
    m.w.advance(0.02f);
    ASSERT_TRUE(mark->shown());
    EXPECT_TRUE(mark->object().children().front()->activeSelf());
    const eng::Vec2 canvas = m.w.ui().canvasSize();
    const eng::Vec2 at = mark->object().get<eng::RectTransform>()->anchoredPosition();
    EXPECT_NEAR(at.x, canvas.x / 2, 1.f) << "straight ahead: the middle column";
    EXPECT_GT(at.y, canvas.y / 2) << "over the head, above the eye line";

    // To the right of the view, the mark moves right.
    ahead.object().setPosition({5, 0, 20});
    m.w.advance(0.02f);
    ASSERT_TRUE(mark->shown());
    EXPECT_GT(mark->object().get<eng::RectTransform>()->anchoredPosition().x, canvas.x / 2 + 50);
}

TEST(EnemyMarker, HidesWhenThereIsNothingToPointAt) {
    struct Case {
        const char* what;
        bool civilian;
        eng::Vec3 at;
        std::function<void(Marks&, kits::Enemy&)> change;
    };
    // The first three cases are hidden by how the character was created, so their change does
    // nothing. The others start at {0, 0, 20}, where the test above gets a visible mark, so only
    // the change can account for the hiding. The sideways case lies atan(60/10), about 81 degrees,
    // off the view axis.
    const Case cases[] = {
        {"a civilian", true, {0, 0, 20}, [](Marks&, kits::Enemy&) {}},
        {"behind the camera", false, {0, 0, -20}, [](Marks&, kits::Enemy&) {}},
        {"off the side of the screen", false, {60, 0, 10}, [](Marks&, kits::Enemy&) {}},
        {"dead", false, {0, 0, 20}, [](Marks&, kits::Enemy& e) { e.applyDamage(1000.f); }},
        {"switched off",
         false,
         {0, 0, 20},
         [](Marks&, kits::Enemy& e) { e.object().setActive(false); }},
        {"the game frozen", false, {0, 0, 20}, [](Marks& m, kits::Enemy&) { m.w.setTimeScale(0); }},
        {"another camera in front",
         false,
         {0, 0, 20},
         [](Marks& m, kits::Enemy&) { m.w.create("Film").add<eng::Camera>(40.f, 5.f); }},
        {"the player's camera gone",
         false,
         {0, 0, 20},
         [](Marks& m, kits::Enemy&) { m.eye->destroy(); }},
    };
    // Each case builds its own world, since a stopped time scale or a destroyed camera would spoil
    // the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Marks m;
        kits::Enemy& e = m.character(c.at, c.civilian);
        kits::EnemyMarker* mark = m.markOf(e);
        // The copy must exist even for a civilian: such a mark is hidden, not left out.
        ASSERT_NE(mark, nullptr);
        c.change(m, e);
        m.w.advance(0.02f);
        m.w.advance(0.02f);
        // Hidden by the mark itself, or with the whole copy switched off (the kit does that
        // when the character dies).
        EXPECT_FALSE(mark->object().activeInHierarchy() && mark->shown());
        // Checking the whole hierarchy covers both routes, the child switched off by itself or
        // through a parent.
        EXPECT_FALSE(mark->object().children().front()->activeInHierarchy());
    }
}

namespace {
// Joins the input record to a component so that it can be attached to the player's object; a field
// set by the test stays held until the test clears it.
struct HeldInput : eng::Component, kits::InputRecord {};
} // namespace

// The mark sits above the head (its bottom edge clear of the head's top), and through a zoomed
// scope it shows only inside the scope's circle, never over the mask around it.
TEST(EnemyMarker, SitsAboveTheHeadAndStaysOffTheScopesMask) {
    eng::World w;
    w.setScreenSize(1280, 720);
    auto& canvas = eng::ui::canvas(w, "CanvasMain");
    w.registerTemplate("Mark", [](eng::World& world) -> eng::Object& {
        auto& o = world.create("Mark");
        o.add<eng::RectTransform>(eng::Anchors::bottomLeft(), eng::Vec2(20, 20));
        o.add<kits::EnemyMarker>();
        world.create("Look", &o);
        return o;
    });
    auto& reg = kits::CharacterRegistry::of(w);
    reg.indicatorTemplate = "Mark";
    reg.indicatorCanvas = &canvas;
    kits::FpsPlayer& player = kits::FpsPlayer::create(w, {0, 0, 0});
    auto& in = player.object().add<HeldInput>();
    kits::Enemy& ahead = kits::Enemy::create(w, {0, 0, 20}, 180.f, {});
    kits::Enemy& aside = kits::Enemy::create(w, {8, 0, 20}, 180.f, {});
    // These steps let both characters register and their marks settle; the indicatorOf results
    // below are dereferenced unchecked and rely on it.
    for (int i = 0; i < 5; ++i)
        w.advance(0.02f);
    kits::EnemyMarker* a = reg.indicatorOf(ahead.object())->get<kits::EnemyMarker>();
    kits::EnemyMarker* b = reg.indicatorOf(aside.object())->get<kits::EnemyMarker>();
    ASSERT_TRUE(a->shown());
    ASSERT_TRUE(b->shown()) << "unzoomed, the man to the side is marked";

    // The top of the head, on the canvas.
    const eng::Camera* cam = player.camera();
    // Projects the point heightAboveFeet over the ground where the first man stands. Dividing by w
    // gives -1 to 1, which the next statement maps to 0 to 720 from the bottom: 0 becomes 360, and
    // 0.1 becomes 396.
    const eng::Vec4 clip = cam->projectionMatrix(1280.f / 720.f) * cam->viewMatrix() *
                           eng::Vec4(0, a->heightAboveFeet, 20, 1);
    const float headTop = (clip.y / clip.w + 1) * 0.5f * 720.f;
    const auto* rect = a->object().get<eng::RectTransform>();
    // Half the height, 10 of the template's 20, is taken off because the position is treated as
    // the mark's centre.
    EXPECT_GT(rect->anchoredPosition().y - rect->sizeDelta().y / 2, headTop + 1.f)
        << "the mark's bottom edge is above the head";

    player.zoomFov = 30.f; // a scope's view
    in.zoomHold = true;
    // Holds the zoom for 40 steps of 0.02, or 0.8 seconds; the assertion after it stops the test
    // if the view has not reached 30 by then.
    for (int i = 0; i < 40; ++i)
        w.advance(0.02f);
    ASSERT_NEAR(cam->fieldOfView, 30.f, 0.1f);
    EXPECT_TRUE(a->shown()) << "inside the scope's circle";
    EXPECT_FALSE(b->shown()) << "over the mask: hidden";
}
