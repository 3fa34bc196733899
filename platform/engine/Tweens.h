// The tween library: move, scale, rotate and fade scene objects over time with an ease curve,
// a delay and a loop type, advanced once per frame in scaled time.
//
//   world.tweens().moveTo(obj, target, 1.5f).ease(Ease::InOutSine).delay(0.2f);
//   world.tweens().scaleFrom(board, Vec3(0), 1.f).ease(Ease::InCubic);
//
// A request that names no time lasts 1 s; no delay means 0, no curve means out-expo, no loop
// type means none. A to-request starts from the value the object has when its delay is over;
// a from-request puts the object at its from-value at once (while its delay runs, too) and
// brings it back to the value it had at the request. Loop types repeat the motion, not the
// delay. Tweens die with their object, and stop(obj) ends them all where they are.
//
// The world calls advance() after delayed calls and routines, only in frames where scaled time
// moved, and dropDead() at the end of every frame.
#pragma once

#include "Ease.h"
#include "Handle.h"
#include "Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class World;
class Object;
class Component;
class Fadable;

enum class Loop : std::uint8_t {
    None,     // once, then the tween ends (and its on-complete runs)
    Loop,     // from the start again at every end, for ever
    PingPong, // there and back for ever, each way taking the tween's time
};

class Tweens {
public:
    // A cheap reference to one requested tween, for setting its options right after the
    // request. It refers by id: once the tween has ended, every setter does nothing. It must
    // not outlive the world whose tweens made it.
    class Request {
    public:
        Request() = default;
        Request& ease(Ease curve);
        Request& delay(float seconds);
        Request& time(float seconds);
        Request& loop(Loop type);
        // Runs once when a tween without a loop reaches its end; not after stop().
        Request& onComplete(std::function<void()> fn);

        // True while the tween exists (waiting out its delay, or running).
        bool running() const;
        // Ends this tween alone, leaving its object where it is.
        void stop();

    private:
        friend class Tweens;
        Request(Tweens* owner, std::uint64_t id) : owner_(owner), id_(id) {}
        Tweens* owner_ = nullptr;
        std::uint64_t id_ = 0;
    };

    explicit Tweens(World& world);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // --- position: world space unless named local ---
    Request moveTo(Object& obj, Vec3 target, float time = 1.f);
    Request moveFrom(Object& obj, Vec3 from, float time = 1.f);
    Request moveLocalTo(Object& obj, Vec3 target, float time = 1.f);
    Request moveLocalFrom(Object& obj, Vec3 from, float time = 1.f);
    // One world coordinate; the other two are left to whatever else moves the object.
    Request moveXTo(Object& obj, float x, float time = 1.f);
    Request moveYTo(Object& obj, float y, float time = 1.f);
    Request moveZTo(Object& obj, float z, float time = 1.f);
    Request moveXFrom(Object& obj, float x, float time = 1.f);
    Request moveYFrom(Object& obj, float y, float time = 1.f);
    Request moveZFrom(Object& obj, float z, float time = 1.f);

    // --- local scale ---
    Request scaleTo(Object& obj, Vec3 target, float time = 1.f);
    Request scaleFrom(Object& obj, Vec3 from, float time = 1.f);

    // --- local rotation ---
    // Euler angles in degrees, interpolated as plain numbers: 350 approached from 10 sweeps
    // through the 340 degrees between them, not the 20 across 0.
    Request rotateTo(Object& obj, Vec3 eulerDegrees, float time = 1.f);
    // `turns` full turns (360 degrees each; negative turns the other way) about an axis of
    // the object's own frame.
    Request rotateBy(Object& obj, Vec3 localAxis, float turns, float time = 1.f);

    // --- opacity, through the object's first Fadable component ---
    // An object without one gets no tween (the request reads as not running).
    Request fadeTo(Object& obj, float alpha, float time = 1.f);
    Request fadeFrom(Object& obj, float alpha, float time = 1.f);

    // A number eased from `from` to `to`, handed to onUpdate every frame it runs; it lives as
    // long as `owner`.
    Request value(Object& owner, float from, float to, float time,
                  std::function<void(float)> onUpdate);

    // Ends every tween on obj (also those still waiting out a delay), leaving it where it is.
    void stop(const Object& obj);
    bool isTweening(const Object& obj) const;
    // Tweens that exist, waiting or running.
    std::size_t count() const;

    // Step 5 of the frame: every tween moves on by the frame's scaled time.
    void advance(float scaledDt);
    // End of frame: forgets tweens that ended or whose object (or faded component) is gone.
    void dropDead();

private:
    enum class Kind : std::uint8_t {
        Position,
        LocalPosition,
        Scale,
        Euler,
        RotateBy,
        Alpha,
        Value
    };

    struct Hooks {
        std::function<void()> onComplete;
        std::function<void(float)> onUpdate;
    };

    struct Entry {
        std::uint64_t id = 0;
        Kind kind = Kind::Position;
        Ease curve = kDefaultEase;
        Loop loop = Loop::None;
        std::uint8_t axes = 7; // bit i: coordinate i is driven
        bool started = false;  // start value known (from-requests know it at once)
        bool dead = false;
        float delay = 0.f;
        float duration = 1.f;
        double elapsed = 0.0; // scaled seconds since the request, delay included
        // Start and end values. Vec3 kinds and Alpha/Value (x) use xyz; RotateBy keeps the
        // start rotation in `from` (x, y, z, w) and the axis and total degrees in `to`.
        Vec4 from{0};
        Vec4 to{0};
        Handle<Object> target;
        Handle<Component> part; // the faded component; empty for other kinds
        Fadable* fadable = nullptr;
        std::unique_ptr<Hooks> hooks; // only when a callback was given
    };

    Request add(Object& obj, Kind kind, Vec4 from, Vec4 to, float time, bool fromForm,
                std::uint8_t axes = 7);
    Request addMoveAxis(Object& obj, int axis, float value, float time, bool fromForm);
    Entry* find(std::uint64_t id);
    const Entry* find(std::uint64_t id) const;
    bool live(const Entry& e) const;
    void capture(Entry& e, Object& o) const;
    // Moves one tween on; false when it has finished.
    bool step(Entry& e, Object& o, float dt);
    void apply(Entry& e, Object& o, float k);
    void finish(Entry& e);
    void reportCallbackError(const Entry& e, const char* what);

    World& world_;
    std::vector<Entry> entries_;  // in id order
    std::vector<Entry> incoming_; // requested while advance() runs, joined after it
    std::uint64_t nextId_ = 1;
    bool advancing_ = false;
};

} // namespace eng
