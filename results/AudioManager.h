// The one audio manager of a run: owns the music player and the effect player, plays effects
// by number and mutes or unmutes the music. The first one to wake keeps the slot, survives
// every scene change and is the world's flow::GameAudio service, through which the other
// rooms reach it; any later one destroys its object.
#pragma once

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/InstanceSlot.h"
#include "flow/GameAudio.h"

#include <vector>

class AudioManager : public eng::Behaviour, public flow::GameAudio {
public:
    AudioManager();

    // Entry 1 plays the music, entry 2 the effects; entry 0 is not used.
    std::vector<eng::Handle<eng::AudioSource>> Sources;
    static eng::InstanceSlot<AudioManager> instance;
    std::vector<eng::ClipRef> BGClips;
    std::vector<eng::ClipRef> SoundClips;

    void awake() override;
    void onDestroy() override;

    // The music keeps running while muted, so unmuting picks it up where it is.
    void StopMusic(bool mute) override;
    // One effect at a time: a new one cuts off the one still playing.
    void PlaySound(int sound) override;

private:
    eng::AudioSource* source(std::size_t index, const char* role);
};
