// How the game's behaviours reach the audio manager without knowing its class: the manager
// that keeps the run's audio slot registers itself as the world's GameAudio service for as
// long as it lives, and callers skip the call when world.service<GameAudio>() is empty.
// Effects are played by number: an index into the manager's list of effect clips.
#pragma once

namespace flow {

namespace sounds {
inline constexpr int click = 0;
inline constexpr int select = 1;
inline constexpr int panelOpened = 2;
inline constexpr int panelClosed = 3;
inline constexpr int levelComplete = 4;
inline constexpr int levelFailed = 5;
inline constexpr int count = 6; // the length of the effect list
} // namespace sounds

class GameAudio {
public:
    virtual ~GameAudio() = default;
    // Mutes or unmutes the music; it keeps running while muted.
    virtual void StopMusic(bool mute) = 0;
    // Plays effect number `sound` (see flow::sounds), cutting off the one still playing.
    virtual void PlaySound(int sound) = 0;
};

} // namespace flow
