// The scenes in a headless world: the registry, the road from "Loading" to "Menu" and its
// exit page, the bindings table, and "DeviceCheck"'s controls.
#include "TapOn.h"
#include "kits/HumanoidPose.h"
#include "scenes/DeviceProbe.h"
#include "scenes/InputBindings.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Sounds.h"

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Ui.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each TEST_F, so every test here gets its own world with the
// scenes, bindings and sounds put in and no scene loaded. A test has to call loadSceneNow before
// it looks for a scene's objects.
struct Scenes : ::testing::Test {
    Scenes() {
        scenes::registerScenes(world);
        scenes::bindInputs(world.input());
        scenes::addSounds(world.audio());
    }
    // One frame is 0.05 s, so twenty calls make a second. The input frame is begun before the
    // world advances. A test that needs a key to go down inside a frame makes the two calls itself
    // and sets the key between them.
    void frame() {
        world.input().beginFrame();
        world.advance(0.05f);
    }
    void tapOn(const std::string& path) { testutil::tapOn(world, path); }
    eng::World world;
};

} // namespace

TEST_F(Scenes, TheRegistryHoldsTheFirstScenesAndTheDeviceCheck) {
    for (const char* s : {"Loading", "Menu", "DeviceCheck", "Gallery"})
        EXPECT_TRUE(world.hasScene(s)) << s;
}

TEST_F(Scenes, TheGalleryPlaysItsShotsFallAndBlastAndEndsWithOneLyingDown) {
    ASSERT_TRUE(world.loadSceneNow("Gallery"));
    // Twenty frames of 0.05 s bring the scene to about 1 s, just before the blast is due.
    for (int i = 0; i < 20; ++i)
        frame();
    auto* effects = world.find("Effects");
    ASSERT_NE(effects, nullptr);
    auto* blast = effects->find("Blast");
    ASSERT_NE(blast, nullptr);
    EXPECT_FALSE(blast->activeSelf()) << "not yet at 1 s";
    // Sixty more frames take the scene to about 4 s, by which time the blast is on and one
    // civilian is down.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_TRUE(blast->activeSelf());
    auto* fallen = world.find("CivilianInACap");
    ASSERT_NE(fallen, nullptr);
    auto* pose = fallen->get<kits::HumanoidPose>();
    ASSERT_NE(pose, nullptr);
    EXPECT_TRUE(pose->fallen());
    EXPECT_FALSE(world.find("Gunman")->get<kits::HumanoidPose>()->dying())
        << "a flinch, not a death";
    // Leaving off the first letter lets one search catch both "Error" and "error".
    EXPECT_EQ(world.log().count("rror"), 0u);
}

TEST_F(Scenes, LoadingLeadsToMenuWhoseExitPageAsksTheDeviceToQuit) {
    // The road `lastshot` takes with no options.
    ASSERT_TRUE(world.loadSceneNow("Loading"));
    // The 400 frames are a ceiling of 20 s; the loop stops as soon as "Menu" is the current scene,
    // and the assertion after it tells arrival from running out of time.
    for (int i = 0; i < 400 && world.sceneName() != "Menu"; ++i)
        frame();
    ASSERT_EQ(world.sceneName(), "Menu");
    // A first run: the story opens after a second, and its next button closes it.
    for (int i = 0; i < 60 && !world.find("StoryNext"); ++i)
        frame();
    tapOn("StoryNext");
    tapOn("ShowExitpage");
    for (int i = 0; i < 12; ++i) // the page grows in
        frame();
    // Opening the page must not ask for the quit by itself. Checking the flag before the tap on
    // "Yes" shows that this tap is what sets it.
    EXPECT_FALSE(world.requests().quitRequested);
    tapOn("ExitPage/Yes");
    EXPECT_TRUE(world.requests().quitRequested);
}

TEST_F(Scenes, EveryNamedInputOfTheInputBridgeIsBound) {
    std::vector<std::string> names = {"Forward",
                                      "Back",
                                      "Left",
                                      "Right",
                                      "Fire",
                                      "Fire Mode",
                                      "Jump",
                                      "Crouch",
                                      "Prone",
                                      "Lean Left",
                                      "Lean Right",
                                      "Use",
                                      "Throw Grenade",
                                      "Toggle Deadzone Aiming",
                                      "Melee Attack",
                                      "Toggle Flashlight",
                                      "Holster Weapon",
                                      "Drop Weapon",
                                      "Bullet Time",
                                      "Help",
                                      "Main Menu",
                                      "Pause",
                                      "Select Next Weapon",
                                      "Select Previous Weapon",
                                      "Select Next Grenade",
                                      "Mouse Scroll Wheel",
                                      "Xbox Dpad X",
                                      "Xbox Dpad Y"};
    // The weapon slots add "Select Weapon 0" to "Select Weapon 9", so 28 names become 38.
    for (int i = 0; i <= 9; ++i)
        names.push_back("Select Weapon " + std::to_string(i));
    for (auto& n : names) {
        // The pointer is dereferenced on the next lines, so a missing name has to end the test
        // here.
        const eng::Binding* b = scenes::findBinding(n);
        ASSERT_NE(b, nullptr) << n;
        // A binding passes with a positive key or an analog source. One that had only negative
        // keys would still count as unbound.
        EXPECT_FALSE(b->positive.empty() && b->analog.empty()) << n << " is bound to nothing";
    }
    // A raw key drives one button only, so one press never means two things.
    std::map<std::string, std::string> owner;
    // This walks the whole table, not just the names above, and looks at positive and negative
    // keys. Analog sources are left out, so two bindings may share one.
    for (const auto& [name, b] : scenes::inputBindings())
        for (const auto* list : {&b.positive, &b.negative})
            for (const auto& k : *list) {
                // emplace leaves an existing entry alone and returns false for it, so the message
                // can name the first owner beside the second. A key listed twice within one
                // binding fails as well.
                auto [it, fresh] = owner.emplace(k, name);
                EXPECT_TRUE(fresh) << k << " drives both " << it->second << " and " << name;
            }
}

TEST_F(Scenes, TheDpadAndTheWheelReadAsAxes) {
    // Each value is read straight after it is set, with no new frame in between. Left gives the
    // negative end of X and up the positive end of Y, and left stays held while up is read.
    world.input().setKey("pad dpad left", true);
    EXPECT_FLOAT_EQ(world.input().getAxis("Xbox Dpad X"), -1);
    world.input().setKey("pad dpad up", true);
    EXPECT_FLOAT_EQ(world.input().getAxis("Xbox Dpad Y"), 1);
    world.input().addRawDelta("mouse wheel", 1);
    EXPECT_FLOAT_EQ(world.input().getAxis("Mouse Scroll Wheel"), 1);
}

TEST_F(Scenes, DeviceCheckCountsClicksAndTheFireInputPressesTheFireButton) {
    ASSERT_TRUE(world.loadSceneNow("DeviceCheck"));
    frame();
    auto* probe = world.findFirst<scenes::DeviceProbe>();
    ASSERT_NE(probe, nullptr);
    // Reload's centre lies under Fire, which is drawn over it; tap its free corner.
    world.ui().pointerDown(1, {200, 130});
    // Releasing the same pointer at the same point completes the click, and Reload's counter alone
    // goes up.
    world.ui().pointerUp(1, {200, 130});
    EXPECT_EQ(probe->reloads(), 1);
    EXPECT_EQ(probe->fires(), 0);
    EXPECT_EQ(world.find("Canvas/Counts/ReloadCount")->get<eng::Label>()->text(), "Reload: 1");

    // The key goes down after beginFrame and before advance, so the press belongs to the frame
    // being run. The helper frame() leaves no gap for it.
    world.input().beginFrame();
    world.input().setKey("left ctrl", true);
    world.advance(0.05f);
    EXPECT_EQ(probe->fires(), 1);
    frame(); // still held: no second press
    EXPECT_EQ(probe->fires(), 1);
    EXPECT_EQ(world.find("Canvas/Counts/FireCount")->get<eng::Label>()->text(), "Fire: 1");

    // A hidden button takes no key either.
    world.input().setKey("left ctrl", false);
    // The key was let go just above and goes down again in a new frame, so this is a fresh press.
    // Were it merely held, the count would stay at 1 whether or not the button was hidden.
    world.find("Canvas/Fire")->setActive(false);
    world.input().beginFrame();
    world.input().setKey("left ctrl", true);
    world.advance(0.05f);
    EXPECT_EQ(probe->fires(), 1);
}
