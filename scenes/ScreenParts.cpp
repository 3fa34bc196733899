/*
 * Builds the pieces the front-end and result screens are put together from, as objects in the
 * world passed in. Most helpers create an object under a parent, set it up and return a reference,
 * so the caller can hang its own content on it or adjust it. resultPage combines the camera, the
 * audio manager and a canvas into a ready background. Child names matter here: faceOf and
 * captionOf find the parts of a soundButton by the names it gave them.
 */
#include "ScreenParts.h"

#include "BackKey.h"

#include "HouseCreatives.h"
#include "Sounds.h"

#include "ads/AdManager.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Shadow.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "flow/GameAudio.h"
#include "kits/HouseAds.h"
#include "results/AudioManager.h"
#include "results/ButtonSound.h"

namespace scenes::parts {

using eng::Anchors;

eng::Object& card(eng::World& w, eng::Object& parent, const std::string& name, eng::Vec2 offset,
                  eng::Vec2 size) {
    auto& img = eng::ui::image(w, parent, name, Anchors::center(), offset, size, kPanelColor);
    img.setRounded(true);
    img.object().add<eng::Shadow>(eng::Color{0, 0, 0, 0.5f}, eng::Vec2{0, -8});
    return img.object();
}

eng::Label& missionHeader(eng::World& w, eng::Object& card, float y, const std::string& ruleName,
                          float ruleY, float ruleWidth) {
    // Taking x as the middle of each box, the caption ends at -64 + 150 = 86 and the number starts
    // at 170 - 70 = 100. With the caption aligned right and the number left, the 14-unit gap stays
    // the same however many digits the number has.
    auto& caption = eng::ui::label(w, card, "MissionCaption", Anchors::top(), {-64, y}, {300, 56},
                                   "MISSION", 40, kMuted);
    caption.setAlignment(eng::TextAlignment::Right);
    caption.setBold(true);
    auto& level =
        eng::ui::label(w, card, "LevelText", Anchors::top(), {170, y}, {140, 56}, "0", 44, kGold);
    level.setAlignment(eng::TextAlignment::Left);
    level.setBold(true);
    eng::ui::image(w, card, ruleName, Anchors::top(), {0, ruleY}, {ruleWidth, 3}, kGrey);
    return level;
}

void camera(eng::World& w, eng::Color background) {
    auto& cam = w.create("MainCamera");
    cam.setTag("MainCamera");
    auto& c = cam.add<eng::Camera>(60.f);
    c.clear = eng::Camera::Clear::SolidColor;
    c.background = background;
}

BackKey& backKey(eng::World& w, const std::string& loadingPage) {
    auto& back = w.create("BackKey").add<BackKey>();
    // Steps are chained in the order they are tried, which is why the advert comes before the
    // loading page and the caller's steps follow both.
    back.advertFirst().then(loadingPage);
    return back;
}

eng::Object& loadingPage(eng::World& w, eng::Object& canvas) {
    // Stretch anchors with zero offset and size make the page fill the canvas.
    auto& page =
        eng::ui::image(w, canvas, "LoadingPage", Anchors::stretch(), {0, 0}, {0, 0}, kPageColor);
    eng::Object& p = page.object();
    eng::ui::label(w, p, "Text", Anchors::center(), {0, 30}, {900, 70}, "LOADING", 54, kGold)
        .setBold(true);
    // A plain rule, not a bar: nothing on this page measures progress.
    eng::ui::image(w, p, "Rule", Anchors::center(), {0, -30}, {260, 4}, kGold).setRounded(true);
    // The text and the rule are children of the page, so this one switch hides them and activating
    // the page shows them again.
    p.setActive(false);
    return p;
}

void adverts(eng::World& w) {
    // The house adverts get a canvas of their own, with its own order, and are created before the
    // manager below.
    if (!w.services().find<kits::MobileAdsService>()) {
        auto& o = w.create("HouseAds");
        o.add<eng::Canvas>(kits::HouseAds::kCanvasOrder);
        auto& house = o.add<kits::HouseAds>();
        house.seed = w.seed();
        // The list is made when the callback runs, not here. It captures the world by reference,
        // so it must not be called after the world is gone.
        house.creatives = [&w] { return houseCreatives(w); };
    }
    w.create("AdManager").add<AdManager>();
}

eng::Object& audioManager(eng::World& w) {
    auto& o = w.create("AudioManager");
    // Sources are told apart by the order they are added in, so this one has to stay to keep the
    // music at 1 and the effects at 2.
    o.add<eng::AudioSource>(); // entry 0: no operation uses it
    auto& music = o.add<eng::AudioSource>();
    music.clip = w.audio().clip(std::string(sound::musicLoop));
    music.loop = true;
    music.volume = 0.5f;
    // A missing music clip is allowed: the source then does not start by itself, and BGClips below
    // stays empty instead of holding a null entry.
    music.playOnAwake = static_cast<bool>(music.clip);
    o.add<eng::AudioSource>(); // entry 2: the effects
    auto& am = o.add<AudioManager>();
    if (music.clip) am.BGClips.push_back(music.clip);
    am.SoundClips = soundEffectList(w.audio());
    return o;
}

// `op` serves both as the object's name and as the operation called on `target`, so changing it
// changes both. The caption's type follows the height: a button 104 units high gets 0.4 * 104 =
// 41.6.
eng::Button& button(eng::World& w, eng::Object& parent, eng::Anchors anchors, eng::Vec2 offset,
                    eng::Vec2 size, eng::Color color, eng::Behaviour& target, const std::string& op,
                    const std::string& caption, eng::Value arg) {
    auto& b =
        eng::ui::button(w, parent, op, anchors, offset, size, color,
                        eng::ui::Caption{caption, size.y * 0.4f, eng::Color{1, 1, 1, 1}, true});
    b.object().get<eng::Image>()->setRounded(true);
    b.onClick().add(target, op, std::move(arg));
    return b;
}

eng::Object& soundButton(eng::World& w, eng::Object& parent, eng::Anchors anchors, eng::Vec2 offset,
                         eng::Vec2 size, eng::Color color, eng::Behaviour& target,
                         const std::string& op, const std::string& caption, eng::Value arg) {
    // Drawn fully transparent, but still a target for pointers.
    auto& hit = eng::ui::image(w, parent, op, anchors, offset, size, eng::Color{1, 1, 1, 0});
    eng::Object& o = hit.object();
    // The face fills the hit area but is a separate child, so an animation can move or scale it
    // without moving the area that takes presses.
    auto& face = eng::ui::image(w, o, "Face", Anchors::stretch(), {0, 0}, {0, 0}, color);
    face.setRounded(true);
    face.object().add<eng::Shadow>(eng::Color{0, 0, 0, 0.45f}, eng::Vec2{0, -5});
    eng::ui::label(w, face.object(), "Text", Anchors::stretch(), {0, 0}, {0, 0}, caption,
                   size.y * 0.4f)
        .setBold(true);
    auto& button = o.add<eng::Button>();
    button.onClick().add(target, op, std::move(arg));
    // The button sits on the transparent object, so its graphic is pointed at the face, the part
    // the player can see.
    button.setTargetGraphic(&face);
    o.add<ButtonSound>().sound = flow::sounds::click;
    return o;
}

// Works only on an object from soundButton: the result of find is dereferenced unchecked, so a
// button made by button(), which adds no "Face" here, must not be passed. The same holds for
// captionOf.
eng::Object& faceOf(eng::Object& button) {
    return *button.find("Face");
}

eng::Label& captionOf(eng::Object& button) {
    return *button.find("Face/Text")->get<eng::Label>();
}

eng::Object& resultPage(eng::World& w, eng::Color glow) {
    // Uses the default color, the same kPageColor as the background image below.
    camera(w);
    audioManager(w);
    auto& canvas = eng::ui::canvas(w, "Canvas");
    auto& page = eng::ui::image(w, canvas, "Background", eng::Anchors::stretch(), {0, 0}, {0, 0},
                                kPageColor);
    eng::Object& p = page.object();
    // Added before the caller's content, so whatever the page shows later is drawn over the glow.
    eng::ui::image(w, p, "Glow", eng::Anchors::center(), {0, 60}, {1100, 560}, glow, "circle");
    return p;
}

} // namespace scenes::parts
