// Sound output on SDL's dummy audio device (a real mixer with no speakers): sources play,
// stop, mute and loop; a channel handed on to another sound is not stopped by the source
// that had it before; and with no device at all the game runs on silent after one log line.
#include "device/SoundOutput.h"

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Exercises the path from an audio source to the mixer. A call on a source takes effect on the
// channels only when drain is run on that world's audio, so the tests make their calls, drain, and
// then count channels through the output or straight from SDL_mixer. The fixture opens the output
// and sets up two sources. HeldClip adds a clip whose samples are held back until the test
// releases them, which lets the order of play, stop, clock and readiness be fixed exactly.
eng::ClipRef tone(const char* name, double seconds) {
    return std::make_shared<eng::AudioClip>(
        name, 44100, std::vector<float>(std::size_t(seconds * 44100), 0.25f));
}

struct DummyDevice : ::testing::Test {
    void SetUp() override {
        // Must be set before open, because SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(out.open(world.log()))
            << (world.log().lines().empty() ? "" : world.log().lines().back());
        auto& o = world.create("Speaker");
        a = &o.add<eng::AudioSource>();
        b = &world.create("Other").add<eng::AudioSource>();
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
    // Mix_AllocateChannels(-1) and Mix_Volume(ch, -1) only ask for the current values and change
    // nothing. Each channel adds 0 or 1, so a channel that is playing at volume zero counts once.
    int mutedPlayingChannels() {
        int n = 0;
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            n += Mix_Playing(ch) && Mix_Volume(ch, -1) == 0;
        return n;
    }

    // Declared before out so that it is destroyed after it: the output was opened with this
    // world's log, and a and b point at components the world owns.
    eng::World world;
    dev::SoundOutput out;
    eng::AudioSource* a = nullptr;
    eng::AudioSource* b = nullptr;
};

} // namespace

TEST_F(DummyDevice, PausedEverythingHoldsNewLoopsWaitAndOneShotsAreDropped) {
    a->clip = tone("music", 5);
    a->loop = true;
    a->play();
    out.drain(world.audio());
    ASSERT_EQ(out.playingChannels(a), 1);
    out.setPaused(true);
    // With -1, SDL_mixer returns how many channels are paused, not a yes or no.
    EXPECT_EQ(Mix_Paused(-1), 1);
    b->clip = tone("ambience", 5);
    b->loop = true;
    b->play();
    b->playOneShot(tone("shot", 1));
    out.drain(world.audio());
    EXPECT_EQ(out.playingChannels(b), 1) << "the loop starts, held with the rest";
    EXPECT_EQ(Mix_Paused(-1), 2);
    out.setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(out.playingChannels(a), 1) << "the music goes on where it was";
    EXPECT_EQ(out.playingChannels(b), 1);
}

TEST_F(DummyDevice, PlayOneShotsAndStop) {
    a->clip = tone("music", 5);
    a->loop = true;
    a->play();
    a->playOneShot(tone("shot", 2));
    a->playOneShot(tone("shot2", 2));
    out.drain(world.audio());
    // One channel for the source's own clip and one for each of the two one-shots.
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
    // Mute sets the volume to zero and leaves the channel running, so the source still counts as
    // playing.
    EXPECT_EQ(out.playingChannels(a), 1);
    EXPECT_EQ(mutedPlayingChannels(), 1);
    a->setMute(false);
    out.drain(world.audio());
    EXPECT_EQ(mutedPlayingChannels(), 0);
    EXPECT_EQ(out.playingChannels(a), 1);
}

TEST_F(DummyDevice, AChannelPassedOnIsNotStoppedByItsFormerSource) {
    // 0.01 s is 441 samples, which end almost at once. The loop below polls for that, with a limit
    // of 5 s so that a stuck channel fails the test instead of hanging it.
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
    // The source has nothing playing any more, so this stop must leave b's channel alone even if
    // it is the one the blip had.
    a->stop();
    out.drain(world.audio());
    EXPECT_EQ(out.playingChannels(b), 1);
}

// A clip the worker makes only when the test lets it: it stands for a long synthesis.
struct HeldClip {
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    eng::ClipRef clip;

    explicit HeldClip(const char* name) {
        // The function captures this, so the HeldClip must stay where it is and outlive the making
        // of its samples. The thread that makes them blocks until release is called.
        clip = std::make_shared<eng::AudioClip>(name, 44100, 44100, [this] {
            std::unique_lock lock(m);
            // The predicate covers a release that came before the wait as well as a spurious
            // wake-up.
            cv.wait(lock, [this] { return released; });
            return std::vector<float>(44100, 0.25f);
        });
    }
    void release() {
        {
            std::lock_guard lock(m);
            released = true;
        }
        cv.notify_all();
    }
    bool waitReady() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!clip->ready() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return clip->ready();
    }
};

TEST_F(DummyDevice, APlayWaitsForItsClipWithoutHoldingUpTheFrame) {
    HeldClip music("music");
    world.audio().addClip(music.clip);
    // Hands the clip over to be made in the background. Without this step drain would make the
    // clip itself, and with the clip still held it would not return.
    out.prepare(world.audio());
    a->clip = music.clip;
    a->loop = true;
    a->play();
    b->playOneShot(tone("ready", 1)); // a clip that is ready plays at once
    out.drain(world.audio());         // returns although the music is not made
    EXPECT_EQ(out.playingChannels(a), 0);
    EXPECT_EQ(out.playingChannels(b), 1);
    EXPECT_EQ(out.waitingEvents(), 1u);
    a->setMute(true); // reaches the waiting play
    out.drain(world.audio());
    EXPECT_EQ(out.waitingEvents(), 1u);

    music.release();
    ASSERT_TRUE(music.waitReady());
    out.drain(world.audio());
    EXPECT_EQ(out.waitingEvents(), 0u);
    EXPECT_EQ(out.playingChannels(a), 1);
    EXPECT_EQ(mutedPlayingChannels(), 1) << "the mute asked for while it waited holds";
}

TEST_F(DummyDevice, WaitingSoundsAreStoppedOrGiveUp) {
    struct Case {
        const char* what;
        bool oneShot;
        bool stop;
        double waitSeconds;
        bool plays;
    };
    for (const Case& k : {Case{"a stopped play never starts", false, true, 0.0, false},
                          Case{"a stopped one-shot never starts", true, true, 0.0, false},
                          Case{"a late one-shot is dropped", true, false, 1.0, false},
                          Case{"a one-shot a moment late still plays", true, false, 0.1, true},
                          Case{"a play waits as long as it takes", false, false, 10.0, true}}) {
        HeldClip held("held");
        eng::World w;
        auto& src = w.create("Speaker").add<eng::AudioSource>();
        w.audio().addClip(held.clip);
        out.prepare(w.audio());
        // Lateness is measured on the world's clock, not in real time: a wait of 1.0 moves it from
        // 100 to 101 at once.
        w.audio().setClock(100);
        src.clip = held.clip;
        if (k.oneShot)
            src.playOneShot(held.clip);
        else
            src.play();
        out.drain(w.audio());
        if (k.stop) src.stop();
        w.audio().setClock(100 + k.waitSeconds);
        // Drained while the clip is still held, so a one-shot that is too late is given up here,
        // before its samples exist. The cases put the limit somewhere between 0.1 and 1.0 seconds.
        out.drain(w.audio());
        held.release();
        ASSERT_TRUE(held.waitReady()) << k.what;
        out.drain(w.audio());
        EXPECT_EQ(out.playingChannels(&src), k.plays ? 1 : 0) << k.what;
        EXPECT_EQ(out.waitingEvents(), 0u) << k.what;
        // The output outlives this case's world, so the sound is stopped and drained before the
        // source goes away and the next case starts with a free channel.
        src.stop();
        out.drain(w.audio());
    }
}

TEST_F(DummyDevice, WithoutAWorkerAClipIsMadeWhenItFirstPlays) {
    std::atomic<int> calls = 0;
    auto lazy = std::make_shared<eng::AudioClip>("lazy", 44100, 4410, [&] {
        ++calls;
        return std::vector<float>(4410, 0.25f);
    });
    // The clip was never passed to prepare, so drain has to call the function itself, and does so
    // once.
    a->playOneShot(lazy);
    out.drain(world.audio());
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(out.playingChannels(a), 1);
}

TEST(NoSoundDevice, OneLogLineAndTheQueueStillEmpties) {
    // SDL finds no driver of this name, so open fails even on a machine that has speakers.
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
