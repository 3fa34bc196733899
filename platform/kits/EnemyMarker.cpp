// The mark over a hostile character. See EnemyMarker.h.
#include "EnemyMarker.h"

#include "Enemy.h"
#include "FpsPlayer.h"

#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/World.h"

#include <cmath>
#include <memory>
#include <vector>

namespace kits {

namespace {

// What every mark asks of the world: the player's eye and camera, and the other cameras that
// might have the screen. Found once a frame for all the marks of a world (a mission has dozens)
// instead of once per mark, and held through handles, so a camera gone since reads empty.
struct MarkView : eng::Tracked {
    long long frame = -1;
    eng::Handle<eng::Object> eye;
    eng::Handle<eng::Camera> cam;
    std::vector<eng::Handle<eng::Camera>> cameras;
};

const MarkView& markView(eng::World& w) {
    MarkView* v = w.services().find<MarkView>();
    if (!v) v = &w.services().adopt(std::make_unique<MarkView>());
    if (v->frame != w.time().frameCount) {
        v->frame = w.time().frameCount;
        eng::Object* eye = w.findWithTag("MainCamera");
        v->eye = eye;
        v->cam = eye ? eye->get<eng::Camera>() : nullptr;
        v->cameras.clear();
        for (eng::Camera* c : w.cameras())
            v->cameras.emplace_back(c);
    }
    return *v;
}

} // namespace

void EnemyMarker::show(bool on) {
    shown_ = on;
    // The look is in the children, so this behaviour keeps running while the mark is hidden.
    for (auto& child : object().children())
        child->setActive(on);
}

void EnemyMarker::update() {
    eng::World& w = world();
    eng::Object* who = character.get();
    const Enemy* enemy = who ? who->get<Enemy>() : nullptr;
    const MarkView& view = markView(w);
    eng::Object* eye = view.eye.get();
    const eng::Camera* cam = eye ? view.cam.get() : nullptr;
    auto* rect = object().get<eng::RectTransform>();
    // A frozen game (paused, briefed, offered a revive) shows its panels without marks.
    if (!who || !who->activeInHierarchy() || !enemy || enemy->civilian || enemy->dead() || !cam ||
        !cam->rendersNow() || !rect || w.screenHeight() <= 0 || w.timeScale() <= 0.f) {
        show(false);
        return;
    }
    // Another camera in front of the player's own has the screen.
    for (const eng::Handle<eng::Camera>& h : view.cameras)
        if (const eng::Camera* other = h.get();
            other && other != cam && other->rendersNow() && other->depth > cam->depth) {
            show(false);
            return;
        }

    const float aspect = float(w.screenWidth()) / float(w.screenHeight());
    const eng::Vec3 head = who->position() + eng::Vec3(0, heightAboveFeet, 0);
    const eng::Vec4 clip = cam->projectionMatrix(aspect) * cam->viewMatrix() * eng::Vec4(head, 1);
    if (clip.w <= 0.1f) {
        show(false);
        return;
    }
    const eng::Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    if (std::abs(ndc.x) > 1.f || std::abs(ndc.y) > 1.f) {
        show(false);
        return;
    }
    // The view fills the screen; the canvas may sit inside its safe area.
    const eng::Vec2 canvas = w.ui().canvasSize();
    const eng::Vec2 screen(float(w.screenWidth()), float(w.screenHeight()));
    const eng::Vec2 head2d = w.ui().screenToCanvas((ndc + eng::Vec2(1)) * 0.5f * screen);
    // The scope's mask hides all but a circle the height of the screen: no mark over it.
    const FpsPlayer* player = eye->parent() ? eye->parent()->get<FpsPlayer>() : nullptr;
    if (player && player->zoomed() &&
        glm::length(head2d - canvas * 0.5f) > canvas.y * 0.5f - rect->sizeDelta().y) {
        show(false);
        return;
    }
    rect->setAnchors(eng::Anchors::bottomLeft());
    rect->setAnchoredPosition(head2d + eng::Vec2(0, gapAboveHead + rect->sizeDelta().y * 0.5f));
    show(true);
}

} // namespace kits
