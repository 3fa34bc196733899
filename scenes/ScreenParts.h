// Pieces the front-end and result screens share: the camera that clears to the page color,
// the full-screen loading page a scene-changing button shows, the audio manager object and
// the palette the pages are drawn in.
#pragma once

#include "engine/Anchors.h"
#include "engine/Math.h"
#include "engine/Value.h"

#include <string>

namespace eng {
class World;
class Object;
class Behaviour;
class Button;
class Label;
} // namespace eng

namespace scenes {
class BackKey;
}

namespace scenes::parts {

inline constexpr eng::Color kPageColor{0.07f, 0.09f, 0.13f, 1};
inline constexpr eng::Color kPanelColor{0.13f, 0.16f, 0.22f, 0.96f};
inline constexpr eng::Color kGold{1.f, 0.78f, 0.25f, 1};
inline constexpr eng::Color kGreen{0.30f, 0.78f, 0.42f, 1};
inline constexpr eng::Color kRed{0.86f, 0.24f, 0.20f, 1};
inline constexpr eng::Color kBlue{0.22f, 0.50f, 0.86f, 1};
inline constexpr eng::Color kGrey{0.36f, 0.40f, 0.48f, 1};
inline constexpr eng::Color kMuted{0.70f, 0.74f, 0.80f, 1};
inline constexpr eng::Color kStandInNote{1.f, 0.80f, 0.30f, 1};

// The type scale, in canvas units of the 1280x720 reference: every screen picks from these.
inline constexpr float kTitleType = 96;
inline constexpr float kHeadingType = 48;
inline constexpr float kBodyType = 30;
inline constexpr float kCaptionType = 24;
// The advert banner's band: 50 units tall at the bottom centre of every screen. Controls near
// the bottom edge sit above it.
inline constexpr float kBannerBand = 50;
// The least height of a button a thumb presses: 9 mm where the canvas is smallest for its
// density, a 6-inch 2400x1080 phone's 720 units of 62.5 mm.
inline constexpr float kThumbHeight = 104;
// The height of a result page's row of buttons: clear of the banner's band.
inline constexpr float kButtonRowY = kBannerBand + 62;
// A scrim laid over the screen behind a panel that covers it.
inline constexpr eng::Color kScrim{0.02f, 0.03f, 0.05f, 0.78f};

void camera(eng::World& w, eng::Color background = kPageColor);
// Full-screen, hidden page named "LoadingPage" under `canvas`; made last so it draws on top.
eng::Object& loadingPage(eng::World& w, eng::Object& canvas);
// The screen's Back (BackKey), on an object of its own: an advert over the screen takes it
// first, then nothing happens while the loading page (by that name) is up; the caller adds
// the screen's own steps after these.
BackKey& backKey(eng::World& w, const std::string& loadingPage = "LoadingPage");
// The audio manager's object: sources 0 (unused), 1 (the looping music) and 2 (effects), the
// effect clips numbered as the game plays them. Only the first one of a run survives.
eng::Object& audioManager(eng::World& w);
// The advert manager's object, and the house adverts behind it when no advertising service
// is registered yet. Only the first manager of a run survives.
void adverts(eng::World& w);
// The start of a result page: the page camera, the audio manager, a canvas with the page
// background and a soft glow of `glow` behind the middle. Returns the background, the parent
// of everything the page shows.
eng::Object& resultPage(eng::World& w, eng::Color glow);
// A rounded panel image with a drop shadow, the card a result page shows its figures on.
eng::Object& card(eng::World& w, eng::Object& parent, const std::string& name, eng::Vec2 offset,
                  eng::Vec2 size);
// "MISSION n" at the top of a card: the caption, the number label "LevelText" (returned, for
// the page to fill) and a rule under them.
eng::Label& missionHeader(eng::World& w, eng::Object& card, float y, const std::string& ruleName,
                          float ruleY, float ruleWidth);
// A plain button: a rounded face of `color` named after `op`, which it calls on `target` (with
// `arg`), with a bold white caption.
eng::Button& button(eng::World& w, eng::Object& parent, eng::Anchors anchors, eng::Vec2 offset,
                    eng::Vec2 size, eng::Color color, eng::Behaviour& target, const std::string& op,
                    const std::string& caption, eng::Value arg = {});
// A button named after `op`, with a click sound. The object returned is a clear hit area that
// stays where the layout puts it; what the player sees is its child "Face" (the rounded
// image, its shadow and the caption "Face/Text"). Entrance animations move or grow the face,
// so the button takes presses at its place from the first frame, and on the face as well.
eng::Object& soundButton(eng::World& w, eng::Object& parent, eng::Anchors anchors, eng::Vec2 offset,
                         eng::Vec2 size, eng::Color color, eng::Behaviour& target,
                         const std::string& op, const std::string& caption, eng::Value arg = {});
// The visible part of a button made by soundButton, and its caption.
eng::Object& faceOf(eng::Object& button);
eng::Label& captionOf(eng::Object& button);

} // namespace scenes::parts
