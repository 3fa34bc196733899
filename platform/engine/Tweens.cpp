// The tween library: one flat vector of tweens in request order, walked once per frame.
#include "Tweens.h"

#include "Component.h"
#include "Fadable.h"
#include "Object.h"
#include "World.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string>

namespace eng {

namespace {

// Scaled frame times are floats that add up to a hair under a round duration (0.7f is below
// 0.7); a tween that is this close to its end is finished rather than left for one more frame.
constexpr double kEndSlack = 1e-5;

constexpr std::uint8_t kAllAxes = 7;

// The end of a curve lands on the target to the bit; on the way, a curve that overshoots
// (spring, back, elastic) carries the value past the target and back.
float lerp(float a, float b, float k) {
    return k == 1.f ? b : a + (b - a) * k;
}

Vec3 lerp(Vec3 a, Vec3 b, float k) {
    return k == 1.f ? b : a + (b - a) * k;
}

// Angles read back from a rotation lie in [0, 360), so an angle that is numerically a hair
// below 0 reads as 359.99...; interpolated as a plain number it would sweep a whole turn.
// Only that band is folded to 0: it cannot be meant (a full 360 is left alone).
Vec3 snapEuler(Vec3 d) {
    for (int i = 0; i < 3; ++i)
        if (d[i] > 360.f - 1e-3f && d[i] < 360.f) d[i] = 0.f;
    return d;
}

Vec4 asVec4(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

Quat asQuat(Vec4 v) {
    return {v.w, v.x, v.y, v.z};
}

} // namespace

// ---------------------------------------------------------------- requests

Tweens::Request& Tweens::Request::ease(Ease curve) {
    if (Entry* e = owner_ ? owner_->find(id_) : nullptr) e->curve = curve;
    return *this;
}

Tweens::Request& Tweens::Request::delay(float seconds) {
    if (Entry* e = owner_ ? owner_->find(id_) : nullptr) e->delay = seconds > 0.f ? seconds : 0.f;
    return *this;
}

Tweens::Request& Tweens::Request::time(float seconds) {
    if (Entry* e = owner_ ? owner_->find(id_) : nullptr) e->duration = seconds;
    return *this;
}

Tweens::Request& Tweens::Request::loop(Loop type) {
    if (Entry* e = owner_ ? owner_->find(id_) : nullptr) e->loop = type;
    return *this;
}

Tweens::Request& Tweens::Request::onComplete(std::function<void()> fn) {
    if (Entry* e = owner_ ? owner_->find(id_) : nullptr) {
        if (!e->hooks) e->hooks = std::make_unique<Hooks>();
        e->hooks->onComplete = std::move(fn);
    }
    return *this;
}

bool Tweens::Request::running() const {
    const Entry* e = owner_ ? static_cast<const Tweens*>(owner_)->find(id_) : nullptr;
    return e && owner_->live(*e);
}

void Tweens::Request::stop() {
    if (Entry* e = owner_ ? owner_->find(id_) : nullptr) e->dead = true;
}

// ---------------------------------------------------------------- the library

Tweens::Tweens(World& world) : world_(world) {}
Tweens::~Tweens() = default;

Tweens::Request Tweens::add(Object& obj, Kind kind, Vec4 from, Vec4 to, float time, bool fromForm,
                            std::uint8_t axes) {
    Entry e;
    e.id = nextId_++;
    e.kind = kind;
    e.axes = axes;
    e.duration = time;
    e.target = Handle<Object>(&obj);
    e.from = from;
    e.to = to;
    if (kind == Kind::Alpha) {
        Fadable* f = obj.get<Fadable>();
        auto* c = dynamic_cast<Component*>(f);
        if (!c) return {};
        e.fadable = f;
        e.part = Handle<Component>(c);
    }
    if (fromForm) {
        // The way back ends where the object is now; the object jumps to the start at once.
        capture(e, obj);
        e.to = e.from;
        e.from = from;
        e.started = true;
        apply(e, obj, 0.f);
    }
    std::vector<Entry>& list = advancing_ ? incoming_ : entries_;
    list.push_back(std::move(e));
    return {this, list.back().id};
}

Tweens::Request Tweens::addMoveAxis(Object& obj, int axis, float value, float time, bool fromForm) {
    Vec4 v(obj.position(), 0.f);
    v[axis] = value;
    return add(obj, Kind::Position, v, v, time, fromForm, static_cast<std::uint8_t>(1u << axis));
}

Tweens::Request Tweens::moveTo(Object& obj, Vec3 target, float time) {
    return add(obj, Kind::Position, {}, Vec4(target, 0.f), time, false);
}
Tweens::Request Tweens::moveFrom(Object& obj, Vec3 from, float time) {
    return add(obj, Kind::Position, Vec4(from, 0.f), {}, time, true);
}
Tweens::Request Tweens::moveLocalTo(Object& obj, Vec3 target, float time) {
    return add(obj, Kind::LocalPosition, {}, Vec4(target, 0.f), time, false);
}
Tweens::Request Tweens::moveLocalFrom(Object& obj, Vec3 from, float time) {
    return add(obj, Kind::LocalPosition, Vec4(from, 0.f), {}, time, true);
}
Tweens::Request Tweens::moveXTo(Object& obj, float x, float time) {
    return addMoveAxis(obj, 0, x, time, false);
}
Tweens::Request Tweens::moveYTo(Object& obj, float y, float time) {
    return addMoveAxis(obj, 1, y, time, false);
}
Tweens::Request Tweens::moveZTo(Object& obj, float z, float time) {
    return addMoveAxis(obj, 2, z, time, false);
}
Tweens::Request Tweens::moveXFrom(Object& obj, float x, float time) {
    return addMoveAxis(obj, 0, x, time, true);
}
Tweens::Request Tweens::moveYFrom(Object& obj, float y, float time) {
    return addMoveAxis(obj, 1, y, time, true);
}
Tweens::Request Tweens::moveZFrom(Object& obj, float z, float time) {
    return addMoveAxis(obj, 2, z, time, true);
}

Tweens::Request Tweens::scaleTo(Object& obj, Vec3 target, float time) {
    return add(obj, Kind::Scale, {}, Vec4(target, 0.f), time, false);
}
Tweens::Request Tweens::scaleFrom(Object& obj, Vec3 from, float time) {
    return add(obj, Kind::Scale, Vec4(from, 0.f), {}, time, true);
}

Tweens::Request Tweens::rotateTo(Object& obj, Vec3 eulerDegrees, float time) {
    // Targets are often angles read back from the object with one of them changed.
    return add(obj, Kind::Euler, {}, Vec4(snapEuler(eulerDegrees), 0.f), time, false);
}

Tweens::Request Tweens::rotateBy(Object& obj, Vec3 localAxis, float turns, float time) {
    float len = glm::length(localAxis);
    // A zero axis names no rotation; keep the tween (its timing and callback still count).
    Vec3 axis = len > 1e-6f ? localAxis / len : Vec3(0, 0, 1);
    float degrees = len > 1e-6f ? turns * 360.f : 0.f;
    return add(obj, Kind::RotateBy, {}, Vec4(axis, degrees), time, false);
}

Tweens::Request Tweens::fadeTo(Object& obj, float alpha, float time) {
    return add(obj, Kind::Alpha, {}, Vec4(alpha, 0, 0, 0), time, false);
}
Tweens::Request Tweens::fadeFrom(Object& obj, float alpha, float time) {
    return add(obj, Kind::Alpha, Vec4(alpha, 0, 0, 0), {}, time, true);
}

Tweens::Request Tweens::value(Object& owner, float from, float to, float time,
                              std::function<void(float)> onUpdate) {
    Request r = add(owner, Kind::Value, Vec4(from, 0, 0, 0), Vec4(to, 0, 0, 0), time, false);
    if (Entry* e = find(r.id_)) {
        e->started = true; // both ends are known already
        e->hooks = std::make_unique<Hooks>();
        e->hooks->onUpdate = std::move(onUpdate);
    }
    return r;
}

void Tweens::stop(const Object& obj) {
    for (auto* list : {&entries_, &incoming_})
        for (Entry& e : *list)
            if (e.target.get() == &obj) e.dead = true;
}

bool Tweens::isTweening(const Object& obj) const {
    for (auto* list : {&entries_, &incoming_})
        for (const Entry& e : *list)
            if (e.target.get() == &obj && live(e)) return true;
    return false;
}

std::size_t Tweens::count() const {
    std::size_t n = 0;
    for (auto* list : {&entries_, &incoming_})
        for (const Entry& e : *list)
            n += live(e) ? 1 : 0;
    return n;
}

Tweens::Entry* Tweens::find(std::uint64_t id) {
    return const_cast<Entry*>(static_cast<const Tweens*>(this)->find(id));
}

const Tweens::Entry* Tweens::find(std::uint64_t id) const {
    if (id == 0) return nullptr;
    // Both lists stay in id order: requests append, and dropDead keeps the order.
    for (auto* list : {&entries_, &incoming_}) {
        auto it = std::lower_bound(list->begin(), list->end(), id,
                                   [](const Entry& e, std::uint64_t v) { return e.id < v; });
        if (it != list->end() && it->id == id) return &*it;
    }
    return nullptr;
}

bool Tweens::live(const Entry& e) const {
    return !e.dead && e.target.get() && (e.kind != Kind::Alpha || e.part.get());
}

// ---------------------------------------------------------------- frames

void Tweens::advance(float scaledDt) {
    if (advancing_ || !(scaledDt > 0.f)) return;
    advancing_ = true;
    // Requests made from callbacks go to incoming_, so this list neither grows nor moves
    // while it is walked.
    for (Entry& e : entries_) {
        if (e.dead) continue;
        Object* o = e.target.get();
        if (!o || (e.kind == Kind::Alpha && !e.part.get())) {
            e.dead = true;
            continue;
        }
        if (!step(e, *o, scaledDt)) finish(e);
    }
    advancing_ = false;
    if (!incoming_.empty()) {
        std::move(incoming_.begin(), incoming_.end(), std::back_inserter(entries_));
        incoming_.clear();
    }
}

void Tweens::dropDead() {
    if (advancing_) return;
    std::erase_if(entries_, [this](const Entry& e) { return !live(e); });
}

void Tweens::capture(Entry& e, Object& o) const {
    switch (e.kind) {
    case Kind::Position:
        e.from = Vec4(o.position(), 0.f);
        break;
    case Kind::LocalPosition:
        e.from = Vec4(o.localPosition(), 0.f);
        break;
    case Kind::Scale:
        e.from = Vec4(o.localScale(), 0.f);
        break;
    case Kind::Euler:
        e.from = Vec4(snapEuler(o.localEulerAngles()), 0.f);
        break;
    case Kind::RotateBy:
        e.from = asVec4(o.localRotation());
        break;
    case Kind::Alpha:
        e.from = Vec4(e.fadable->alpha(), 0, 0, 0);
        break;
    case Kind::Value:
        break;
    }
}

bool Tweens::step(Entry& e, Object& o, float dt) {
    e.elapsed += dt;
    double run = e.elapsed - e.delay;
    if (run < 0) return true;
    if (!e.started) {
        capture(e, o);
        e.started = true;
    }
    if (!(e.duration > 0.f)) {
        apply(e, o, 1.f);
        return false;
    }
    double u = run / e.duration;
    switch (e.loop) {
    case Loop::None:
        if (run >= e.duration - kEndSlack) {
            apply(e, o, 1.f);
            return false;
        }
        break;
    case Loop::Loop:
        u -= std::floor(u);
        break;
    case Loop::PingPong: {
        double leg = std::floor(u);
        u -= leg;
        // The way back retraces the way out, so the curve runs backwards in time.
        if (static_cast<long long>(leg) & 1) u = 1.0 - u;
        break;
    }
    }
    apply(e, o, eng::ease(e.curve, static_cast<float>(u)));
    return !e.dead; // a value callback may have stopped its own tween
}

void Tweens::apply(Entry& e, Object& o, float k) {
    switch (e.kind) {
    case Kind::Position:
    case Kind::LocalPosition:
    case Kind::Scale: {
        Vec3 v = lerp(Vec3(e.from), Vec3(e.to), k);
        if (e.axes != kAllAxes) {
            Vec3 cur = e.kind == Kind::Position        ? o.position()
                       : e.kind == Kind::LocalPosition ? o.localPosition()
                                                       : o.localScale();
            for (int i = 0; i < 3; ++i)
                if (!(e.axes & (1u << i))) v[i] = cur[i];
        }
        if (e.kind == Kind::Position)
            o.setPosition(v);
        else if (e.kind == Kind::LocalPosition)
            o.setLocalPosition(v);
        else
            o.setLocalScale(v);
        break;
    }
    case Kind::Euler:
        o.setLocalEulerAngles(lerp(Vec3(e.from), Vec3(e.to), k));
        break;
    case Kind::RotateBy: {
        float degrees = k >= 1.f ? e.to.w : e.to.w * k;
        o.setLocalRotation(asQuat(e.from) * glm::angleAxis(glm::radians(degrees), Vec3(e.to)));
        break;
    }
    case Kind::Alpha:
        e.fadable->setAlpha(lerp(e.from.x, e.to.x, k));
        break;
    case Kind::Value:
        if (e.hooks && e.hooks->onUpdate) {
            try {
                e.hooks->onUpdate(lerp(e.from.x, e.to.x, k));
            } catch (const std::exception& ex) {
                reportCallbackError(e, ex.what());
                e.dead = true;
            } catch (...) {
                reportCallbackError(e, "unknown exception");
                e.dead = true;
            }
        }
        break;
    }
}

void Tweens::finish(Entry& e) {
    if (e.dead) return; // stopped, or its callback failed: no completion
    e.dead = true;
    if (!e.hooks || !e.hooks->onComplete) return;
    // Moved out first: the callback may request tweens, or stop this object's tweens.
    auto fn = std::move(e.hooks->onComplete);
    try {
        fn();
    } catch (const std::exception& ex) {
        reportCallbackError(e, ex.what());
    } catch (...) {
        reportCallbackError(e, "unknown exception");
    }
}

void Tweens::reportCallbackError(const Entry& e, const char* what) {
    Object* o = e.target.get();
    world_.log().error((o ? o->path() : std::string("(destroyed object)")) +
                       " tween callback: " + what);
}

} // namespace eng
