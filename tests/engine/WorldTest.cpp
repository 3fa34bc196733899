// Frame order, lifecycle, activation, handles and error containment of the world.
#include "Recorder.h"

#include "engine/Camera.h"
#include "engine/InstanceSlot.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

using namespace eng;
using enginetest::only;
using enginetest::Recorder;
using enginetest::Trace;

namespace {

// Position of the first matching entry, or -1 when there is none. Later repeats are ignored, so
// for a step that runs every frame this gives its first run.
int indexOf(const Trace& t, const std::string& s) {
    auto it = std::find(t.begin(), t.end(), s);
    return it == t.end() ? -1 : int(it - t.begin());
}

// Registers the scene without building it; the objects O0, O1 and so on appear when it is loaded.
// The trace is captured by reference and has to live as long as the scene may be loaded, while n
// is copied.
void sceneOfRecorders(World& w, Trace& trace, int n) {
    w.registerScene("S", [&trace, n](SceneBuild& b) {
        for (int i = 0; i < n; ++i) {
            auto& o = b.world().create("O" + std::to_string(i));
            o.add<Recorder>(trace, "R" + std::to_string(i));
        }
    });
}

} // namespace

TEST(World, EveryWakeOfALoadedSceneRunsBeforeAnyStart) {
    Trace trace;
    World w;
    sceneOfRecorders(w, trace, 3);
    ASSERT_TRUE(w.loadSceneNow("S"));
    EXPECT_EQ(only(trace, "start").size(), 0u) << "start must wait for the first frame";
    w.advance(0.016f);
    // The starting values lie outside the range that matters, so the first real position replaces
    // them: 0 is the lowest index and 1 << 30 is far past the end of the trace.
    int lastAwake = 0, firstStart = 1 << 30;
    for (int i = 0; i < 3; ++i) {
        lastAwake = std::max(lastAwake, indexOf(trace, "R" + std::to_string(i) + ".awake"));
        firstStart = std::min(firstStart, indexOf(trace, "R" + std::to_string(i) + ".start"));
    }
    // Comparing the last awake with the first start covers every pair of recorders in one check.
    EXPECT_LT(lastAwake, firstStart);
    // Start before update for each, in the same frame.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(indexOf(trace, "R" + std::to_string(i) + ".start"),
                  indexOf(trace, "R" + std::to_string(i) + ".update"));
}

TEST(World, AwakeSeesObjectsCreatedLaterInTheSameScene) {
    Trace trace;
    World w;
    bool sawLater = false;
    w.registerScene("S", [&](SceneBuild& b) {
        auto& a = b.world().create("A");
        auto& r = a.add<Recorder>(trace, "A");
        // Set after add, which works because behaviours in a scene under construction do not wake
        // until its build function has finished. B, created one line further down, exists by then.
        r.onAwake = [&](Recorder& self) { sawLater = self.world().find("B") != nullptr; };
        b.world().create("B");
    });
    w.loadSceneNow("S");
    EXPECT_TRUE(sawLater);
}

TEST(World, FrameOrderPhysicsStartUpdateThenDelayedCalls) {
    Trace trace;
    World w;
    auto& o = w.create("O");
    auto& r = o.add<Recorder>(trace, "R");
    // A delay of zero does not run the call on the spot. It waits for the delayed calls of the
    // coming frame, after the updates.
    r.invoke("Ping", 0.f);
    w.advance(0.02f);
    // No physics step before the start step: the first frame starts, then updates.
    EXPECT_EQ(trace, (Trace{"R.awake", "R.enable", "R.start", "R.update", "R.Ping"}));
    trace.clear();
    r.invoke("Ping", 0.f);
    // The recorder has started by now, so the same 0.02 seconds gives one physics step ahead of
    // the update.
    w.advance(0.02f);
    EXPECT_EQ(trace, (Trace{"R.fixed", "R.update", "R.Ping"}));
}

TEST(World, BehaviourAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    Trace trace;
    World w;
    auto& o = w.create("O");
    auto& r = o.add<Recorder>(trace, "Spawner");
    // Lets the spawner act once. Without it every update would add another "New" and muddle the
    // trace.
    bool spawned = false;
    r.onUpdate = [&](Recorder& self) {
        if (spawned) return;
        spawned = true;
        self.world().create("New").add<Recorder>(trace, "New");
    };
    w.advance(0.016f);
    EXPECT_EQ(indexOf(trace, "New.update"), -1) << "no update in the frame it was added";
    EXPECT_NE(indexOf(trace, "New.awake"), -1) << "runtime additions wake at once";
    // The second frame gives New its start and its first update, in that order.
    w.advance(0.016f);
    EXPECT_LT(indexOf(trace, "New.start"), indexOf(trace, "New.update"));
}

TEST(World, ActivationWakesOnceAndNotifiesEnableDisable) {
    Trace trace;
    World w;
    auto& parent = w.create("P");
    auto& child = w.create("C", &parent);
    // Switched off before the recorder is added, so the child is inactive through its parent from
    // the beginning.
    parent.setActive(false);
    child.add<Recorder>(trace, "C");
    EXPECT_TRUE(trace.empty()) << "an inactive object's behaviour does not wake";
    w.advance(0.016f);
    EXPECT_TRUE(trace.empty());
    parent.setActive(true);
    // Waking and enabling happen inside setActive itself. Start is missing because it belongs to a
    // frame and none has run since.
    EXPECT_EQ(trace, (Trace{"C.awake", "C.enable"}));
    EXPECT_TRUE(child.activeInHierarchy());
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched. It is the parent that makes it inactive in the hierarchy.
    EXPECT_TRUE(child.activeSelf());
    parent.setActive(true);
    w.advance(0.016f);
    // One awake for two activations, while enable and disable come with every switch. Start was
    // still owed after the first, short activation and is paid in the next frame.
    EXPECT_EQ(trace,
              (Trace{"C.awake", "C.enable", "C.disable", "C.enable", "C.start", "C.update"}));
}

TEST(World, DestructionIsDeferredToTheEndOfTheFrame) {
    Trace trace;
    World w;
    auto& a = w.create("A");
    auto& b = w.create("B");
    auto& child = w.create("Child", &b);
    // Handles rather than references, because they can be asked after the frame whether their
    // objects still exist.
    Handle<Object> hb(&b), hchild(&child);
    auto& ra = a.add<Recorder>(trace, "A");
    b.add<Recorder>(trace, "B");
    bool sawB = false;
    ra.onUpdate = [&](Recorder&) {
        // The handle is empty from the second frame on, so the destroy is asked for once and sawB
        // keeps its value.
        if (hb) {
            hb->destroy();
            sawB = hb.get() != nullptr; // still there until the frame ends
        }
    };
    w.advance(0.016f);
    EXPECT_TRUE(sawB);
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hchild) << "children go with their parent";
    EXPECT_NE(indexOf(trace, "B.destroy"), -1);
    // A behaviour being destroyed is disabled first, so what it undoes in disable runs while it is
    // still whole.
    EXPECT_LT(indexOf(trace, "B.disable"), indexOf(trace, "B.destroy"));
    trace.clear();
    w.advance(0.016f);
    // The trace was cleared, so this frame shows who is left.
    EXPECT_EQ(only(trace, "update"), (Trace{"A.update"}));
    EXPECT_TRUE(
        std::none_of(trace.begin(), trace.end(), [](auto& s) { return s.rfind("B.", 0) == 0; }));
}

TEST(World, StepErrorsAreContainedAndNamed) {
    // Using an empty handle throws instead of crashing, which makes this update fail in every
    // frame.
    struct Thrower : Behaviour {
        Handle<Object> target;
        void update() override { target->setActive(false); } // empty handle
    };
    // Fails in start, a step that is not repeated after the error.
    struct Boom : Behaviour {
        void start() override { throw std::runtime_error("boom"); }
    };
    Trace trace;
    World w;
    auto& o = w.create("Gunner");
    o.add<Thrower>();
    w.create("Bomb").add<Boom>();
    w.create("Other").add<Recorder>(trace, "Other");
    w.advance(0.016f);
    w.advance(0.016f);
    // Two frames give two lines for the failing update, but one for the failing start. Each line
    // names the object, the type and the step.
    EXPECT_EQ(w.log().count("Error: Gunner Thrower.update"), 2u);
    EXPECT_EQ(w.log().count("Error: Bomb Boom.start: boom"), 1u);
    EXPECT_EQ(only(trace, "update").size(), 2u) << "the frame goes on for everyone else";
}

TEST(World, HandlesReadEmptyAfterDestroyAndNeverDangle) {
    World w;
    Handle<Object> h;
    Handle<Recorder> hr;
    Trace trace;
    {
        // The scope ends the plain references, so the two handles are the way left to reach the
        // object and its component.
        auto& o = w.create("O");
        hr = &o.add<Recorder>(trace, "R");
        h = &o;
    }
    EXPECT_TRUE(h && hr);
    h->destroy();
    // Destruction is carried out at the end of this frame, and the handle to the component empties
    // along with the one to its object.
    w.advance(0.016f);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hr);
    // Going through an empty handle throws a named error, so a late use is caught and not read
    // from freed memory.
    EXPECT_THROW(hr->Ping(), EmptyHandleError);
    // A copy made after the object is gone is just as empty as the handle it came from.
    Handle<Object> copy = h;
    EXPECT_TRUE(copy == nullptr);
}

TEST(World, DestroyingAComponentAloneKeepsItsObject) {
    Trace trace;
    World w;
    auto& o = w.create("O");
    auto& r = o.add<Recorder>(trace, "R");
    Handle<Recorder> hr(&r);
    w.advance(0.016f);
    r.destroy();
    // Like an object, a component stays until the frame ends, so the handle is checked after this.
    w.advance(0.016f);
    EXPECT_FALSE(hr);
    // Still asked of the same object, which has lost the one component and nothing else.
    EXPECT_EQ(o.get<Recorder>(), nullptr);
    EXPECT_NE(indexOf(trace, "R.destroy"), -1);
}

TEST(World, FindByNamePathAndTagSeesActiveObjectsOnly) {
    World w;
    auto& canvas = w.create("Canvas");
    auto& pause = w.create("PausePanel", &canvas);
    auto& resume = w.create("Resume", &pause);
    // Shares its name with the button in the panel but sits at the root, so the path has to tell
    // them apart.
    auto& other = w.create("Resume");
    other.setTag("ActiveBtn");
    resume.setTag("ActiveBtn");
    // A path may begin at any depth: PausePanel is not a root, yet it is found as the first part.
    EXPECT_EQ(w.find("PausePanel/Resume"), &resume);
    EXPECT_EQ(w.find("Canvas/PausePanel/Resume"), &resume);
    EXPECT_EQ(w.find("/Resume"), &other) << "a leading slash anchors at a root";
    EXPECT_EQ(canvas.find("PausePanel/Resume"), &resume);
    EXPECT_EQ(w.findAllWithTag("ActiveBtn").size(), 2u);
    // Turning off the panel hides Resume too, although Resume's own flag stays on.
    pause.setActive(false);
    EXPECT_EQ(w.find("PausePanel/Resume"), nullptr);
    EXPECT_EQ(canvas.find("PausePanel/Resume"), &resume)
        << "object-relative find sees inactive children";
    EXPECT_EQ(w.findAllWithTag("ActiveBtn"), (std::vector<Object*>{&other}));
}

TEST(World, TagsAndCamerasStayCurrentAsObjectsAreTaggedSwitchedDestroyedAndLoaded) {
    World w;
    w.registerScene("Next", [](SceneBuild& b) {
        // Built in a slice, so the camera and its tag come into being during the background load
        // and not when the scene opens.
        b.slice([&b] {
            auto& cam = b.world().create("Eye");
            cam.setTag("MainCamera");
            cam.add<Camera>();
        });
    });
    // Created first of all but listed last below, because objects kept across scenes come after
    // those of the open scene.
    auto& survivor = w.create("Survivor");
    w.keepAcrossScenes(survivor);
    survivor.setTag("MainCamera");
    auto& first = w.create("First");
    auto& nested = w.create("Nested", &first);
    nested.setTag("MainCamera");
    auto& later = w.create("Later");
    later.setTag("MainCamera");
    auto& cam = first.add<Camera>();
    EXPECT_EQ(w.findAllWithTag("MainCamera"), (std::vector<Object*>{&nested, &later, &survivor}))
        << "scene order: the open scene depth first, then the survivors";
    EXPECT_EQ(w.findWithTag("MainCamera"), &nested);

    nested.setTag("Untagged");
    EXPECT_EQ(w.findWithTag("MainCamera"), &later);
    // Tagged again after the survivor was, yet it comes back ahead of it in the lists below. The
    // order follows the scene and not the time of tagging.
    nested.setTag("MainCamera");
    first.setActive(false);
    EXPECT_EQ(w.findWithTag("MainCamera"), &later) << "switched off with its parent";
    first.setActive(true);
    // Moves the object from one tag to another: it is found under Player and no longer under
    // MainCamera.
    later.setTag("Player");
    EXPECT_EQ(w.findWithTag("Player"), &later);
    EXPECT_EQ(w.findAllWithTag("MainCamera"), (std::vector<Object*>{&nested, &survivor}));

    EXPECT_EQ(w.cameras(), (std::vector<Camera*>{&cam}));
    // Destroying First takes Nested and the camera with it. The tag lookup skips them before the
    // frame has ended.
    first.destroy();
    EXPECT_EQ(w.findWithTag("MainCamera"), &survivor) << "marked objects are gone at once";
    w.advance(0.016f);
    EXPECT_TRUE(w.cameras().empty());
    EXPECT_EQ(w.findAllWithTag("MainCamera"), (std::vector<Object*>{&survivor}));

    // A scene built in the background is not looked into until it opens.
    w.loadSceneAsync("Next");
    // Two frames let the background build get under way. The assert below makes sure that it has
    // not already opened.
    w.advance(0.016f);
    w.advance(0.016f);
    ASSERT_TRUE(w.loadingInBackground());
    EXPECT_EQ(w.findAllWithTag("MainCamera"), (std::vector<Object*>{&survivor}));
    EXPECT_TRUE(w.cameras().empty());
    // The count bounds the wait, and the assert on the scene name reports a load that did not
    // finish.
    for (int i = 0; i < 5 && w.loadingInBackground(); ++i)
        w.advance(0.016f);
    ASSERT_EQ(w.sceneName(), "Next");
    Object* eye = w.find("Eye");
    ASSERT_NE(eye, nullptr);
    // The new scene's object comes first and the survivor after it, the same order as before the
    // change.
    EXPECT_EQ(w.findAllWithTag("MainCamera"), (std::vector<Object*>{eye, &survivor}));
    EXPECT_EQ(w.cameras(), (std::vector<Camera*>{eye->get<Camera>()}));
    EXPECT_EQ(w.findWithTag("Player"), nullptr) << "the old scene's objects left with it";
}

TEST(World, MessagesReachEveryBehaviourThatHasTheOperation) {
    Trace trace;
    World w;
    auto& o = w.create("Level");
    o.add<Recorder>(trace, "A");
    o.add<Recorder>(trace, "B");
    // Made a std::string explicitly, so that the message does not carry a bare character pointer.
    // Both recorders on the object have the operation and both receive it.
    o.sendMessage("Say", std::string("hi"));
    o.sendMessage("NobodyHasThis");
    EXPECT_EQ(only(trace, "hi"), (Trace{"A.Say:hi", "B.Say:hi"}));
    EXPECT_TRUE(w.log().lines().empty()) << "an unreceived message is quiet";
}

TEST(World, WorldTransformsComposeThroughParents) {
    World w;
    auto& p = w.create("P");
    auto& c = w.create("C", &p);
    p.setPosition({10, 0, 0});
    p.setEulerAngles({0, 90, 0});
    p.setLocalScale({2, 2, 2});
    c.setLocalPosition({0, 0, 1});
    // The yaw of 90 turns the child's local +z to world +x and the scale doubles its length of 1,
    // so x is 10 + 2 * 1 = 12 and z is 0.
    Vec3 wp = c.position();
    EXPECT_NEAR(wp.x, 12, 1e-4);
    EXPECT_NEAR(wp.z, 0, 1e-4);
    // Yaw 90 turns forward (+z) to the right (+x).
    EXPECT_NEAR(p.forward().x, 1, 1e-5);
    // The second argument keeps the world placement. Without the parent, the position of 12 and
    // the scale of 2 must now come from the child's own values.
    c.setParent(nullptr, true);
    EXPECT_NEAR(c.position().x, 12, 1e-4);
    EXPECT_NEAR(c.lossyScale().x, 2, 1e-4);
    // Round trip through a quaternion. Comparing angles works because these come back in the same
    // form, with yaw 200 not returned as -160.
    Vec3 e = eulerFromQuat(quatFromEuler({30, 200, 10}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

namespace {

// Small types for the lookup test. Box can be found as a Shape but not the other way round, and
// Plain is there to be passed over.
struct Shape : Component {};
struct Box : Shape {};
struct Plain : Component {};
// Not a Component, so it can be found on an object only through a component that also derives from
// it.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
// The listener part sits after the Component part, so a lookup must move the pointer.
struct Speaker : Component, Listener {};

} // namespace

TEST(World, ComponentLookupFindsBasesAndSecondBasesAndSkipsTheDoomed) {
    World w;
    auto& a = w.create("A");
    auto& plain = a.add<Plain>();
    auto& box = a.add<Box>();
    auto& speaker = a.add<Speaker>();
    auto& b = w.create("B");
    b.add<Plain>();
    auto& shape = b.add<Shape>();
    // Twice: the first answer for each concrete type is worked out, the second remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a.get<Shape>(), &box);
        EXPECT_EQ(a.get<Box>(), &box);
        EXPECT_EQ(a.get<Plain>(), &plain);
        // The cast moves the pointer to the Listener part. A lookup that returned the component's
        // own address would fail here.
        EXPECT_EQ(a.get<Listener>(), static_cast<Listener*>(&speaker));
        EXPECT_EQ(a.get<Speaker>(), &speaker);
        // Every component matches, so the answer is the one added first.
        EXPECT_EQ(a.get<Component>(), &plain);
        EXPECT_EQ(a.getAll<Component>().size(), 3u);
        EXPECT_EQ(b.get<Shape>(), &shape);
        EXPECT_EQ(b.get<Box>(), nullptr) << "a Shape is not a Box";
        EXPECT_EQ(b.get<Listener>(), nullptr);
        EXPECT_EQ(b.getAll<Shape>(), (std::vector<Shape*>{&shape}));
    }
    // Written through the found pointer and read from the speaker itself, which agrees only if the
    // address was right.
    a.get<Listener>()->heard = 3;
    EXPECT_EQ(speaker.heard, 3);
    // No frame runs after this. The mark alone must hide the component, even though the lookup for
    // its type has been remembered.
    box.destroy();
    EXPECT_EQ(a.get<Shape>(), nullptr) << "marked for destruction";
    EXPECT_EQ(a.getAll<Component>().size(), 2u);
}

TEST(World, EulerAnglesTurnAboutYThenXThenZ) {
    const Vec3 cases[] = {{0, 0, 0},     {30, 0, 0},    {0, -45, 0},   {0, 0, 90},
                          {30, 200, 10}, {-80, -10, 0}, {-30, -20, 8}, {179, 359, -721}};
    for (Vec3 d : cases) {
        SCOPED_TRACE(::testing::Message() << d.x << " " << d.y << " " << d.z);
        // In a quaternion product the rightmost factor turns a vector first, so a vector is rolled
        // about z, then pitched about x, then turned about y.
        const Quat want = glm::angleAxis(glm::radians(d.y), Vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(d.x), Vec3(1, 0, 0)) *
                          glm::angleAxis(glm::radians(d.z), Vec3(0, 0, 1));
        const Quat got = quatFromEuler(d);
        // Compared number by number, so the sign counts too, although q and -q are the same
        // rotation. Wrapping a yaw of 359 to -1 before the conversion would flip the sign and fail
        // here.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-6f);
    }
}

TEST(World, LookAtFacesTheTarget) {
    World w;
    auto& o = w.create("O");
    o.setPosition({1, 1, 1});
    // The target is 4 further along z at the same x and y, so forward must become +z. The second
    // target lies along +x.
    o.lookAt({1, 1, 5});
    EXPECT_NEAR(o.forward().z, 1, 1e-5);
    o.lookAt({4, 1, 1});
    EXPECT_NEAR(o.forward().x, 1, 1e-5);
}

namespace {
// Puts itself into the static slot on waking, as a game's single manager would. The slot belongs
// to the type and not to the world, so it outlasts the world in this test.
struct Controller : Behaviour {
    static InstanceSlot<Controller> instance;
    int EnemiesKilled = 0;
    void awake() override { instance.take(*this); }
};
InstanceSlot<Controller> Controller::instance;
} // namespace

TEST(World, InstanceSlotRecordOutlivesItsSceneUntilTheNextTakesIt) {
    World w;
    w.registerScene("Mission",
                    [](SceneBuild& b) { b.world().create("GameManager").add<Controller>(); });
    w.registerScene("Result", [](SceneBuild& b) { b.world().create("Page"); });
    w.loadSceneNow("Mission");
    ASSERT_TRUE(Controller::instance.live());
    Controller* first = Controller::instance.get();
    first->EnemiesKilled = 4;
    // Only asks for the change, which takes place in the frame that follows. The loadSceneNow
    // calls need no frame.
    w.loadScene("Result");
    w.advance(0.016f);
    EXPECT_FALSE(Controller::instance.live());
    // The slot is no longer live but its record can still be read, so the result page can show
    // what the mission counted.
    ASSERT_NE(Controller::instance.record(), nullptr);
    EXPECT_EQ(Controller::instance.record()->EnemiesKilled, 4);
    w.loadSceneNow("Mission");
    EXPECT_TRUE(Controller::instance.live());
    // The second mission's controller took the slot when it woke, so the count of 4 has given way
    // to a new object's 0.
    EXPECT_EQ(Controller::instance.record()->EnemiesKilled, 0);
    // The slot is static, so without this it would carry its record into later tests.
    Controller::instance.clear();
}

TEST(World, UpdateOrderRunsLowerOrdersFirstWhateverTheCreationOrder) {
    // The three orders are 100, the default and -5, while the objects are created in the opposite
    // sequence. Creation order alone would give the wrong trace.
    struct Late : Recorder {
        Late(Trace& t) : Recorder(t, "Late") { setUpdateOrder(100); }
    };
    struct Early : Recorder {
        Early(Trace& t) : Recorder(t, "Early") { setUpdateOrder(-5); }
    };
    Trace trace;
    World w;
    w.create("A").add<Late>(trace);
    w.create("B").add<Recorder>(trace, "Plain");
    w.create("C").add<Early>(trace);
    // A frame of no length gets waking and starting out of the way, so the trace cleared next
    // holds nothing but the steps of a running frame.
    w.advance(0.f);
    trace.clear();
    w.advance(0.02f);
    // The order holds within each pass: physics goes through all three before the first update
    // begins.
    EXPECT_EQ(trace, (Trace{"Early.fixed", "Plain.fixed", "Late.fixed", "Early.update",
                            "Plain.update", "Late.update"}));
}

TEST(World, BehavioursThatBeginRunningDuringAPassJoinSafelyInAnyOrder) {
    struct Early : Recorder {
        Early(Trace& t) : Recorder(t, "Early") { setUpdateOrder(-5); }
    };
    Trace trace;
    World w;
    auto& host = w.create("Host");
    auto& sleeper = w.create("Sleeper");
    // Switched off before the behaviour is added, so it has not woken when the first update pass
    // begins.
    sleeper.setActive(false);
    sleeper.add<Early>(trace);
    // Wakes the sleeper from inside the update pass. Its order of -5 belongs ahead of the
    // behaviour now running, so the newcomer has to join at a place the pass has already gone by.
    w.create("Late").add<Recorder>(trace, "Plain").onUpdate = [&](Recorder&) {
        sleeper.setActive(true);
    };
    host.add<Recorder>(trace, "Host");
    for (int i = 0; i < 3; ++i)
        w.advance(0.02f);
    // Woken mid-pass, started next frame, then first in every pass.
    auto updates = only(trace, "update");
    // Guards the index below, which counts back from the end.
    ASSERT_GE(updates.size(), 6u);
    // Three behaviours update in the last frame, so the third entry from the end is the first of
    // that pass.
    EXPECT_EQ(updates[updates.size() - 3], "Early.update");
}

// A behaviour switched off after its wake step, by itself or by another wake step of the same
// scene, does not start (nor take per-frame steps) until it is switched on again.
TEST(WorldLifecycle, ABehaviourSwitchedOffAfterItsWakeStepDoesNotStart) {
    Trace trace;
    World w;
    w.registerScene("S", [&trace](SceneBuild& b) {
        auto& self = b.world().create("Self").add<Recorder>(trace, "Self");
        // The first way of switching off: by the behaviour's own wake step.
        self.onAwake = [](Recorder& r) { r.setEnabled(false); };
        auto& later = b.world().create("Later").add<Recorder>(trace, "Later");
        auto& off = b.world().create("Off").add<Recorder>(trace, "Off");
        // The second way: Later was created before Off and has already woken when this runs, so it
        // is switched off between its awake and its start.
        off.onAwake = [&later](Recorder&) { later.setEnabled(false); };
    });
    ASSERT_TRUE(w.loadSceneNow("S"));
    w.advanceFor(0.2f);
    EXPECT_EQ(only(trace, "awake"), (Trace{"Self.awake", "Later.awake", "Off.awake"}));
    EXPECT_EQ(only(trace, "start"), (Trace{"Off.start"}));
    EXPECT_EQ(indexOf(trace, "Self.update"), -1);
    EXPECT_EQ(indexOf(trace, "Later.update"), -1);

    trace.clear();
    // Self is left disabled, so the trace below also shows that turning on one behaviour does not
    // start the other.
    w.find("Later")->get<Recorder>()->setEnabled(true);
    w.advance(0.05f);
    EXPECT_EQ(only(trace, "start"), (Trace{"Later.start"}));
}
