/*
 * Registers two operations by name and passes each request on to one of the object's own audio
 * sources. awake() has to fill Sources first: until then source() finds no entry, logs the missing
 * role and returns null, and the request is dropped.
 */
#include "AudioManager.h"

#include "engine/RunLong.h"
#include "engine/World.h"

#include <string>

eng::InstanceSlot<AudioManager> AudioManager::instance;

AudioManager::AudioManager() {
    op("StopMusic", &AudioManager::StopMusic);
    op("PlaySound", &AudioManager::PlaySound);
}

void AudioManager::awake() {
    // A later one is silent at once, not only at the end of the frame when the object goes.
    if (!eng::keepFirstForTheRun(instance, *this)) return;
    world().services().provide<flow::GameAudio>(*this, *this);
    Sources.clear();
    // source() picks a player by its position in this list, so the order in which getAll returns
    // the sources decides which one carries music or effects.
    for (eng::AudioSource* s : object().getAll<eng::AudioSource>())
        Sources.emplace_back(s);
}

void AudioManager::onDestroy() {
    instance.release(*this);
    world().services().withdraw<flow::GameAudio>(*this);
}

eng::AudioSource* AudioManager::source(std::size_t index, const char* role) {
    eng::AudioSource* s = index < Sources.size() ? Sources[index].get() : nullptr;
    if (!s) world().log().info(std::string("AudioManager: no ") + role + " player");
    return s;
}

void AudioManager::StopMusic(bool mute) {
    if (eng::AudioSource* music = source(1, "music")) music->setMute(mute);
}

void AudioManager::PlaySound(int sound) {
    // With three clips, 0 to 2 pass; -1, 3 or an empty clip entry is logged and leaves the current
    // effect playing.
    if (sound < 0 || std::size_t(sound) >= SoundClips.size() || !SoundClips[std::size_t(sound)]) {
        world().log().info("PlaySound: no sound " + std::to_string(sound));
        return;
    }
    eng::AudioSource* effects = source(2, "effect");
    if (!effects) return;
    effects->stop();
    effects->clip = SoundClips[std::size_t(sound)];
    effects->play();
}
