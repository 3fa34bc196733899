/*
 * Draws the combat feedback on a canvas and fades it over time. awake offers the object as the
 * kit's CombatFeedback service and builds the elements, which start hidden, transparent or blank.
 * From then on playerHit and playerHurt set strengths and countdowns, and update runs those down.
 * The reload cue and weapon icons have no countdown: weaponState sets them outright from each
 * readout. Low health is worked out in update, which also drives the world's shared desaturation
 * until onDestroy puts it back to zero.
 */
#include "CombatHUD.h"

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/FpsPlayer.h"
#include "kits/WeaponIcon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr eng::Color kBodyMark{1, 1, 1, 1};
constexpr eng::Color kHeadMark{1.f, 0.8f, 0.2f, 1};
constexpr eng::Color kKillMark{1.f, 0.22f, 0.18f, 1};
// The arc's picture is a ring filled over this many degrees, clockwise from its top.
constexpr float kArcDegrees = 70.f;

} // namespace

CombatHUD::CombatHUD() = default;

void CombatHUD::awake() {
    world().services().provide<kits::CombatFeedback>(*this, *this);
    build();
}

void CombatHUD::onDestroy() {
    world().services().withdraw<kits::CombatFeedback>(*this);
    // The next scene starts in full color.
    world().renderSettings().desaturation = 0.f;
}

void CombatHUD::build() {
    eng::World& w = world();
    eng::Object& root = object();
    if (!root.get<eng::Canvas>()) root.add<eng::Canvas>(50);

    // Wounds: a soft red edge whose strength follows the damage, and the low-health pulse.
    auto& vignette = eng::ui::image(w, root, "HurtVignette", eng::Anchors::stretch(), {0, 0},
                                    {0, 0}, {0.85f, 0.05f, 0.03f, 0}, "vignette");
    // The edge images stretch over the whole screen, so as raycast targets they could catch taps
    // meant for the controls.
    vignette.setRaycastTarget(false);
    vignetteImage_ = eng::Handle<eng::Image>(&vignette);
    auto& low = eng::ui::image(w, root, "LowHealth", eng::Anchors::stretch(), {0, 0}, {0, 0},
                               {0.35f, 0.02f, 0.02f, 0}, "vignette");
    low.setRaycastTarget(false);
    lowImage_ = eng::Handle<eng::Image>(&low);

    // The arc toward the shooter, on a ring round the screen's centre.
    auto& arc = eng::ui::image(w, root, "DamageArc", eng::Anchors::center(), {0, 0}, {640, 640},
                               {1.f, 0.2f, 0.12f, 0.85f}, "ring");
    arc.setFill(eng::FillMethod::Radial360, eng::FillOrigin::Top, kArcDegrees / 360.f, true);
    arc.setRaycastTarget(false);
    arc.object().setActive(false);
    arc_ = eng::Handle<eng::Object>(&arc.object());
    arcImage_ = eng::Handle<eng::Image>(&arc);

    // The hit marker: four short ticks on the diagonals round the crosshair.
    eng::Object& marker =
        eng::ui::element(w, root, "HitMarker", eng::Anchors::center(), {0, 0}, {60, 60});
    const eng::Vec2 corners[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (int i = 0; i < 4; ++i) {
        auto& tick = eng::ui::image(w, marker, "Tick" + std::to_string(i + 1),
                                    eng::Anchors::center(), corners[i] * 14.f, {16, 4}, kBodyMark);
        tick.setRaycastTarget(false);
        tick.object().setLocalEulerAngles({0, 0, corners[i].x * corners[i].y > 0 ? -45.f : 45.f});
        markerTicks_[i] = eng::Handle<eng::Image>(&tick);
    }
    marker.setActive(false);
    marker_ = eng::Handle<eng::Object>(&marker);

    // The reload cue: a ring that fills round the crosshair, and its word beneath.
    auto& ring = eng::ui::image(w, root, "ReloadRing", eng::Anchors::center(), {0, 0}, {74, 74},
                                {1, 1, 1, 0.85f}, "ring");
    ring.setFill(eng::FillMethod::Radial360, eng::FillOrigin::Top, 0.f, true);
    ring.setRaycastTarget(false);
    ring.object().setActive(false);
    reloadRing_ = eng::Handle<eng::Object>(&ring.object());
    reloadFill_ = eng::Handle<eng::Image>(&ring);
    auto& word = eng::ui::label(w, root, "ReloadCue", eng::Anchors::center(), {0, -70}, {320, 40},
                                "", 26.f, {1, 0.85f, 0.3f, 1});
    word.setBold(true);
    reloadLabel_ = eng::Handle<eng::Label>(&word);
}

eng::Object* CombatHUD::player() const {
    return world().findWithTag("Player");
}

void CombatHUD::play(const eng::ClipRef& clip, float volume) {
    if (!clip) return;
    if (auto* src = object().get<eng::AudioSource>()) src->playOneShot(clip, volume);
}

void CombatHUD::playerHit(kits::HitKind kind, eng::Vec3) {
    // A stronger mark is not replaced by a weaker one while it shows.
    if (markerLeft_ > 0 && static_cast<int>(kind) < static_cast<int>(markerKind_)) return;
    markerKind_ = kind;
    markerLeft_ = kind == kits::HitKind::Kill ? killMarkerSeconds : markerSeconds;
    eng::Color c = kind == kits::HitKind::Kill   ? kKillMark
                   : kind == kits::HitKind::Head ? kHeadMark
                                                 : kBodyMark;
    float scale = kind == kits::HitKind::Kill ? 1.6f : kind == kits::HitKind::Head ? 1.25f : 1.f;
    for (auto& t : markerTicks_)
        if (auto* img = t.get()) img->setColor(c);
    if (auto* m = marker_.get()) {
        m->setActive(true);
        m->setLocalScale(eng::Vec3(scale));
    }
    play(kind == kits::HitKind::Kill   ? killClip
         : kind == kits::HitKind::Head ? headClip
                                       : hitClip,
         0.7f);
}

void CombatHUD::playerHurt(float damage, eng::Vec3 from) {
    float maxHp = 100.f;
    eng::Object* p = player();
    if (auto* fps = p ? p->get<kits::FpsPlayer>() : nullptr)
        maxHp = std::max(1.f, fps->maxHitPoints);
    // Wounds add up to a cap of 1. With 100 hit points and the default 0.35, 7 damage adds 0.2 and
    // 35 fills it at once; the floor of 1 on maxHp keeps a zero maximum out of the division.
    vignette_ = std::min(1.f, vignette_ + damage / (maxHp * fullVignetteDamage));
    // The arc's direction is taken from the view the player sees.
    eng::Object* view = p;
    if (auto* fps = p ? p->get<kits::FpsPlayer>() : nullptr)
        if (eng::Object* cam = fps->cameraObject()) view = cam;
    if (view) arcAngle_ = kits::threatAngle(view->position(), view->forward(), view->right(), from);
    arcLeft_ = arcSeconds;
    // At an angle of 35 the arc needs no turn, since its middle already sits 35 degrees past the
    // top; at 90 the rotation is 35 - 90 = -55.
    if (auto* a = arc_.get()) {
        a->setActive(true);
        // The ring's fill runs clockwise from its top; turning the element counter-clockwise by
        // (angle - half the arc) puts the arc's middle at the shooter's side.
        a->setLocalEulerAngles({0, 0, kArcDegrees / 2 - arcAngle_});
    }
}

// An empty weapon name disables the image but leaves its picture in place. The picture is set only
// when its name differs, so repeated readouts of the same weapon do not set it again.
void CombatHUD::showIcon(eng::Image* image, const std::string& weapon) {
    if (!image) return;
    image->setEnabled(!weapon.empty());
    if (weapon.empty()) return;
    std::string picture = kits::weaponIconName(weapon);
    if (image->picture() != picture) image->setPicture(std::move(picture));
}

void CombatHUD::weaponState(const kits::WeaponReadout& r) {
    showIcon(weaponIcon.get(), r.weapon);
    showIcon(nextWeaponIcon.get(), r.nextWeapon);
    bool ring = !r.melee && r.reloading;
    if (auto* o = reloadRing_.get()) o->setActive(ring);
    if (auto* f = reloadFill_.get()) f->setFillAmount(ring ? r.reloadShare : 0.f);
    if (auto* l = reloadLabel_.get()) {
        if (ring)
            l->setText("RELOADING");
        else if (!r.melee && r.magazineEmpty)
            l->setText(r.canReload ? "RELOAD" : "NO AMMO");
        else
            l->setText("");
    }
}

bool CombatHUD::reloadRingShown() const {
    auto* o = reloadRing_.get();
    return o && o->activeSelf();
}

bool CombatHUD::reloadPromptShown() const {
    auto* l = reloadLabel_.get();
    // Tied to the exact text set in weaponState: it is false for RELOADING and NO AMMO, and a
    // reworded prompt must be changed in both places.
    return l && l->text() == "RELOAD";
}

void CombatHUD::update() {
    // Unscaled time keeps the fades at their real length in slow motion; the check below then
    // stops them at a time scale of zero.
    float dt = world().time().unscaledDeltaTime;
    if (world().timeScale() <= 0) dt = 0; // frozen with the game: pause, revive offer
    if (markerLeft_ > 0 && (markerLeft_ -= dt) <= 0)
        if (auto* m = marker_.get()) m->setActive(false);
    if (arcLeft_ > 0) {
        arcLeft_ -= dt;
        if (auto* img = arcImage_.get()) {
            eng::Color c = img->color();
            // Computed from the time left rather than from the old alpha, so a new wound brings
            // the arc back to full strength; 0.6 s left of 1.2 gives 0.425.
            c.a = 0.85f * std::clamp(arcLeft_ / arcSeconds, 0.f, 1.f);
            img->setColor(c);
        }
        if (arcLeft_ <= 0)
            if (auto* a = arc_.get()) a->setActive(false);
    }
    vignette_ = std::max(0.f, vignette_ - vignetteFadePerSecond * dt);
    if (auto* v = vignetteImage_.get()) {
        eng::Color c = v->color();
        c.a = 0.75f * vignette_;
        v->setColor(c);
    }

    eng::Object* p = player();
    auto* fps = p ? p->get<kits::FpsPlayer>() : nullptr;
    // Strictly below the share: of 100 hit points, 24 is low and 25 is not. No player, a dead one
    // or zero hit points count as not low, which ends the pulse and heartbeat and lets the color
    // return.
    lowHealth_ = fps && !fps->dead() && fps->hitPoints > 0 &&
                 fps->hitPoints < lowHealthShare * fps->maxHitPoints;
    // The phase runs from 0 to 1 once per heartbeat and is reset when health recovers, so the next
    // low spell opens near its brightest: alpha 0.70 at phase 0, falling to about 0.35.
    pulse_ = lowHealth_ ? std::fmod(pulse_ + dt / heartbeatSeconds, 1.f) : 0.f;
    if (auto* l = lowImage_.get()) {
        eng::Color c = l->color();
        // A beat: quick to rise, slow to fall.
        c.a = lowHealth_ ? 0.35f + 0.35f * std::exp(-pulse_ * 5.f) : 0.f;
        l->setColor(c);
    }
    // The world drains of color while health is low, easing in and out.
    float& grey = world().renderSettings().desaturation;
    const float wantGrey = lowHealth_ ? lowHealthDesaturation : 0.f;
    // Closes a share of the gap each frame, 5% at 60 frames per second; the cap of 1 keeps a long
    // frame from overshooting. Since this only approaches the target, the next line snaps the last
    // 0.002.
    grey += (wantGrey - grey) * std::min(1.f, dt * 3.f);
    if (std::abs(wantGrey - grey) < 0.002f) grey = wantGrey;
    if (lowHealth_) {
        // The zero left by the healthy state makes the first beat sound in the first low frame;
        // after that the countdown spaces the beats heartbeatSeconds apart.
        if ((heartbeatLeft_ -= dt) <= 0) {
            heartbeatLeft_ = heartbeatSeconds;
            play(heartbeatClip, 0.8f);
        }
    } else {
        heartbeatLeft_ = 0;
    }
}
