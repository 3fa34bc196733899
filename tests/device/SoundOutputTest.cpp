// Sound output on SDL's dummy audio device (a real mixer with no speakers): sources play,
// stop, mute and loop; a channel handed on to another sound is not stopped by the source
// that had it before; and with no device at all the game runs on silent after one log line.
#include "device/SoundOutput.h"

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

eng::ClipRef tone(const char* name, double seconds) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->samples.assign(std::size_t(seconds * c->sampleRate), 0.25f);
    return c;
}

struct DummyDevice : ::testing::Test {
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(out.open(world.log()))
            << (world.log().lines().empty() ? "" : world.log().lines().back());
        auto& o = world.create("Speaker");
        a = &o.add<eng::AudioSource>();
        b = &world.create("Other").add<eng::AudioSource>();
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
    int mutedPlayingChannels() {
        int n = 0;
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            n += Mix_Playing(ch) && Mix_Volume(ch, -1) == 0;
        return n;
    }

    eng::World world;
    dev::SoundOutput out;
    eng::AudioSource* a = nullptr;
    eng::AudioSource* b = nullptr;
};

} // namespace

TEST_F(DummyDevice, PlayOneShotsAndStop) {
    a->clip = tone("music", 5);
    a->loop = true;
    a->play();
    a->playOneShot(tone("shot", 2));
    a->playOneShot(tone("shot2", 2));
    out.drain(world.audio());
    EXPECT_EQ(out.playingChannels(a), 3);
    a->play(); // a new play replaces the source's own clip, not its one-shots
    out.drain(world.audio());
    EXPECT_EQ(out.playingChannels(a), 3);
    a->stop();
    out.drain(world.audio());
    EXPECT_EQ(out.playingChannels(a), 0);
    EXPECT_TRUE(world.audio().takeEvents().empty());
}

TEST_F(DummyDevice, MutedMusicKeepsRunningSilently) {
    a->clip = tone("music", 5);
    a->loop = true;
    a->play();
    out.drain(world.audio());
    a->setMute(true);
    out.drain(world.audio());
    EXPECT_EQ(out.playingChannels(a), 1);
    EXPECT_EQ(mutedPlayingChannels(), 1);
    a->setMute(false);
    out.drain(world.audio());
    EXPECT_EQ(mutedPlayingChannels(), 0);
    EXPECT_EQ(out.playingChannels(a), 1);
}

TEST_F(DummyDevice, AChannelPassedOnIsNotStoppedByItsFormerSource) {
    a->clip = tone("blip", 0.01);
    a->play();
    out.drain(world.audio());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (out.playingChannels(a) > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(out.playingChannels(a), 0) << "the blip should have ended";
    b->clip = tone("long", 5);
    b->play(); // most likely on the channel the blip used
    out.drain(world.audio());
    a->stop();
    out.drain(world.audio());
    EXPECT_EQ(out.playingChannels(b), 1);
}

TEST(NoSoundDevice, OneLogLineAndTheQueueStillEmpties) {
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    eng::World world;
    dev::SoundOutput out;
    EXPECT_FALSE(out.open(world.log()));
    EXPECT_FALSE(out.active());
    EXPECT_EQ(world.log().count("Sound: no sound device"), 1u);
    auto& s = world.create("Speaker").add<eng::AudioSource>();
    s.clip = tone("x", 1);
    s.play();
    out.drain(world.audio());
    EXPECT_TRUE(world.audio().takeEvents().empty());
    unsetenv("SDL_AUDIODRIVER");
}
