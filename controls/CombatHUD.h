// What the player sees of a fight: a mark at the crosshair for every hit landed (a plain one
// for a body hit, a gold one for a head shot, a larger red one for a kill) with a short sound
// for each; a red vignette that follows the damage taken and an arc on the screen's rim
// pointing toward the shooter; a low-health state below a quarter of health (a pulsing edge
// and a heartbeat); and a reload cue, a ring that fills while the weapon reloads and a
// "RELOAD" prompt when the magazine is empty; and the icons of the weapon in hand and the
// next one. The kit reaches it as its combat feedback.
#pragma once

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "kits/CombatFeedback.h"

namespace eng {
class Label;
} // namespace eng

class CombatHUD : public eng::Behaviour, public kits::CombatFeedback {
public:
    CombatHUD();

    float markerSeconds = 0.22f;
    float killMarkerSeconds = 0.5f;
    float arcSeconds = 1.2f;
    // Share of full health a wound must take to paint the vignette at full strength.
    float fullVignetteDamage = 0.35f;
    float vignetteFadePerSecond = 0.9f;
    float lowHealthShare = 0.25f;
    // How grey the 3-D view turns in the low-health state (0 not at all, 1 wholly).
    float lowHealthDesaturation = 0.75f;
    float heartbeatSeconds = 0.85f;
    eng::ClipRef hitClip, headClip, killClip, heartbeatClip;
    // The readout's pictures of the weapon in hand and of the next one: each shows its
    // weapon's icon (see kits/WeaponIcon.h), and nothing for bare fists.
    eng::Handle<eng::Image> weaponIcon;
    eng::Handle<eng::Image> nextWeaponIcon;

    void awake() override;
    void update() override;
    void onDestroy() override;

    void playerHit(kits::HitKind kind, eng::Vec3 point) override;
    void playerHurt(float damage, eng::Vec3 from) override;
    void weaponState(const kits::WeaponReadout& readout) override;

    // What is on screen, for tests and for a reader of the code.
    bool markerShown() const { return markerLeft_ > 0; }
    kits::HitKind markerKind() const { return markerKind_; }
    float vignetteStrength() const { return vignette_; }
    bool arcShown() const { return arcLeft_ > 0; }
    float arcAngle() const { return arcAngle_; }
    bool lowHealth() const { return lowHealth_; }
    bool reloadRingShown() const;
    bool reloadPromptShown() const;

private:
    void build();
    eng::Object* player() const;
    void play(const eng::ClipRef& clip, float volume);
    static void showIcon(eng::Image* image, const std::string& weapon);

    float markerLeft_ = 0;
    kits::HitKind markerKind_ = kits::HitKind::Body;
    float vignette_ = 0;
    float arcLeft_ = 0;
    float arcAngle_ = 0;
    bool lowHealth_ = false;
    float heartbeatLeft_ = 0;
    float pulse_ = 0;

    eng::Handle<eng::Object> marker_;
    eng::Handle<eng::Image> markerTicks_[4];
    eng::Handle<eng::Image> vignetteImage_;
    eng::Handle<eng::Image> lowImage_;
    eng::Handle<eng::Object> arc_;
    eng::Handle<eng::Image> arcImage_;
    eng::Handle<eng::Object> reloadRing_;
    eng::Handle<eng::Image> reloadFill_;
    eng::Handle<eng::Label> reloadLabel_;
};
