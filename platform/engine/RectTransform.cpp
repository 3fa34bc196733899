/*
 * Works out interface rects on demand from anchors, pivot and size delta, climbing the parents,
 * while the position itself lives in the object's local position. When a parent's rect changes,
 * layoutIn shifts that position so the offset from the anchor point survives, using the rect and
 * parent that remember stored at the last placement. Setters that alter a rect only mark the
 * layout dirty; anchoredPosition and the canvas bounds run the pending layout before they read.
 */
#include "RectTransform.h"

#include "Canvas.h"
#include "Object.h"
#include "Ui.h"
#include "World.h"

#include <algorithm>

namespace eng {

void RectTransform::onUiAttach() {
    if (object().parent()) remember(parentRect());
}

Rect RectTransform::rectOffered(const Object& o) {
    // Tested before RectTransform, so an object with both offers the canvas size.
    if (o.get<Canvas>()) return {Vec2(0), o.world().ui().canvasSize()};
    if (auto* rt = o.get<RectTransform>()) return rt->rect();
    return {};
}

Rect RectTransform::parentRect() const {
    Object* p = object().parent();
    return p ? rectOffered(*p) : Rect{};
}

Object* RectTransform::rootCanvasOf(const Object& o) {
    Object* root = nullptr;
    // Climbs on after a match, so the outermost of nested canvases wins.
    for (Object* p = o.parent(); p; p = p->parent())
        if (p->get<Canvas>()) root = p;
    return root;
}

Mat4 RectTransform::canvasMatrixOf(const Object& o) {
    Object* root = rootCanvasOf(o);
    if (!root) return o.worldMatrix();
    Mat4 m = o.localMatrix();
    for (Object* p = o.parent(); p && p != root; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

Mat4 RectTransform::canvasMatrix() const {
    return canvasMatrixOf(object());
}

// Anchors 0..1 in an 800 wide parent with a delta of -40 give 760.
Vec2 RectTransform::sizeIn(const Rect& parent) const {
    return sizeDelta_ + (anchors_.max - anchors_.min) * parent.size();
}

Rect RectTransform::rectIn(const Rect& parent) const {
    Vec2 s = sizeIn(parent);
    Vec2 lo = -pivot_ * s;
    return {lo, lo + s};
}

void RectTransform::setSize(Vec2 s) {
    sizeDelta_ = s - (anchors_.max - anchors_.min) * parentRect().size();
    changed();
}

void RectTransform::setAnchors(Anchors a) {
    anchors_ = a;
    changed();
}

void RectTransform::setPivot(Vec2 p) {
    pivot_ = p;
    changed();
}

void RectTransform::setSizeDelta(Vec2 d) {
    sizeDelta_ = d;
    changed();
}

void RectTransform::changed() {
    if (Object* o = ownerOrNull()) o->world().ui().markLayoutDirty();
}

void RectTransform::syncLayout() const {
    if (Object* o = ownerOrNull()) o->world().ui().layout();
}

Vec2 RectTransform::anchorPoint(const Rect& parent) const {
    return parent.min + parent.size() * glm::mix(anchors_.min, anchors_.max, pivot_);
}

void RectTransform::remember(const Rect& parent) {
    laidOutIn_ = parent;
    laidOutUnder_ = Handle<Object>(object().parent());
    laidOut_ = true;
}

Vec2 RectTransform::anchoredPosition() const {
    syncLayout();
    const Object& o = object();
    // The position was set against the remembered rect, so it is measured against that one unless
    // the parent has changed since.
    bool current = laidOut_ && laidOutUnder_.get() == o.parent();
    return Vec2(o.localPosition()) - anchorPoint(current ? laidOutIn_ : parentRect());
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    Object& o = object();
    Rect parent = parentRect();
    Vec2 at = anchorPoint(parent) + p;
    o.setLocalPosition(Vec3(at, o.localPosition().z));
    // Without this the next layoutIn would see a differing rect and shift the element again.
    remember(parent);
}

void RectTransform::layoutIn(const Rect& parent) {
    Object& o = object();
    if (!laidOut_ || laidOutUnder_.get() != o.parent()) {
        // New here (or moved to another parent): where it stands now is where it belongs.
        remember(parent);
        return;
    }
    if (parent == laidOutIn_) return;
    // With right-edge anchors in a parent spanning -400..400, x = 350 is an offset of -50; at
    // -500..500 it becomes 450.
    Vec2 offset = Vec2(o.localPosition()) - anchorPoint(laidOutIn_);
    Vec2 at = anchorPoint(parent) + offset;
    o.setLocalPosition(Vec3(at, o.localPosition().z));
    remember(parent);
}

void RectTransform::cornersInCanvas(Vec2 out[4]) const {
    syncLayout();
    Mat4 m = canvasMatrix();
    Rect r = rect();
    const Vec2 local[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = Vec2(m * Vec4(local[i], 0, 1));
}

Rect RectTransform::rectInCanvas() const {
    Vec2 c[4];
    cornersInCanvas(c);
    // Starts from a corner, not zero, so the bounds don't stretch to the canvas origin.
    Rect b{c[0], c[0]};
    for (int i = 1; i < 4; ++i) {
        b.min = glm::min(b.min, c[i]);
        b.max = glm::max(b.max, c[i]);
    }
    return b;
}

Vec2 RectTransform::centerInCanvas() const {
    syncLayout();
    return Vec2(canvasMatrix() * Vec4(rect().center(), 0, 1));
}

} // namespace eng
