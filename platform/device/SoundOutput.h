// Sound through SDL2_mixer: plays the audio model's queue of play, one-shot, stop, mute and
// volume events. Clips are converted to the device's format once and kept while the game
// holds them. With no sound device the game runs on silent after one log line.
#pragma once

#include "engine/Audio.h"

#include <map>
#include <memory>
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

    // Carries out (or, silent, drops) every queued event of the audio model.
    void drain(eng::Audio& audio);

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

    Mix_Chunk* chunkFor(const eng::ClipRef& clip);
    bool owns(const Voice& v) const;
    void halt(const Voice& v);
    Voice start(const eng::ClipRef& clip, bool loop, float volume, bool mute);
    void applyVolume(const SourceState& s);
    void prune();
    void close();

    bool open_ = false;
    int rate_ = 44100;
    int channels_ = 2;
    std::map<const eng::AudioClip*, Chunk> chunks_;
    std::map<const void*, SourceState> sources_;
    std::vector<unsigned> generation_; // per mixer channel: bumped by every start on it
    long drains_ = 0;
};

} // namespace dev
