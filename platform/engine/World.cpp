/*
 * Drives the frame and carries objects from creation to release. create() and registerComponent()
 * place things in a scene, wake() and the start queue bring behaviours to life, and the run
 * buckets hold those that get fixed and per-frame steps. destroy() only marks; at the end of the
 * frame flushDestroyed() sends the notices, purges the raw pointer lists and then frees the
 * memory, an order that matters because those lists own nothing. Callbacks can re-enter this code,
 * so queues are moved aside before they are walked, and the woken, enabled and started flags are
 * set before their callbacks run.
 */
#include "World.h"

#include "Audio.h"
#include "Camera.h"
#include "Input.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "Tweens.h"
#include "Ui.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Frames longer than this are treated as this long, so a stall does not run physics and
// timers in one huge jump.
constexpr float kMaxFrame = 0.25f;
// Upper bound on fixed steps in one frame. With a step of 0.02 s, a full 0.25 s frame at normal
// speed would need 12.5 steps: 12 run, and runPhysics() drops the remaining 0.01 s.
constexpr int kMaxPhysicsSteps = 12;
} // namespace

// Tweens, Ui and Scheduler receive a world that is still being built: the scenes and the director
// are declared after them, so their constructors may keep the reference but must not create or
// look up objects through it.
World::World(WorldOptions options)
    : options_(options), rng_(options.seed), tweens_(std::make_unique<Tweens>(*this)),
      input_(std::make_unique<Input>()), audio_(std::make_unique<Audio>()),
      ui_(std::make_unique<Ui>(*this)), store_(SettingsStore::inMemory()),
      scheduler_(std::make_unique<Scheduler>(*this)) {
    input_->setDropReporter(
        [this](std::string_view what) { log_.info("Input: dropped " + std::string(what)); });
}

World::~World() {
    // Tear down while every subsystem is still here: behaviours' onDestroy may use them.
    director_.forgetPending();
    // The roots are copied first because an onDestroy may add or move roots while the notices go
    // out. teardown() frees nothing, so the copied pointers stay good through the loop.
    std::vector<Object*> all;
    for (auto& r : current_.roots)
        all.push_back(r.get());
    for (auto& r : persistent_.roots)
        all.push_back(r.get());
    for (Object* o : all)
        teardown(*o);
    // The raw pointer lists are emptied before clearing the roots frees what they point to. Owned
    // services and the scheduler go last, so they are still there while objects are destroyed.
    behaviours_.clear();
    runBuckets_.clear();
    startQueue_.clear();
    current_.roots.clear();
    persistent_.roots.clear();
    services_.releaseOwned();
    scheduler_.reset();
}

// ---------------------------------------------------------------- frame

void World::advance(float realDt) {
    // A negative, infinite or NaN duration becomes a frame of zero length; its starts and updates
    // still run.
    if (!std::isfinite(realDt) || realDt < 0) realDt = 0;
    realDt = std::min(realDt, kMaxFrame);
    inFrame_ = true;
    time_.unscaledDeltaTime = realDt;
    // Scaled time is fixed here for the whole frame, so a time scale changed by a behaviour shows
    // in the next one. A 0.4 s stall at scale 0.5 is first cut to 0.25 s, then gives a deltaTime
    // of 0.125 s.
    time_.deltaTime = realDt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDt;
    ++time_.frameCount;
    audio_->setClock(time_.unscaledTime);

    runPhysics();
    runStarts();
    runUpdates();
    // The scheduler runs even while scaled time stands still, because it is also given the
    // unscaled clock; the flag tells it whether scaled time moved. Tweens are skipped in such a
    // frame.
    scheduler_->run(time_.time, time_.unscaledTime, time_.deltaTime > 0);
    if (time_.deltaTime > 0) tweens_->advance(time_.deltaTime);
    endOfFrame();
    inFrame_ = false;
}

void World::advanceFor(float seconds, float frameDt) {
    if (frameDt <= 0) return;
    // The small slack absorbs float error in the division: one second at 1/60 must give 60 frames,
    // not 61 when the quotient lands just above 60. A real remainder still rounds up, so 0.05 s at
    // 0.02 s runs 3 frames.
    int frames = static_cast<int>(std::ceil(seconds / frameDt - 1e-4));
    for (int i = 0; i < frames; ++i) {
        // advance() does not begin the input frame itself, so that is done here before each one.
        input_->beginFrame();
        advance(frameDt);
    }
}

// Collects scaled time and spends it in whole fixed steps, carrying the rest over. With 1/60 s
// frames and a 0.02 s step, the first frame leaves 0.0167 s and runs no step; the second reaches
// 0.0333 s, runs one and leaves 0.0133 s.
void World::runPhysics() {
    physicsClock_ += time_.deltaTime;
    const float fdt = time_.fixedDeltaTime;
    int steps = 0;
    float frameDelta = time_.deltaTime;
    // The tolerance lets a step run when rounding leaves the clock a hair short of it. The clock
    // may then dip just below zero, which the next frame makes up.
    while (physicsClock_ + 1e-7 >= fdt && steps < kMaxPhysicsSteps) {
        physicsClock_ -= fdt;
        ++steps;
        time_.fixedTime += fdt;
        // Code called from a fixed step reads the fixed length as deltaTime. The frame's own value
        // is put back after the loop, since updates, the scheduler and tweens depend on it.
        time_.deltaTime = fdt;
        runPass("fixedUpdate", [](Behaviour* b) { b->fixedUpdate(); });
        if (physics_) physics_->fixedStep(fdt);
    }
    // At the cap the backlog is thrown away rather than carried over, so one slow frame does not
    // burden the following ones with catch-up steps.
    if (steps == kMaxPhysicsSteps) physicsClock_ = 0;
    time_.deltaTime = frameDelta;
}

void World::runStarts() {
    // Starts may create behaviours that must also start before their first per-frame step.
    for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
        // The queue is swapped out so that a start() which queues more behaviours does not disturb
        // this loop; they are taken in the next round. After 16 rounds the rest wait for the next
        // call.
        std::vector<Behaviour*> queue;
        queue.swap(startQueue_);
        for (Behaviour* b : queue) {
            // The flag is cleared before the checks, so a behaviour skipped here because it is
            // inactive can be queued again by behaviourActivityChanged() once it is enabled.
            b->queuedForStart_ = false;
            if (b->dead_ || b->started_ || !b->woken_ || !b->isActiveAndEnabled()) continue;
            // Set before start() runs: a start() that switches its own behaviour off and on is not
            // queued again, and one that throws is not retried.
            b->started_ = true;
            b->refreshRunning();
            guarded(*b, "start", [b] { b->start(); });
        }
    }
}

void World::runUpdates() {
    // Behaviours added during this pass get their first per-frame step next frame, after
    // their start step.
    runPass("update", [](Behaviour* b) { b->update(); });
}

// Calls fn on the running behaviours, bucket by bucket in ascending update order. While inPass_ is
// set, runningChanged() adds nothing to the lists and only nulls slots, so the indices and the
// size read up front stay right; null entries are behaviours that stopped.
template <class F>
void World::runPass(const char* step, F&& fn) {
    inPass_ = true;
    for (std::size_t k = 0; k < runBuckets_.size(); ++k) {
        std::size_t n = runBuckets_[k].list.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Behaviour* b = runBuckets_[k].list[i]) guarded(*b, step, [&] { fn(b); });
    }
    // Must be cleared before compacting, because compactRunList() returns at once during a pass.
    inPass_ = false;
    compactRunList();
}

// Finds the bucket by binary search, inserting an empty one where it keeps the orders ascending.
// An insertion can move the other buckets, so the returned reference is for immediate use.
World::RunBucket& World::bucketFor(int order) {
    auto it = std::lower_bound(runBuckets_.begin(), runBuckets_.end(), order,
                               [](const RunBucket& r, int o) { return r.order < o; });
    if (it == runBuckets_.end() || it->order != order)
        it = runBuckets_.insert(it, RunBucket{order, {}, 0});
    return *it;
}

// Keeps runSlot_ equal to the behaviour's index in its bucket, so stopping needs no search: when B
// leaves [A, B, C] the list becomes [A, null, C] with one hole. Joining and leaving both look the
// bucket up by updateOrder(), which therefore must not change while the behaviour is running.
void World::runningChanged(Behaviour& b) {
    if (b.running_ && inPass_) {
        // Joins after the pass: the lists must not change shape under it.
        joining_.push_back(&b);
    } else if (b.running_) {
        RunBucket& r = bucketFor(b.updateOrder());
        b.runSlot_ = static_cast<std::int32_t>(r.list.size());
        r.list.push_back(&b);
    } else if (b.runSlot_ >= 0) {
        RunBucket& r = bucketFor(b.updateOrder());
        r.list[static_cast<std::size_t>(b.runSlot_)] = nullptr;
        b.runSlot_ = -1;
        ++r.holes;
    }
}

void World::compactRunList() {
    if (inPass_) return;
    // Newcomers of the pass join now. One that stopped again meanwhile is dropped by the running_
    // check, and one listed twice is added once, because its slot is set the first time.
    auto joining = std::move(joining_);
    joining_.clear();
    for (Behaviour* b : joining)
        if (b->running_ && b->runSlot_ < 0) runningChanged(*b);
    for (RunBucket& r : runBuckets_) {
        if (r.holes == 0) continue;
        std::size_t out = 0;
        for (Behaviour* b : r.list)
            if (b) {
                // Survivors slide down in their old order and their slots are rewritten: [A, null,
                // C] becomes [A, C], with C moving from slot 2 to slot 1.
                b->runSlot_ = static_cast<std::int32_t>(out);
                r.list[out++] = b;
            }
        r.list.resize(out);
        r.holes = 0;
    }
}

void World::reportStepError(Behaviour& b, const char* step, const char* what) {
    Object* o = b.ownerOrNull();
    log_.error((o ? o->path() : std::string("(destroyed object)")) + " " + b.typeName() + "." +
               step + ": " + what);
}

// ---------------------------------------------------------------- objects

SceneData& World::buildTarget() {
    SceneData* s = director_.building();
    return s ? *s : current_;
}

// The parent's child list or the scene's root list owns the new object; callers only get a
// reference. A child takes over its parent's scene and active state directly, with no notices
// needed, as it has just been made.
Object& World::create(std::string name, Object* parent) {
    std::unique_ptr<Object> o(new Object(*this, std::move(name)));
    Object& ref = *o;
    if (parent) {
        ref.parent_ = parent;
        ref.scene_ = parent->scene_;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(o));
    } else {
        SceneData& s = buildTarget();
        ref.scene_ = &s;
        s.roots.push_back(std::move(o));
    }
    return ref;
}

void World::registerComponent(Component& c) {
    Object& o = c.object();
    if (auto* cam = dynamic_cast<Camera*>(&c)) cameras_.push_back(cam);
    // Inside a wake batch or a scene still being built, wake steps are held back so that awake()
    // finds the finished tree instead of a half-built one. Outside those, a component on an active
    // object is told at once, and a behaviour on an inactive one is woken when it becomes active.
    bool deferred = wakeBatch_ > 0 || director_.isPending(o.scene_);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        behaviours_.push_back(b);
        if (deferred)
            wakeQueue_.push_back(b);
        else if (o.activeInHierarchy())
            wake(*b);
        return;
    }
    if (deferred)
        deferredNotices_.push_back(Handle<Component>(&c));
    else if (o.activeInHierarchy())
        c.onHierarchyActiveChanged(true);
}

// Runs awake(), then onEnable() if the behaviour is still active, and queues its start. Setting
// woken_ first keeps a nested call from running awake() twice.
void World::wake(Behaviour& b) {
    if (b.woken_ || b.dead_) return;
    b.woken_ = true;
    guarded(b, "awake", [&] { b.awake(); });
    // Checked afresh because awake() may have disabled the behaviour, or toggled it so that
    // behaviourActivityChanged() has already sent onEnable().
    if (!b.dead_ && b.isActiveAndEnabled() && !b.enabledNotified_) {
        b.enabledNotified_ = true;
        guarded(b, "onEnable", [&] { b.onEnable(); });
    }
    if (!b.started_) queueStart(b);
    b.refreshRunning();
}

void World::queueStart(Behaviour& b) {
    if (b.queuedForStart_ || b.started_) return;
    b.queuedForStart_ = true;
    startQueue_.push_back(&b);
}

// Turns activity changes into callbacks. enabledNotified_ pairs them: onDisable() is sent only
// after an onEnable(), and repeated reports of the same state send nothing. The first activation
// goes through wake() so that awake() comes first.
void World::behaviourActivityChanged(Behaviour& b, bool active) {
    if (b.dead_) return;
    Object* o = b.ownerOrNull();
    bool deferred = wakeBatch_ > 0 || (o && director_.isPending(o->scene_));
    if (active) {
        if (!b.woken_) {
            if (!deferred) wake(b);
            return;
        }
        if (!b.enabledNotified_ && b.isActiveAndEnabled()) {
            b.enabledNotified_ = true;
            guarded(b, "onEnable", [&] { b.onEnable(); });
        }
        if (!b.started_) queueStart(b);
    } else if (b.enabledNotified_) {
        b.enabledNotified_ = false;
        guarded(b, "onDisable", [&] { b.onDisable(); });
    }
    b.refreshRunning();
}

void World::beginWakeBatch() {
    ++wakeBatch_;
}

void World::endWakeBatch() {
    // Only the outermost end wakes anything: after two begins, the first end lowers the count to 1
    // and returns, the second reaches 0 and continues. An end without a begin is ignored.
    if (wakeBatch_ == 0 || --wakeBatch_ > 0) return;
    wakeHeld();
}

// Wakes what a batch or a scene build held back, in creation order, then tells the other
// components of active objects that they are live.
void World::wakeHeld() {
    // Both lists are moved out first, so an awake() that opens a batch of its own releases just
    // what that batch held. Behaviours that are inactive by now leave the queue here and are woken
    // when they are activated.
    auto queue = std::move(wakeQueue_);
    wakeQueue_.clear();
    auto notices = std::move(deferredNotices_);
    deferredNotices_.clear();
    for (Behaviour* b : queue)
        if (!b->dead_ && b->isActiveAndEnabled()) wake(*b);
    for (auto& h : notices)
        if (Component* c = h.get(); c && c->attached() && c->object().activeInHierarchy())
            c->onHierarchyActiveChanged(true);
}

void World::destroy(Object& o) {
    if (o.markedForDestroy_) return;
    o.markedForDestroy_ = true;
    // A handle is kept rather than a pointer because the object may be freed along with an
    // ancestor before its own entry is processed.
    destroyObjects_.push_back(Handle<Object>(&o));
}

void World::destroy(Component& c) {
    if (c.markedForDestroy_) return;
    c.markedForDestroy_ = true;
    destroyComponents_.push_back(Handle<Component>(&c));
}

void World::keepAcrossScenes(Object& o) {
    if (o.parent_) o.setParent(nullptr, true);
    if (o.scene_ == &persistent_) return;
    SceneData* from = o.scene_;
    if (!from) return;
    for (auto it = from->roots.begin(); it != from->roots.end(); ++it)
        if (it->get() == &o) {
            // Ownership moves between the root lists without touching the object itself, so
            // pointers to it and its descendants stay valid.
            auto owned = std::move(*it);
            from->roots.erase(it);
            persistent_.roots.push_back(std::move(owned));
            break;
        }
    // Each descendant stores its own scene pointer, and the live-scene tests and lookups read it,
    // so the whole subtree has to be switched over.
    std::vector<Object*> stack{&o};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        x->scene_ = &persistent_;
        for (auto& ch : x->children_)
            stack.push_back(ch.get());
    }
}

// Runs the destruction notices of a whole subtree; the memory is freed later.
void World::teardown(Object& o) {
    o.markedForDestroy_ = true;
    for (auto& ch : o.children_)
        teardown(*ch);
    // Indexed, with the size read each time, because a notice may add a component to this object
    // and move the vector's storage.
    for (std::size_t i = 0; i < o.components_.size(); ++i)
        destroyComponentNotices(*o.components_[i]);
}

// Sends onDisable() if an onEnable() is outstanding, then onDestroy() if the behaviour was ever
// woken, then onDetach(). A behaviour already dead returns early, so destroying it both directly
// and with its object sends its notices once.
void World::destroyComponentNotices(Component& c) {
    c.markedForDestroy_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->dead_) return;
        if (b->enabledNotified_) {
            b->enabledNotified_ = false;
            guarded(*b, "onDisable", [b] { b->onDisable(); });
        }
        if (b->woken_) guarded(*b, "onDestroy", [b] { b->onDestroy(); });
        b->dead_ = true;
        b->refreshRunning();
        anyBehaviourDead_ = true;
    }
    try {
        c.onDetach();
    } catch (const std::exception& e) {
        log_.error(c.typeName() + ".onDetach: " + e.what());
    }
}

// Must run before the memory of dead behaviours is released, since these lists hold plain
// pointers. joining_ is filtered first because compactRunList() reads its entries.
void World::compactBehaviours() {
    if (!anyBehaviourDead_) return;
    anyBehaviourDead_ = false;
    std::erase_if(joining_, [](Behaviour* b) { return b->dead_; });
    compactRunList();
    std::erase_if(behaviours_, [](Behaviour* b) { return b->dead_; });
    std::erase_if(startQueue_, [](Behaviour* b) { return b->dead_; });
    std::erase_if(wakeQueue_, [](Behaviour* b) { return b->dead_; });
}

void World::freeObject(Object& o) {
    auto takeFrom = [&](std::vector<std::unique_ptr<Object>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == &o) {
                // The pointer is taken out before the erase so that the subtree's destructors run
                // only after the list is whole again.
                auto owned = std::move(*it);
                list.erase(it);
                return owned;
            }
        return std::unique_ptr<Object>();
    };
    auto owned = o.parent_ ? takeFrom(o.parent_->children_)
                           : (o.scene_ ? takeFrom(o.scene_->roots) : nullptr);
    // `owned` is freed here; its destructor ends every lifetime in the subtree.
}

void World::freeComponent(Component& c) {
    Object* o = c.owner_;
    if (!o) return;
    for (auto it = o->components_.begin(); it != o->components_.end(); ++it)
        if (*it == &c) {
            o->components_.erase(it);
            // Comes before release() because the camera check needs a live component for its
            // dynamic_cast. A component with retained_ set is detached and its lifetime ended, but
            // it is not released here.
            componentFreed(c);
            c.endLifetime();
            c.owner_ = nullptr;
            if (!c.retained_) Component::release(&c);
            return;
        }
}

void World::flushDestroyed() {
    // Notices may mark more objects; keep going until nothing new is marked.
    std::vector<Handle<Object>> objects;
    std::vector<Handle<Component>> components;
    // Works in rounds: if A's onDestroy() destroys B, B gets its notices in the second round and
    // both are freed together afterwards. Anything still marked after 64 rounds stays listed for
    // the next frame.
    for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty());
         ++round) {
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : objs)
            if (Object* o = h.get()) {
                teardown(*o);
                objects.push_back(h);
            }
        for (auto& h : comps)
            if (Component* c = h.get()) {
                destroyComponentNotices(*c);
                components.push_back(h);
            }
    }
    compactBehaviours();
    // Single components go before objects, while their owners still exist, because freeComponent()
    // has to unlink them from the owner's list.
    for (auto& h : components)
        if (Component* c = h.get()) freeComponent(*c);
    for (auto& h : objects)
        if (Object* o = h.get()) freeObject(*o); // children of a freed parent already read empty
}

void World::endOfFrame() {
    flushDestroyed();
    scheduler_->dropDead();
    tweens_->dropDead();
    long long opened = scenesOpened_;
    director_.endOfFrame();
    // A scene that opened now starts before it is first drawn, as it would had it been
    // there at the start of the frame.
    if (scenesOpened_ != opened) runStarts();
}

// ---------------------------------------------------------------- finding

std::vector<Object*> World::roots() const {
    std::vector<Object*> out;
    out.reserve(current_.roots.size() + persistent_.roots.size());
    for (auto& r : current_.roots)
        out.push_back(r.get());
    for (auto& r : persistent_.roots)
        out.push_back(r.get());
    return out;
}

// Empty parts are dropped, so "/PausePanel//Resume/" gives PausePanel and Resume. The parts are
// views into path and live no longer than its text.
static void splitPath(std::string_view path, std::vector<std::string_view>& parts) {
    while (!path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
}

// Compares names from the object upwards, last part first. "PausePanel/Resume" fits a Resume
// directly under a PausePanel at any depth; with a leading slash, that PausePanel must also be a
// root. cur stops at the object matching the first part, which is what the anchored test needs.
// parts must not be empty, which find() ensures.
static bool matchesPath(const Object& o, const std::vector<std::string_view>& parts,
                        bool anchored) {
    const Object* cur = &o;
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (!cur || cur->name() != parts[i]) return false;
        if (i > 0) cur = cur->parent();
    }
    return !anchored || cur->parent() == nullptr;
}

// Active objects not marked for destruction, depth first in scene order (the open scene's
// roots, then the survivors'); stops at the first object for which visit returns true.
template <class F>
Object* World::walkLive(F&& visit) const {
    std::vector<Object*> stack;
    auto rs = roots();
    // Pushed in reverse so that the stack pops the first root, and below the first child, first.
    // Skipping an object also skips its subtree, as its children are not pushed.
    for (auto it = rs.rbegin(); it != rs.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy() || o->markedForDestroy()) continue;
        if (visit(*o)) return o;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

Object* World::find(std::string_view nameOrPath) const {
    std::vector<std::string_view> parts;
    bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    splitPath(nameOrPath, parts);
    if (parts.empty()) return nullptr;
    return walkLive([&](const Object& o) {
        return o.name() == parts.back() && matchesPath(o, parts, anchored);
    });
}

// Expects o.tag() to hold the new tag already, with the old one passed as from. Empty lists are
// removed so that tags no longer in use leave no entry behind.
void World::tagChanged(Object& o, std::string_view from) {
    if (auto it = tagged_.find(from); it != tagged_.end()) {
        std::erase(it->second, &o);
        if (it->second.empty()) tagged_.erase(it);
    }
    if (o.tag() != "Untagged") tagged_[o.tag()].push_back(&o);
}

void World::objectFreed(Object& o) {
    if (o.tag() == "Untagged") return;
    if (auto it = tagged_.find(o.tag()); it != tagged_.end()) {
        std::erase(it->second, &o);
        if (it->second.empty()) tagged_.erase(it);
    }
}

void World::componentFreed(Component& c) {
    if (auto* cam = dynamic_cast<Camera*>(&c)) std::erase(cameras_, cam);
}

bool World::inLiveScene(const Object& o) const {
    return o.scene_ == &current_ || o.scene_ == &persistent_;
}

// What a walk of roots() would see: active, in a live scene, with nothing on the way up marked
// for destruction.
bool World::findable(const Object& o) const {
    if (!o.activeInHierarchy() || !inLiveScene(o)) return false;
    // destroy() marks only the object it is given until the end of the frame, so a doomed ancestor
    // can be found only by climbing.
    for (const Object* x = &o; x; x = x->parent_)
        if (x->markedForDestroy_) return false;
    return true;
}

bool World::inSceneOrder(const Object& a, const Object& b) const {
    // Each object's place as the child indices from its root down, behind the rank of its
    // scene and its root; scene order is the order of those paths.
    auto place = [this](const Object& o) {
        // Built from the object up and then reversed. The first child of the open scene's second
        // root gives {0, 1, 0}; its root gives {0, 1}, which is a prefix and so sorts earlier; the
        // first survivor gives {1, 0} and follows both.
        std::vector<std::size_t> path;
        const Object* x = &o;
        for (; x->parent_; x = x->parent_) {
            const auto& sibs = x->parent_->children_;
            std::size_t i = 0;
            while (i < sibs.size() && sibs[i].get() != x)
                ++i;
            path.push_back(i);
        }
        const SceneData* scene = x->scene_;
        std::size_t i = 0;
        if (scene)
            while (i < scene->roots.size() && scene->roots[i].get() != x)
                ++i;
        path.push_back(i);
        path.push_back(scene == &current_ ? 0 : scene == &persistent_ ? 1 : 2);
        std::reverse(path.begin(), path.end());
        return path;
    };
    return place(a) < place(b);
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return out;
    for (Object* o : it->second)
        if (findable(*o)) out.push_back(o);
    // The index lists objects in the order they were tagged, so the matches need sorting into
    // scene order.
    if (out.size() > 1)
        std::sort(out.begin(), out.end(),
                  [this](const Object* a, const Object* b) { return inSceneOrder(*a, *b); });
    return out;
}

Object* World::findWithTag(std::string_view tag) const {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    // One pass keeps the earliest match, which gives the first entry of findAllWithTag() without
    // building or sorting a list.
    Object* best = nullptr;
    for (Object* o : it->second)
        if (findable(*o) && (!best || inSceneOrder(*o, *best))) best = o;
    return best;
}

std::vector<Camera*> World::cameras() const {
    std::vector<Camera*> out;
    out.reserve(cameras_.size());
    for (Camera* c : cameras_)
        if (Object* o = c->ownerOrNull(); o && !c->markedForDestroy_ && inLiveScene(*o))
            out.push_back(c);
    return out;
}

// ---------------------------------------------------------------- misc

void World::setStore(std::unique_ptr<SettingsStore> store) {
    // A null store is ignored and the present one kept, because store() dereferences the pointer
    // unchecked.
    if (store) store_ = std::move(store);
}

void World::openURL(std::string url) {
    requests_.urlsToOpen.push_back(std::move(url));
}

float World::randomRange(float lo, float hi) {
    return rng_.range(lo, hi);
}

int World::randomRange(int lo, int hiExclusive) {
    return rng_.range(lo, hiExclusive);
}

void World::setScreenSize(int w, int h) {
    // Sizes are held at 1 or more, so a 0 by 720 window is stored as 1 by 720 and dividing by
    // either side stays defined.
    options_.screenWidth = std::max(1, w);
    options_.screenHeight = std::max(1, h);
}

} // namespace eng
