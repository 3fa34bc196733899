// Sound through SDL2_mixer: plays the audio model's queue of play, one-shot, stop, mute and
// volume events. Clips are converted to the device's format once and kept while the game
// holds them. With no sound device the game runs on silent after one log line.
//
// Clips whose samples are still to be made can be made on a worker thread (prepare()): a
// sound asked for before its clip is ready waits for it, the worker takes that clip next, and
// the frame never stalls on synthesis.
#pragma once

#include "engine/Audio.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct Mix_Chunk;

namespace eng {
class Log;
}

namespace dev {

class SoundOutput {
public:
    SoundOutput() = default;
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Opens the sound device. Without one: one line in the log, false, and drain() only
    // empties the queue from then on.
    bool open(eng::Log& log);
    bool active() const { return open_; }

    // Makes the samples of every clip the audio model has now on a worker thread. Without
    // it, a clip's samples are made on the main thread the first time it plays.
    void prepare(const eng::Audio& audio);

    // Carries out (or, silent, drops) every queued event of the audio model. A play whose
    // clip the worker has not made yet is held until it has; a one-shot held longer than
    // kOneShotPatience seconds of real time is dropped, as a late shot is worse than none.
    void drain(eng::Audio& audio);
    static constexpr double kOneShotPatience = 0.3;

    // Holds every channel where it is (the app left the screen) or lets them go on. While
    // held, sounds started stay held with the rest and one-shots are dropped.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Events held for clips still being made (tests and diagnostics).
    std::size_t waitingEvents() const { return waiting_.size(); }

    // Channels playing for a source right now (tests and diagnostics).
    int playingChannels(const void* source) const;

private:
    struct Chunk {
        eng::ClipRef clip; // keeps the samples' owner alive while the mixer may read them
        std::vector<unsigned char> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel = -1;
        unsigned generation = 0;
    };
    struct SourceState {
        Voice main;               // play / stop
        std::vector<Voice> shots; // one-shots
        float volume = 1;
        bool mute = false;
    };

    struct Waiting {
        eng::AudioEvent event;
        double since = 0;
    };

    Mix_Chunk* chunkFor(const eng::ClipRef& clip);
    bool clipReady(const eng::ClipRef& clip);
    void carryOut(const eng::AudioEvent& e);
    void stopMaking();
    void makeClips(); // the maker thread: urgent clips first, then the rest in order
    bool owns(const Voice& v) const;
    void halt(const Voice& v);
    Voice start(const eng::ClipRef& clip, bool loop, float volume, bool mute);
    void applyVolume(const SourceState& s);
    void prune();
    void close();

    bool open_ = false;
    bool paused_ = false;
    int rate_ = 44100;
    int channels_ = 2;
    std::map<const eng::AudioClip*, Chunk> chunks_;
    std::map<const void*, SourceState> sources_;
    std::vector<unsigned> generation_; // per mixer channel: bumped by every start on it
    long drains_ = 0;
    std::vector<Waiting> waiting_;

    // The clip maker: the clips to make in order, and those a sound waits for, first.
    std::thread maker_;
    std::mutex makerMutex_;
    std::vector<eng::ClipRef> toMake_;
    std::deque<eng::ClipRef> urgent_;
    bool makerRunning_ = false;
    bool makerStop_ = false;
};

} // namespace dev
