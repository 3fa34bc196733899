// The menu's settings panel: sound and music switches that last for the run, the low/high
// graphics choice, the privacy-policy link, and the way back to the menu's buttons.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/Object.h"

#include <array>
#include <string>

class Settings : public eng::Behaviour {
public:
    Settings();

    eng::Handle<eng::Image> SoundButton;
    eng::Handle<eng::Image> MusicButton;
    // Picture names: [0] on, [1] off.
    std::array<std::string, 2> SoundSprites;
    std::array<std::string, 2> MusicSprites;
    static inline bool SoundOn = true;
    eng::Handle<eng::Image> Low;
    eng::Handle<eng::Image> High;

private:
    // A fresh panel object (a fresh menu scene) starts with music on.
    bool MusicOn = true;

public:
    // The configured privacy-policy link. Without one, the privacy button shows
    // `PrivacyPage`, the game's own page about what it keeps.
    static inline std::string PrivacyPolicyLink;
    eng::Handle<eng::Object> PrivacyPage;

    void start() override;

    void ToggleSound();
    void ToggleMusic();
    void Loww();
    void Highh();
    void Privacy();
    void HidePrivacy();
    void Close();

    bool musicOn() const { return MusicOn; }
};
