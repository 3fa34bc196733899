// The audio manager: one per run across scene changes, effects by number with one playing at
// a time, music muting, bad sound numbers, and the button sound at the press.
#include "results/AudioManager.h"
#include "results/ButtonSound.h"

#include "engine/UiBuild.h"
#include "scenes/ScreenParts.h"
#include "scenes/Sounds.h"

#include "engine/Audio.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Ui.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the audio manager in a world with three small scenes, two that build a manager and one that
// does not. A test loads a scene, advances it a little, calls the manager or presses a button, and
// then reads the outcome from the sources, the audio events and the log. The manager's instance is
// static and would outlast a test's world, so the fixture clears it before and after. The derived
// fixture adds a button and a pointer press on top of the same setup.
struct Audio : ::testing::Test {
    Audio() {
        AudioManager::instance.clear();
        // The clip list is built once, by the first fixture, and shared by later ones; each new
        // world still needs the clips added.
        static const std::vector<eng::ClipRef> clips = scenes::soundClips();
        for (const auto& c : clips)
            world.audio().addClip(c);
        world.registerScene("First",
                            [](eng::SceneBuild& b) { scenes::parts::audioManager(b.world()); });
        world.registerScene("Second",
                            [](eng::SceneBuild& b) { scenes::parts::audioManager(b.world()); });
        world.registerScene("Silent", [](eng::SceneBuild& b) { b.world().create("Nothing"); });
    }
    // A destructor's body runs before the members are destroyed, so the instance is cleared while
    // the world still exists.
    ~Audio() override { AudioManager::instance.clear(); }

    // Call this only after a scene with a manager has been loaded. The check is an EXPECT because
    // ASSERT works only in functions that return void.
    AudioManager& manager() {
        EXPECT_TRUE(AudioManager::instance.live());
        return *AudioManager::instance.get();
    }
    // The order of the sources matters: index 2 plays the effects and index 1 the music. A list
    // that is too short makes at() throw.
    eng::AudioSource& effects() { return *manager().Sources.at(2).get(); }
    eng::AudioSource& music() { return *manager().Sources.at(1).get(); }

    eng::World world;
};

TEST_F(Audio, TheFirstManagerSurvivesSceneChangesAndALaterOneDestroysItself) {
    ASSERT_TRUE(world.loadSceneNow("First"));
    world.advance(0.1f);
    AudioManager* first = AudioManager::instance.get();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Sources.size(), 3u);
    EXPECT_TRUE(first->Sources[1]->isPlaying()) << "the music starts with the manager";

    // "Second" builds a manager of its own, which has to give way to the first, while "Silent"
    // builds none, so there the first must last by itself. Comparing the pointer proves it is the
    // same object and not a replacement.
    for (const char* scene : {"Second", "Silent", "Second"}) {
        ASSERT_TRUE(world.loadSceneNow(scene));
        world.advance(0.1f);
        EXPECT_EQ(AudioManager::instance.get(), first) << scene;
        EXPECT_EQ(world.findAll<AudioManager>(true).size(), 1u) << scene;
        EXPECT_TRUE(first->Sources[1]->isPlaying()) << scene;
    }
}

TEST_F(Audio, ANewEffectCutsOffTheOneStillPlayingAndLeavesTheMusicAlone) {
    ASSERT_TRUE(world.loadSceneNow("First"));
    world.advance(0.1f);
    // Drops the events from loading the scene, so the four counted below come from the two
    // PlaySound calls alone.
    world.audio().takeEvents();
    manager().PlaySound(2);
    EXPECT_EQ(effects().clip->name, scenes::sound::panelOpen);
    EXPECT_TRUE(effects().isPlaying());
    manager().PlaySound(3);
    EXPECT_EQ(effects().clip->name, scenes::sound::panelClose);

    auto events = world.audio().takeEvents();
    ASSERT_EQ(events.size(), 4u);
    using K = eng::AudioEvent::Kind;
    // The first Stop comes although no effect was playing yet: PlaySound stops its source each
    // time before it starts the new clip.
    EXPECT_EQ(events[0].kind, K::Stop);
    EXPECT_EQ(events[1].kind, K::Play);
    EXPECT_EQ(events[2].kind, K::Stop);
    EXPECT_EQ(events[3].kind, K::Play);
    for (auto& e : events)
        EXPECT_EQ(e.source, &effects());
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(Audio, TheSoundNumbersPlayTheirClips) {
    ASSERT_TRUE(world.loadSceneNow("First"));
    world.advance(0.1f);
    const std::pair<int, std::string_view> numbers[] = {
        {2, scenes::sound::panelOpen},
        {3, scenes::sound::panelClose},
        {4, scenes::sound::levelComplete},
        {5, scenes::sound::levelFailed},
    };
    for (auto [n, clip] : numbers) {
        manager().PlaySound(n);
        EXPECT_EQ(effects().clip->name, clip) << n;
    }
}

TEST_F(Audio, ASoundNumberOutsideTheListLogsOneLineAndPlaysNothing) {
    ASSERT_TRUE(world.loadSceneNow("First"));
    world.advance(0.1f);
    // A good sound goes first so that the effects source has a known clip to compare with after
    // each bad number.
    manager().PlaySound(4);
    // 5 is the highest number that plays a clip in the test above, so 6 tests the edge just past
    // it.
    for (int bad : {-1, 6, 1000}) {
        world.log().clear();
        world.audio().takeEvents();
        manager().PlaySound(bad);
        EXPECT_EQ(world.log().lines().size(), 1u) << bad;
        EXPECT_TRUE(world.log().contains(std::to_string(bad))) << bad;
        EXPECT_TRUE(world.audio().takeEvents().empty()) << bad;
        EXPECT_EQ(effects().clip->name, scenes::sound::levelComplete)
            << "the last good sound is untouched";
    }
}

TEST_F(Audio, StopMusicMutesWithoutStoppingAndTheMuteCarriesAcrossScenes) {
    ASSERT_TRUE(world.loadSceneNow("First"));
    world.advance(0.1f);
    manager().StopMusic(true);
    EXPECT_TRUE(music().mute());
    EXPECT_TRUE(music().isPlaying());
    ASSERT_TRUE(world.loadSceneNow("Silent"));
    world.advance(0.1f);
    EXPECT_TRUE(music().mute());
    // The mission controller reaches it by name.
    ASSERT_NE(world.find("AudioManager"), nullptr);
    // The object can be found in "Silent", which builds no manager, because it came along from
    // "First".
    world.find("AudioManager")->sendMessage("StopMusic", false);
    EXPECT_FALSE(music().mute());
}

struct ButtonSoundPress : Audio {
    // A button with a button sound under a canvas in the open scene.
    eng::Object& button(int sound) {
        auto& canvas = eng::ui::canvas(world, "Canvas");
        auto& o =
            eng::ui::element(world, canvas, "Press", eng::Anchors::center(), {0, 0}, {200, 100});
        o.add<eng::Image>();
        o.add<ButtonSound>().sound = sound;
        world.advance(0.1f);
        return o;
    }
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    void press(eng::Object& o) {
        auto c = world.ui().screenCenterOf(o);
        ASSERT_TRUE(c);
        world.ui().pointerDown(1, *c);
    }
};

TEST_F(ButtonSoundPress, PlaysAtThePressAndTheSecondCutsOffTheFirst) {
    ASSERT_TRUE(world.loadSceneNow("First"));
    world.advance(0.1f);
    eng::Object& b = button(2);
    press(b);
    EXPECT_EQ(world.log().count("ButtonSound"), 1u);
    EXPECT_EQ(effects().clip->name, scenes::sound::panelOpen) << "at the press, before any release";
    // The component reads its number at each press, so a change between two presses takes effect
    // at the next one.
    b.get<ButtonSound>()->sound = 3;
    world.ui().pointerUp(1, *world.ui().screenCenterOf(b));
    press(b);
    EXPECT_EQ(world.log().count("ButtonSound"), 2u);
    EXPECT_EQ(effects().clip->name, scenes::sound::panelClose);
}

TEST_F(ButtonSoundPress, WithoutAnAudioManagerItOnlyLogs) {
    ASSERT_TRUE(world.loadSceneNow("Silent"));
    eng::Object& b = button(2);
    world.audio().takeEvents();
    press(b);
    // The log line proves that the press reached the button; without it, an empty event list could
    // also mean a missed tap.
    EXPECT_EQ(world.log().count("ButtonSound"), 1u);
    EXPECT_TRUE(world.audio().takeEvents().empty());
}

} // namespace
