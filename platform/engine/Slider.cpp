/*
 * Turns pointer presses and drags on a track into a clamped, optionally rounded value, and shows
 * that value through a handle position and a fill amount. Pointer positions become track
 * fractions, then values, and every later value change goes through set(), which moves the visuals
 * before it notifies. One pointer at a time owns the drag, from its press until its release or
 * drag end.
 */
#include "Slider.h"

#include "Object.h"
#include "RectTransform.h"
#include "Ui.h"
#include "World.h"

#include <algorithm>
#include <cmath>

namespace eng {

Slider::Slider(float minValue, float maxValue, float value)
    : min_(minValue), max_(maxValue), value_(0.f) {
    // value_ is already 0 here because clampValue falls back on it when the given value is not
    // finite.
    value_ = clampValue(value);
}

float Slider::clampValue(float v) const {
    if (!std::isfinite(v)) return value_;
    // The ends are sorted because a range may run backwards and std::clamp needs lo <= hi.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (whole_) v = std::round(v);
    return std::clamp(v, lo, hi);
}

bool Slider::set(float v, bool notify) {
    float next = clampValue(v);
    // An unchanged value stops here, so a listener that sets the same value again does not
    // recurse.
    if (next == value_) return false;
    value_ = next;
    placeVisuals();
    if (notify) onValueChanged_.invoke(*this, Value(value_));
    return true;
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::setRange(float minValue, float maxValue) {
    min_ = minValue;
    max_ = maxValue;
    set(value_, true);
    // Needed even when the value stays: 5 sits at 0.5 in 0..10 but at 0.25 in 0..20, and set()
    // returns early then.
    placeVisuals();
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

void Slider::setVertical(bool on) {
    vertical_ = on;
    placeVisuals();
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) {
    setValue(min_ + (max_ - min_) * t);
}

void Slider::setHandle(Object* h) {
    handle_ = Handle<Object>(h);
    placeVisuals();
}

void Slider::setFill(Image* f) {
    fill_ = Handle<Image>(f);
    placeVisuals();
}

std::optional<float> Slider::trackFraction(Vec2 canvasPoint) const {
    Object* o = ownerOrNull();
    auto* rt = o ? o->get<RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    Mat4 m = rt->canvasMatrix();
    Rect r = rt->rect();
    float length = vertical_ ? r.height() : r.width();
    // Written as negated comparisons so that NaN is refused along with a flat matrix or an empty
    // track.
    if (!(std::abs(glm::determinant(m)) > 1e-12f) || !(length > 0.f)) return std::nullopt;
    Vec2 local = Vec2(glm::inverse(m) * Vec4(canvasPoint, 0, 1));
    return vertical_ ? (local.y - r.min.y) / length : (local.x - r.min.x) / length;
}

void Slider::onPointerDown(const PointerEvent& e) {
    Control::onPointerDown(e);
    if (!isInteractable() || dragPointer_) return;
    auto t = trackFraction(e.canvasPosition);
    if (!t) return;
    dragPointer_ = e.pointerId;
    Object* h = handle_.get();
    Object* pressed = e.pressed.get();
    bool onHandle = h && pressed && (pressed == h || pressed->isDescendantOf(h));
    // Grabbing the handle keeps it under the finger; pressing the track jumps to the point.
    grabOffset_ = onHandle ? *t - normalizedValue() : 0.f;
    if (!onHandle) setNormalizedValue(std::clamp(*t, 0.f, 1.f));
}

void Slider::onDrag(const PointerEvent& e) {
    if (!dragPointer_ || *dragPointer_ != e.pointerId || !isInteractable()) return;
    // Grabbed at 0.53 with the handle at 0.5, the offset is 0.03, so dragging to 0.73 gives 0.7.
    if (auto t = trackFraction(e.canvasPosition))
        setNormalizedValue(std::clamp(*t - grabOffset_, 0.f, 1.f));
}

void Slider::onPointerUp(const PointerEvent& e) {
    Control::onPointerUp(e);
    if (dragPointer_ && *dragPointer_ == e.pointerId) dragPointer_.reset();
}

void Slider::onEndDrag(const PointerEvent& e) {
    if (dragPointer_ && *dragPointer_ == e.pointerId) dragPointer_.reset();
}

void Slider::refreshLook(bool groupsInteractable) {
    Control::refreshLook(groupsInteractable);
    placeVisuals();
}

void Slider::placeVisuals() {
    float t = normalizedValue();
    if (Image* f = fill_.get()) f->setFillAmount(t);
    Object* o = ownerOrNull();
    Object* h = handle_.get();
    auto* rt = o ? o->world().ui().rectOf(*o) : nullptr;
    // A handle that is the slider's own object is left alone, or each update would shift the track
    // itself.
    if (!h || !rt || h == o) return;
    Rect r = rt->rect();
    Vec2 p = vertical_ ? Vec2(r.center().x, r.min.y + t * r.height())
                       : Vec2(r.min.x + t * r.width(), r.center().y);
    Vec3 at = o->transformPoint(Vec3(p, 0));
    // Keeps the handle's own depth.
    at.z = h->position().z;
    h->setPosition(at);
}

} // namespace eng
