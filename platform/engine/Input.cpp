/*
 * Turns device events into state that stays readable for one frame. Event calls update held state
 * (live touches, keys, axis values) and also record edges and deltas, which last until beginFrame
 * wipes them, so a frame's events must arrive after beginFrame and before the queries. Named
 * buttons and axes hold no state of their own: each query works them out from the raw keys and
 * axes through the binding. Non-finite input is stopped on entry and reported through dropped.
 */
#include "Input.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Input::beginFrame() {
    // Finished touches must go before the loop below, which would otherwise turn them Stationary
    // and keep them for good.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    pressed_.clear();
    released_.clear();
    deltas_.clear();
    droppedThisFrame_.clear();
}

void Input::dropped(std::string_view what) {
    // The message text itself is the key, so a stream of bad events reports each kind once until
    // beginFrame clears the list.
    if (std::find(droppedThisFrame_.begin(), droppedThisFrame_.end(), what) !=
        droppedThisFrame_.end())
        return;
    droppedThisFrame_.emplace_back(what);
    if (report_) report_(what);
}

// Skips finished touches, so a finger that lifts and lands again within one frame gets a second
// entry with the same id.
Touch* Input::findTouch(int id) {
    for (auto& t : touches_)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

void Input::touchDown(int id, Vec2 pos) {
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y))
        return dropped("a touch down at a position that is not a number");
    if (findTouch(id)) return touchMove(id, pos); // a second down for a live finger moves it
    touches_.push_back({id, pos, Vec2(0), TouchPhase::Began});
}

void Input::touchMove(int id, Vec2 pos) {
    Touch* t = findTouch(id);
    if (!t) return dropped("a touch move for a finger that is not down");
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y))
        return dropped("a touch move to a position that is not a number");
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // A touch that lands and moves in one frame stays Began, so readers still see its start; the
    // movement shows in deltaPosition.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::touchUp(int id, Vec2 pos) {
    Touch* t = findTouch(id);
    if (!t) return dropped("a touch up for a finger that is not down");
    // A bad position does not stop the release: the touch ends where it last was.
    if (std::isfinite(pos.x) && std::isfinite(pos.y)) {
        t->deltaPosition += pos - t->position;
        t->position = pos;
    }
    t->phase = TouchPhase::Ended;
}

void Input::touchCancel(int id) {
    if (Touch* t = findTouch(id))
        t->phase = TouchPhase::Canceled;
    else
        dropped("a touch cancel for a finger that is not down");
}

void Input::setKey(std::string_view key, bool down) {
    auto it = keys_.find(key);
    bool was = it != keys_.end() && it->second;
    // Repeated downs for a held key make no new edge, nor does an up for a key that was not held.
    if (was == down) return;
    keys_[std::string(key)] = down;
    (down ? pressed_ : released_)[std::string(key)] = true;
}

void Input::addRawDelta(std::string_view axis, float delta) {
    if (!std::isfinite(delta)) return dropped("an axis movement that is not a number");
    deltas_[std::string(axis)] += delta;
}

void Input::setRawAxis(std::string_view axis, float value) {
    if (!std::isfinite(value)) {
        dropped("an axis value that is not a number");
        // A bad reading centres the axis instead of leaving its last value held.
        value = 0;
    }
    axes_[std::string(axis)] = std::clamp(value, -1.f, 1.f);
}

void Input::releaseAll() {
    for (auto& [k, down] : keys_)
        if (down) {
            down = false;
            // Records the edge as setKey does, so getKeyUp sees the forced release until the next
            // beginFrame.
            released_[k] = true;
        }
    axes_.clear();
    for (auto& t : touches_)
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
}

static bool lookup(const std::map<std::string, bool, std::less<>>& m, std::string_view k) {
    auto it = m.find(k);
    return it != m.end() && it->second;
}

bool Input::getKey(std::string_view key) const {
    return lookup(keys_, key);
}
bool Input::getKeyDown(std::string_view key) const {
    return lookup(pressed_, key);
}
bool Input::getKeyUp(std::string_view key) const {
    return lookup(released_, key);
}

float Input::rawAxis(std::string_view axis) const {
    float v = 0;
    // A name present in both maps yields the sum of its frame delta and its held value.
    if (auto it = deltas_.find(axis); it != deltas_.end()) v += it->second;
    if (auto it = axes_.find(axis); it != axes_.end()) v += it->second;
    return v;
}

const Binding* Input::binding(std::string_view name) const {
    auto it = bindings_.find(name);
    return it == bindings_.end() ? nullptr : &it->second;
}

bool Input::getButton(std::string_view name) const {
    const Binding* b = binding(name);
    if (!b) return false;
    return std::any_of(b->positive.begin(), b->positive.end(),
                       [&](const std::string& k) { return getKey(k); });
}

bool Input::getButtonDown(std::string_view name) const {
    const Binding* b = binding(name);
    if (!b) return false;
    // Down only if no other key of the button was already held.
    bool anyDown = false, heldBefore = false;
    for (auto& k : b->positive) {
        // With "w" held, pressing a second key of the same button gives no new down. A key tapped
        // and released within the frame still counts, since its edge outlives the hold.
        if (getKeyDown(k))
            anyDown = true;
        else if (getKey(k))
            heldBefore = true;
    }
    return anyDown && !heldBefore;
}

bool Input::getButtonUp(std::string_view name) const {
    const Binding* b = binding(name);
    if (!b) return false;
    bool anyUp = std::any_of(b->positive.begin(), b->positive.end(),
                             [&](const std::string& k) { return getKeyUp(k); });
    // Letting go of one key is not an up while another still holds the button.
    return anyUp && !getButton(name);
}

float Input::getAxis(std::string_view name) const {
    const Binding* b = binding(name);
    if (!b) return 0;
    float v = 0;
    for (auto& k : b->positive)
        if (getKey(k)) {
            v += 1;
            // Several held keys count once, so a positive and a negative key together give 0.
            break;
        }
    for (auto& k : b->negative)
        if (getKey(k)) {
            v -= 1;
            break;
        }
    for (auto& a : b->analog)
        v += rawAxis(a) * b->analogScale;
    if (b->invert) v = -v;
    // Analog input is not clamped, so the result can pass 1: a held key plus a delta of 3 at scale
    // 0.5 gives 2.5. Only a non-finite sum, as from an overflowing scale, becomes 0.
    if (!std::isfinite(v)) return 0;
    return v;
}

} // namespace eng
