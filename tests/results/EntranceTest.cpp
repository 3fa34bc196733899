// Entrance animations: each list's from-value and staggered delays (empty entries keeping
// their place), the continued stagger of the second recipe, the log line of rising elements,
// replay on every activation, the grow-in group with its reset, the result page's arrival,
// and a time scale of 0 holding everything at its from-value.
#include "results/MissionComletePage.h"
#include "results/Trackstweener.h"
#include "results/Trackstweener1.h"
#include "results/UIScaleEffect.h"

#include "engine/Tweens.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using eng::Vec3;
using Handles = std::vector<eng::Handle<eng::Object>>;

// Steps entrance animations through a bare world and checks three things about an element: its
// pose right after activation, the moment it first moves, and where it comes to rest. Panels are
// created inactive so that a component's lists can be filled before setActive(true) starts the
// entrance. departures() takes the times and expectDelay() compares them with the wanted delay;
// checkLists() puts the lists of both tweeners through this, and the grow-in and result page tests
// use the same two helpers. The frame length sets the precision: at 0.01 s, delays 0.1 s apart are
// easily told from each other.
constexpr float kFrame = 0.01f;

struct Entrance : ::testing::Test {
    // An element under the panel at its own place and scale.
    eng::Object& element(eng::Object& panel, const std::string& name, Vec3 at = {100, 50, 0},
                         Vec3 scale = Vec3(1)) {
        auto& o = world.create(name, &panel);
        o.setPosition(at);
        o.setLocalScale(scale);
        return o;
    }
    eng::Object& panel(const std::string& name = "Panel") {
        auto& p = world.create(name);
        p.setActive(false);
        return p;
    }

    // Runs frames and notes, for each watched element, the scaled time at which it first
    // left the pose it had when watching began: when its tween's delay ran out.
    std::map<std::string, float> departures(const std::vector<eng::Object*>& watched,
                                            float seconds) {
        struct Pose {
            Vec3 position, scale;
        };
        // The poses are stored by name, so watched elements need different names. They are taken
        // at the moment of the call, so call this right after activation: an element already in
        // motion would seem to depart in the first frame.
        std::map<std::string, Pose> start;
        for (eng::Object* o : watched)
            start[o->name()] = {o->position(), o->localScale()};
        std::map<std::string, float> out;
        float t = 0;
        for (int i = 0; t < seconds; ++i) {
            world.advance(kFrame);
            // The time is worked out from the frame number instead of being summed up, so rounding
            // errors do not build up over a hundred frames and more. It equals scaled time only
            // while the time scale is 1.
            t = float(i + 1) * kFrame;
            for (eng::Object* o : watched) {
                const Pose& p = start[o->name()];
                // Only the first change is kept. Position and scale are both compared, so slides
                // and growths can be timed by the same loop.
                if (!out.count(o->name()) &&
                    (o->position() != p.position || o->localScale() != p.scale))
                    out[o->name()] = t;
            }
        }
        return out;
    }
    // Rounding in the running sum may add a frame, which does no harm where only the state at the
    // end is looked at.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            world.advance(kFrame);
    }

    eng::World world;
};

// A departure at time t means the delay ended within the frame before t.
void expectDelay(const std::map<std::string, float>& dep, const std::string& name, float delay) {
    auto it = dep.find(name);
    // A failed ASSERT returns from here, so the iterator is not read when the element has no
    // entry.
    ASSERT_NE(it, dep.end()) << name << " never moved";
    // A delay of 0.3 accepts times from just under 0.3 up to about 0.32. An element that took its
    // neighbour's turn, at 0.2 or 0.4, falls outside.
    EXPECT_GT(it->second, delay - 1e-4f) << name;
    EXPECT_LE(it->second, delay + 2 * kFrame + 1e-4f) << name;
}

enum class List { Top, Left, Scale, Down, Right };

// Returns a reference into the component itself, so what checkLists() adds goes straight into the
// list the tweener works from.
Handles& listOf(results::entrance::Lists& t, List l) {
    switch (l) {
    case List::Top:
        return t.movefrom_obj;
    case List::Left:
        return t.fromLeft_obj;
    case List::Scale:
        return t.scalefrom_obj;
    case List::Down:
        return t.fromDown_obj;
    case List::Right:
        return t.fromRight_obj;
    }
    // The switch covers the five names, but an enum can hold other values, so the function still
    // needs a return here.
    return t.movefrom_obj;
}

struct ListCase {
    List list;
    // For a Scale case checkLists() compares with Vec3(0) directly and does not read this field.
    Vec3 offset;               // from-value minus own value (position), or the from-scale
    std::vector<float> delays; // of entries 0, 1, 2
    const char* name;
};

// Each case runs twice, once with three elements and once with an empty second entry. In the
// second run the third element must keep its delay, 0.4 in the Top list of Trackstweener, and not
// move up to 0.3: the stagger follows the index in the list, not the number of elements found.
template <class Tweener>
void checkLists(Entrance& f, const std::vector<ListCase>& cases) {
    for (bool emptySecond : {false, true}) {
        for (const ListCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (emptySecond ? ", second entry empty" : ""));
            eng::World& w = f.world;
            eng::Object& p = f.panel(c.name);
            auto& t = p.add<Tweener>();
            std::vector<eng::Object*> els;
            Handles& list = listOf(t, c.list);
            for (int k = 0; k < 3; ++k) {
                // The elements rest at x = 100, 110 and 120, so one that ends up in another's
                // place is noticed.
                eng::Object& e =
                    f.element(p, std::string(c.name) + std::to_string(k), {100.f + 10 * k, 50, 5});
                els.push_back(&e);
                list.emplace_back(emptySecond && k == 1 ? nullptr : &e);
            }
            p.setActive(true);
            for (int k = 0; k < 3; ++k) {
                const Vec3 own{100.f + 10 * k, 50, 5};
                // This element exists under the panel but is not in the list, so nothing may move
                // it.
                if (emptySecond && k == 1) {
                    EXPECT_EQ(els[k]->position(), own);
                    continue;
                }
                if (c.list == List::Scale) {
                    EXPECT_EQ(els[k]->localScale(), Vec3(0));
                    EXPECT_EQ(els[k]->position(), own);
                } else {
                    EXPECT_EQ(els[k]->position(), own + c.offset) << "at its from-value at once";
                }
            }
            // The watch has to outlast the longest delay in the tables, which is 1.0 s, plus the
            // tolerance.
            const auto dep = f.departures(els, 1.2f);
            for (int k = 0; k < 3; ++k) {
                if (emptySecond && k == 1) {
                    EXPECT_FALSE(dep.count(els[k]->name()));
                } else {
                    expectDelay(dep, els[k]->name(), c.delays[std::size_t(k)]);
                }
            }
            // Another 1.5 s, 2.7 s in all, lets the last tween finish before the resting poses are
            // checked.
            f.run(1.5f);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(els[k]->position().x, 100.f + 10 * k, 1e-3f);
                EXPECT_NEAR(els[k]->position().y, 50.f, 1e-3f);
                EXPECT_EQ(els[k]->localScale(), Vec3(1));
            }
            // The step of zero length gives the world a turn after the removal without letting any
            // time pass before the next round.
            w.destroy(p);
            w.advance(0.f);
        }
    }
}

} // namespace

// Entry k starts at the list's first delay plus k steps. The step is 0.1 s except in the right
// list, where it is 0.2 s: its third element starts at 0.3 + 2 * 0.2 = 0.7.
TEST_F(Entrance, TrackstweenerSlidesEachListInWithItsOwnStagger) {
    checkLists<Trackstweener>(*this, {
                                         {List::Top, {0, 800, 0}, {0.2f, 0.3f, 0.4f}, "Top"},
                                         {List::Left, {-1200, 0, 0}, {0.3f, 0.4f, 0.5f}, "Left"},
                                         {List::Scale, {0, 0, 0}, {0.5f, 0.6f, 0.7f}, "Scale"},
                                         {List::Down, {0, -800, 0}, {0.3f, 0.4f, 0.5f}, "Down"},
                                         {List::Right, {1200, 0, 0}, {0.3f, 0.5f, 0.7f}, "Right"},
                                     });
}

TEST_F(Entrance, Trackstweener1SlidesShorterAndLaterWithItsOwnStagger) {
    checkLists<Trackstweener1>(
        *this,
        {
            {List::Top, {0, 500, 0}, {0.2f, 0.3f, 0.4f}, "Top"},
            {List::Left, {-500, 0, 0}, {0.2f, 0.3f, 0.4f}, "Left"}, // an empty top list: from 0.2
            {List::Scale, {0, 0, 0}, {0.8f, 0.9f, 1.0f}, "Scale"},
            {List::Down, {0, -500, 0}, {0.6f, 0.7f, 0.8f}, "Down"},
            {List::Right, {1000, 0, 0}, {0.6f, 0.8f, 1.0f}, "Right"},
        });
}

TEST_F(Entrance, Trackstweener1sLeftListGoesOnFromTheTopListsStagger) {
    struct Case {
        int topEntries;
        bool topHasEmpty; // the last top entry empty: it still counts
        std::vector<float> leftDelays;
    };
    // Entry k of the left list starts at 0.2 + 0.1 * (size of the top list + k). Three top entries
    // give 0.5 and 0.6, one gives 0.3 and 0.4. An empty handle counts towards the size, so the
    // second row expects the same delays as the first.
    const Case cases[] = {
        {3, false, {0.5f, 0.6f}},
        {3, true, {0.5f, 0.6f}},
        {1, false, {0.3f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topEntries);
        eng::Object& p = panel();
        auto& t = p.add<Trackstweener1>();
        for (int k = 0; k < c.topEntries; ++k)
            t.movefrom_obj.emplace_back(c.topHasEmpty && k == c.topEntries - 1
                                            ? nullptr
                                            : &element(p, "Top" + std::to_string(k)));
        eng::Object& l0 = element(p, "Left0");
        eng::Object& l1 = element(p, "Left1");
        t.fromLeft_obj = {&l0, &l1};
        p.setActive(true);
        const auto dep = departures({&l0, &l1}, 1.f);
        expectDelay(dep, "Left0", c.leftDelays[0]);
        expectDelay(dep, "Left1", c.leftDelays[1]);
        world.destroy(p);
        world.advance(0.f);
    }
}

TEST_F(Entrance, RisingElementsAreLoggedWithTheirLocalPositionAndEmptyOnesAreSkipped) {
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "Trackstweener1" : "Trackstweener");
        world.log().clear();
        eng::Object& p = panel();
        eng::Object& a = element(p, "Badge", {3, -4, 0});
        eng::Object& b = element(p, "Other", {1, 2, 0});
        eng::Object& s = element(p, "Grown");
        Handles down = {&a, nullptr, &b};
        if (second) {
            auto& t = p.add<Trackstweener1>();
            t.fromDown_obj = down;
            t.scalefrom_obj = {nullptr, &s};
        } else {
            auto& t = p.add<Trackstweener>();
            t.fromDown_obj = down;
            t.scalefrom_obj = {nullptr, &s};
        }
        p.setActive(true);
        // Three entries give two lines: the empty one writes nothing and does not keep the one
        // after it from being logged. The position in the line is the element's own, -4 for the
        // badge, and not the from-value hundreds of units lower.
        EXPECT_EQ(world.log().count(" :a: "), 2u);
        EXPECT_TRUE(world.log().contains("Badge :a: (3.0, -4.0, 0.0)"));
        EXPECT_TRUE(world.log().contains("Other :a: (1.0, 2.0, 0.0)"));
        EXPECT_EQ(s.localScale(), Vec3(0)) << "an empty entry does not stop the other lists";
        world.destroy(p);
        world.advance(0.f);
    }
}

TEST_F(Entrance, ShowingAPanelAgainReplaysItsEntrance) {
    eng::Object& p = panel();
    eng::Object& e = element(p, "Title", {0, 100, 0});
    p.add<Trackstweener>().movefrom_obj = {&e};
    p.setActive(true);
    // The first entrance runs to its end, so the element is back at its own place before the panel
    // is hidden.
    run(1.5f);
    ASSERT_NEAR(e.position().y, 100.f, 1e-3f);
    p.setActive(false);
    p.setActive(true);
    // The from-value applies within setActive itself, before any frame has run: its own 100 plus
    // the top list's 800.
    EXPECT_EQ(e.position().y, 900.f);
    run(1.5f);
    EXPECT_NEAR(e.position().y, 100.f, 1e-3f);
}

TEST_F(Entrance, UIScaleEffectGrowsItsGroupTogetherOrOneAfterAnother) {
    struct Case {
        bool useDelay;
        std::vector<float> delays;
    };
    // Without the flag the whole group starts after 0.2 s. With it, element k waits 0.2 + 0.1 * k,
    // so the fifth starts at 0.6.
    const Case cases[] = {
        {false, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f}},
        {true, {0.2f, 0.3f, 0.4f, 0.5f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useDelay);
        eng::Object& p = panel();
        auto& fx = p.add<UIScaleEffect>();
        fx.UseDealy = c.useDelay;
        std::vector<eng::Object*> els;
        for (int k = 0; k < 5; ++k) {
            // The elements begin at scale 2, so an end value of 1 cannot simply be the size they
            // had before.
            eng::Object& e = element(p, "E" + std::to_string(k), {0, 0, 0}, Vec3(2.f));
            els.push_back(&e);
            fx.ScaleObjs.emplace_back(&e);
        }
        p.setActive(true);
        for (eng::Object* e : els)
            EXPECT_EQ(e->localScale(), Vec3(0));
        const auto dep = departures(els, 1.f);
        for (int k = 0; k < 5; ++k)
            expectDelay(dep, els[std::size_t(k)]->name(), c.delays[std::size_t(k)]);
        run(1.f);
        for (eng::Object* e : els)
            EXPECT_EQ(e->localScale(), Vec3(1)) << "full size is 1, whatever the scene gave";
        world.destroy(p);
        world.advance(0.f);
    }
}

TEST_F(Entrance, UIScaleEffectWithAllChildsTakesTheChildrenOfTheMomentAndSkipsEmptyEntries) {
    eng::Object& p = panel();
    auto& fx = p.add<UIScaleEffect>();
    fx.AllChilds = true;
    eng::Object& outsider = world.create("Outsider");
    // With AllChilds set, activation rebuilds the list from the panel's children. An entry put in
    // by hand is dropped, and its object keeps its scale.
    fx.ScaleObjs = {&outsider};
    p.setActive(true);
    EXPECT_TRUE(fx.ScaleObjs.empty()) << "no children: nothing to grow";
    EXPECT_EQ(outsider.localScale(), Vec3(1));

    // The children are added while the panel is hidden, and the next activation picks them up in
    // the order they were created.
    p.setActive(false);
    eng::Object& a = element(p, "A");
    eng::Object& b = element(p, "B");
    p.setActive(true);
    ASSERT_EQ(fx.ScaleObjs.size(), 2u);
    EXPECT_EQ(fx.ScaleObjs[0].get(), &a);
    EXPECT_EQ(fx.ScaleObjs[1].get(), &b);
    EXPECT_EQ(a.localScale(), Vec3(0));

    eng::Object& q = panel("Given");
    auto& given = q.add<UIScaleEffect>();
    eng::Object& c = element(q, "C");
    // Without AllChilds the given list is used as it stands, and the empty entry in front must not
    // keep C from growing.
    given.ScaleObjs = {nullptr, &c};
    q.setActive(true);
    EXPECT_EQ(c.localScale(), Vec3(0));
    run(1.f);
    EXPECT_EQ(c.localScale(), Vec3(1));
}

TEST_F(Entrance, UIScaleEffectShownAgainWhileGrowingRestartsFromZero) {
    eng::Object& p = panel();
    auto& fx = p.add<UIScaleEffect>();
    eng::Object& e = element(p, "E");
    fx.ScaleObjs = {&e};
    p.setActive(true);
    // After 0.35 s the 0.2 s delay is over and the growth has been running for about 0.15 s, so
    // the panel is hidden in the middle of it.
    run(0.35f);
    ASSERT_GT(e.localScale().x, 0.f);
    ASSERT_LT(e.localScale().x, 1.1f);
    p.setActive(false);
    p.setActive(true);
    EXPECT_EQ(e.localScale(), Vec3(0));
    // Two tweens on one element would both write its scale, and the older one, already past its
    // delay, would move it before the new 0.2 s are over.
    EXPECT_EQ(world.tweens().count(), 1u) << "the earlier growth was stopped";
    const auto dep = departures({&e}, 0.5f);
    expectDelay(dep, "E", 0.2f);
    run(1.f);
    EXPECT_EQ(e.localScale(), Vec3(1));
}

// This entrance begins in the first world step and not at activation, so the page can be created
// active as long as its fields are set before that step.
TEST_F(Entrance, TheResultPageArrivesOnceWhenItStarts) {
    auto& page = world.create("Page");
    auto& mc = page.add<MissionComletePage>();
    eng::Object& t1 = element(page, "Title1", {0, 200, 0});
    eng::Object& t2 = element(page, "Title2", {0, -100, 0});
    eng::Object& a1 = element(page, "Arrow1", {-300, 0, 0});
    eng::Object& a2 = element(page, "Arrow2", {300, 0, 0});
    mc.Title1 = &t1;
    mc.Title2 = &t2;
    mc.Arrow1 = &a1;
    mc.Arrow2 = &a2;
    world.advance(0.f); // the start step
    // The titles start 400 units further out vertically and the arrows 600 horizontally: 200 + 400
    // = 600, -100 - 400 = -500, and -300 - 600 = -900.
    EXPECT_EQ(t1.position(), Vec3(0, 600, 0));
    EXPECT_EQ(t2.position(), Vec3(0, -500, 0));
    EXPECT_EQ(a1.position(), Vec3(-900, 0, 0));
    EXPECT_EQ(a2.position(), Vec3(900, 0, 0));
    const auto dep = departures({&t1, &t2, &a1, &a2}, 0.5f);
    expectDelay(dep, "Title1", 0.f);
    expectDelay(dep, "Title2", 0.f);
    expectDelay(dep, "Arrow1", 0.2f);
    expectDelay(dep, "Arrow2", 0.2f);
    run(1.5f);
    EXPECT_NEAR(t1.position().y, 200.f, 1e-3f);
    EXPECT_NEAR(a2.position().x, 300.f, 1e-3f);

    // Hiding and showing the page must leave the title at 200. A replay in the manner of the
    // tweeners would put it back at 600 at once.
    page.setActive(false);
    page.setActive(true);
    EXPECT_NEAR(t1.position().y, 200.f, 1e-3f) << "only at start";
}

TEST_F(Entrance, TimeScaleZeroHoldsElementsAtTheirFromValues) {
    // The scale is 0 before the panels are shown, which proves that setting the from-values needs
    // no time to pass: the slide stands at 10 - 1200 = -1190 straight away.
    world.setTimeScale(0.f);
    eng::Object& p = panel();
    eng::Object& slide = element(p, "Slide", {10, 20, 0});
    eng::Object& grow = element(p, "Grow");
    eng::Object& pop = element(p, "Pop");
    auto& t = p.add<Trackstweener>();
    t.fromLeft_obj = {&slide};
    t.scalefrom_obj = {&grow};
    eng::Object& q = panel("Group");
    auto& fx = q.add<UIScaleEffect>();
    // The element was created under the first panel and moves to the group before either is
    // activated.
    pop.setParent(&q);
    fx.ScaleObjs = {&pop};
    p.setActive(true);
    q.setActive(true);
    // These are two seconds of frames but no scaled time, so not even the shortest delay runs out.
    run(2.f);
    EXPECT_EQ(slide.position(), Vec3(-1190, 20, 0));
    EXPECT_EQ(grow.localScale(), Vec3(0));
    EXPECT_EQ(pop.localScale(), Vec3(0));
    // With time running again, the held entrances play from where they waited, and nothing has to
    // be activated a second time.
    world.setTimeScale(1.f);
    run(2.f);
    EXPECT_NEAR(slide.position().x, 10.f, 1e-3f);
    EXPECT_EQ(grow.localScale(), Vec3(1));
    EXPECT_EQ(pop.localScale(), Vec3(1));
}
