// The game's sounds, synthesised: gunshots per weapon class, reload, footstep, hit,
// explosion, interface sounds, the result jingles, a looping music bed and the themes' ambient
// loops. Nothing is loaded
// from files; the same build always makes the same samples. A clip's samples are made the
// first time something asks for them, so creating the clips costs next to nothing.
#pragma once

#include "engine/Audio.h"

#include <string_view>
#include <vector>

namespace scenes {

namespace sound {
inline constexpr std::string_view pistolShot = "PistolShot";
inline constexpr std::string_view rifleShot = "RifleShot";
inline constexpr std::string_view shotgunShot = "ShotgunShot";
inline constexpr std::string_view sniperShot = "SniperShot";
inline constexpr std::string_view reload = "Reload";
inline constexpr std::string_view footstep = "Footstep";
inline constexpr std::string_view hit = "Hit";
inline constexpr std::string_view explosion = "Explosion";
inline constexpr std::string_view click = "Click";
inline constexpr std::string_view select = "Select";
inline constexpr std::string_view panelOpen = "PanelOpen";
inline constexpr std::string_view panelClose = "PanelClose";
inline constexpr std::string_view levelComplete = "LevelComplete";
inline constexpr std::string_view levelFailed = "LevelFailed";
inline constexpr std::string_view musicLoop = "MusicLoop";
inline constexpr std::string_view deathCry = "DeathCry";
inline constexpr std::string_view bulletWhoosh = "BulletWhoosh";
inline constexpr std::string_view cellHum = "CellHum";     // loops while a power cell charges
inline constexpr std::string_view cellReady = "CellReady"; // the cell is charged
// Ambient loops of the themes.
inline constexpr std::string_view harbourAmbient = "HarbourAmbient";   // waves and gulls
inline constexpr std::string_view desertAmbient = "DesertAmbient";     // dry wind
inline constexpr std::string_view mountainAmbient = "MountainAmbient"; // wind, machinery
inline constexpr std::string_view plantAmbient = "PlantAmbient";       // hum, steam
inline constexpr std::string_view jungleAmbient = "JungleAmbient";     // rain, insects
inline constexpr std::string_view airfieldAmbient = "AirfieldAmbient"; // wind, engines
inline constexpr std::string_view cityAmbient = "CityAmbient";         // rain, traffic
inline constexpr std::string_view hitMarker = "HitMarker";             // the player's shot hit
inline constexpr std::string_view headShotMarker = "HeadShotMarker";   // ... in the head
inline constexpr std::string_view killMarker = "KillMarker";           // ... and killed
inline constexpr std::string_view hurt = "Hurt";                       // the player is wounded
inline constexpr std::string_view heartbeat = "Heartbeat";             // low health
} // namespace sound

inline constexpr int kSoundSampleRate = 44100;

// Every clip, new, with its samples still to be made.
std::vector<eng::ClipRef> soundClips();
// Adds every clip to the audio model.
void addSounds(eng::Audio& audio);

// The interface and result effects in the order the audio manager numbers them:
// 0 click, 1 select, 2 panel opened, 3 panel closed, 4 level complete, 5 level failed.
std::vector<eng::ClipRef> soundEffectList(const eng::Audio& audio);

} // namespace scenes
