/*
 * Makes clip samples on demand and turns source calls into queued events for a mixer to drain. A
 * source reaches the queue through its object's world, so play, stop and one-shot requests do
 * nothing while it is detached. Nothing here hears back from the mixer: whether a source is
 * playing is worked out from the world's audio clock.
 */
#include "Audio.h"

#include "Object.h"
#include "World.h"

#include <algorithm>

namespace eng {

AudioClip::AudioClip(std::string n, int rate, std::vector<float> s)
    : name(std::move(n)), sampleRate(rate), frames_(s.size()), samples_(std::move(s)),
      ready_(true) {}

AudioClip::AudioClip(std::string n, int rate, std::size_t frames, Maker make)
    : name(std::move(n)), sampleRate(rate), frames_(frames), make_(std::move(make)) {
    if (!make_) {
        samples_.assign(frames_, 0.f);
        ready_.store(true, std::memory_order_release);
    }
}

const std::vector<float>& AudioClip::samples() const {
    if (ready()) return samples_;
    // Threads arriving together wait here while one runs the maker. If it throws, the flag stays
    // unset and a later call tries again.
    std::call_once(once_, [this] {
        samples_ = make_();
        samples_.resize(frames_, 0.f);
        // The release store comes after the resize, so a thread that sees ready() true also sees
        // the finished samples.
        ready_.store(true, std::memory_order_release);
    });
    return samples_;
}

ClipRef Audio::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

void Audio::setVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    push({AudioEvent::Kind::SetVolume, nullptr, nullptr, volume_, false, false});
}

Audio* AudioSource::audio() const {
    return attached() ? &object().world().audio() : nullptr;
}

void AudioSource::play() {
    Audio* a = audio();
    if (!a || !clip) return;
    playing_ = true;
    startedAt_ = a->clock();
    a->push({AudioEvent::Kind::Play, this, clip, volume, loop, mute_});
}

void AudioSource::stop() {
    Audio* a = audio();
    if (!a) return;
    playing_ = false;
    a->push({AudioEvent::Kind::Stop, this, nullptr, 1, false, false});
}

void AudioSource::playOneShot(ClipRef c, float volumeScale) {
    Audio* a = audio();
    if (!a || !c) return;
    a->push({AudioEvent::Kind::OneShot, this, std::move(c), volume * volumeScale, false, mute_});
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    Audio* a = audio();
    // playing_ stays true after a clip runs out, so time decides: 22050 frames at 44100 Hz,
    // started at 10, reads false from 10.5.
    return a && a->clock() - startedAt_ < clip->length();
}

void AudioSource::setMute(bool m) {
    mute_ = m;
    if (Audio* a = audio()) a->push({AudioEvent::Kind::SetMute, this, nullptr, volume, loop, m});
}

void AudioSource::onAttach() {}

void AudioSource::onDetach() {
    if (playing_) stop();
}

void AudioSource::onHierarchyActiveChanged(bool active) {
    if (active && playOnAwake && !autoPlayed_) {
        // Set once and not cleared here, so reactivating the object does not start the clip again.
        autoPlayed_ = true;
        play();
    } else if (!active && playing_) {
        stop();
    }
}

} // namespace eng
