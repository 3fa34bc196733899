// The audio model: clips (sample data the game synthesises), sources attached to objects, the
// global volume. The device drains the queue of play and stop events and mixes them; headless
// runs simply drop the events, and sources still know whether they are playing.
#pragma once

#include "Component.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// A clip's samples are either given at once or made by a maker the first time anyone asks
// for them, on whichever thread asks first. Its length is known from the start either way, so
// a game with no sound device never pays for making samples nobody will hear.
class AudioClip {
public:
    using Maker = std::function<std::vector<float>()>;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // `make` must give `frames` samples; a maker that gives more or fewer is cut or padded
    // with silence, so length() never changes once the clip exists.
    AudioClip(std::string name, int sampleRate, std::size_t frames, Maker make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    int sampleRate = 44100;

    std::size_t frames() const { return frames_; }
    double length() const { return sampleRate > 0 ? double(frames_) / sampleRate : 0; }
    // True once the samples exist; never waits.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Mono, -1..1. Makes them first if they are not made yet; safe to call from any thread.
    const std::vector<float>& samples() const;

private:
    std::size_t frames_ = 0;
    Maker make_;
    mutable std::once_flag once_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> ready_{false};
};
using ClipRef = std::shared_ptr<const AudioClip>;

struct AudioEvent {
    enum class Kind { Play, OneShot, Stop, SetMute, SetVolume } kind;
    const void* source = nullptr; // identity of the source, stable while it lives
    ClipRef clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
};

class AudioSource;

class Audio {
public:
    void addClip(ClipRef clip) { clips_[clip->name] = std::move(clip); }
    ClipRef clip(const std::string& name) const;
    const std::map<std::string, ClipRef>& clips() const { return clips_; }

    float volume() const { return volume_; }
    void setVolume(float v);

    void push(AudioEvent e) { events_.push_back(std::move(e)); }
    std::vector<AudioEvent> takeEvents() { return std::exchange(events_, {}); }
    void setClock(double realSeconds) { now_ = realSeconds; }
    double clock() const { return now_; }

private:
    std::map<std::string, ClipRef> clips_;
    std::vector<AudioEvent> events_;
    float volume_ = 1;
    double now_ = 0;
};

class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void stop();
    void playOneShot(ClipRef c, float volumeScale = 1);
    bool isPlaying() const;
    bool mute() const { return mute_; }
    void setMute(bool m);

protected:
    void onAttach() override;
    void onDetach() override;
    void onHierarchyActiveChanged(bool active) override;

private:
    Audio* audio() const;
    bool mute_ = false;
    bool playing_ = false;
    double startedAt_ = 0;
    bool autoPlayed_ = false;
};

} // namespace eng
