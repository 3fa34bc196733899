/*
 * Keeps delayed calls and coroutine routines for behaviours and runs those that are due in one
 * pass, calls first. Entries hold a handle to their owner, and an empty handle marks an entry as
 * dead, to be swept later. The scheduler owns the coroutine frames it has taken and must destroy
 * each exactly once. While a pass runs, new routines gather in added_ and join the main list at
 * its end, so the list being walked never grows.
 */
#include "Scheduler.h"

#include "World.h"

#include <algorithm>

namespace eng {

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        r.h.destroy();
    for (auto& r : added_)
        r.h.destroy();
}

void Scheduler::addCall(Behaviour& owner, std::string op, double due) {
    calls_.push_back({Handle<Behaviour>(&owner), &owner, std::move(op), due, seq_++});
}

void Scheduler::cancelCalls(const Behaviour& owner, std::string_view op) {
    // Matches on the raw key, which still identifies the owner once the handle is empty. An empty
    // op cancels every call of that owner.
    std::erase_if(
        calls_, [&](const Call& c) { return c.ownerKey == &owner && (op.empty() || c.op == op); });
}

bool Scheduler::hasCall(const Behaviour& owner, std::string_view op) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.ownerKey == &owner && c.owner && (op.empty() || c.op == op);
    });
}

RoutineId Scheduler::addRoutine(Behaviour& owner, Routine r) {
    Running run{Handle<Behaviour>(&owner), &owner, r.release(), nextRoutine_++, 0, 0};
    RoutineId id = run.id;
    // A routine runs at once up to its first wait, as a direct call would.
    double scaledNow = world_.time().time, realNow = world_.time().unscaledTime;
    if (!resume(run, scaledNow, realNow)) {
        run.h.destroy();
        // The id is returned even though the routine has already ended; it then matches nothing in
        // the lists.
        return id;
    }
    (running_ ? added_ : routines_).push_back(run);
    return id;
}

void Scheduler::stopRoutine(const Behaviour& owner, RoutineId id) {
    // Only the handle is cleared, because the routine may be the one running now and a coroutine
    // frame must not be destroyed while it executes.
    for (auto* list : {&routines_, &added_})
        for (auto& r : *list)
            if (r.ownerKey == &owner && r.id == id) r.owner.reset(); // dropped on the next pass
}

void Scheduler::stopRoutines(const Behaviour& owner) {
    for (auto* list : {&routines_, &added_})
        for (auto& r : *list)
            if (r.ownerKey == &owner) r.owner.reset();
}

void Scheduler::dropDead() {
    // A sweep in the middle of a pass would shift the entries that run is indexing.
    if (running_) return;
    std::erase_if(calls_, [](const Call& c) { return !c.owner; });
    std::erase_if(routines_, [](Running& r) {
        if (r.owner) return false;
        r.h.destroy();
        return true;
    });
}

// Returns false when the routine is finished, has thrown or has lost its owner; the caller must
// then destroy the frame. Otherwise it records what the routine waits for next.
bool Scheduler::resume(Running& r, double scaledNow, double realNow) {
    Behaviour* owner = r.owner.get();
    if (!owner) return false;
    bool ok = true;
    world_.guarded(*owner, "routine", [&] {
        r.h.resume();
        if (auto e = r.h.promise().error) {
            r.h.promise().error = nullptr;
            // Set before the rethrow, which hands the error to guarded, so the failure is still
            // known after it.
            ok = false;
            std::rethrow_exception(e);
        }
    });
    if (!ok || r.h.done()) return false;
    auto& p = r.h.promise();
    switch (p.waitKind) {
    case WaitKind::Seconds:
        r.resumeAt = scaledNow + p.waitAmount;
        break;
    case WaitKind::RealSeconds:
        r.resumeAt = realNow + p.waitAmount;
        break;
    default:
        r.resumeAt = 0;
        break;
    }
    // A routine started in a start or per-frame step waits into the next frame too, not just
    // until this frame's routine pass.
    r.waitFrom = world_.time().frameCount;
    return true;
}

void Scheduler::run(double scaledNow, double realNow, bool scaledRan) {
    running_ = true;
    if (scaledRan && !calls_.empty()) {
        // Due calls in the order of their due time, then of scheduling. Calls added while
        // these run wait for the next pass unless already due.
        std::vector<Call> due;
        std::vector<Call> later;
        // The small tolerance absorbs rounding: a call due at 0.1 + 0.2, a hair above 0.3 in
        // doubles, still runs at 0.3.
        for (auto& c : calls_)
            (c.due <= scaledNow + 1e-9 ? due : later).push_back(std::move(c));
        calls_ = std::move(later);
        std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        for (auto& c : due) {
            Behaviour* b = c.owner.get();
            if (!b) continue;
            world_.guarded(*b, "delayed call", [&] { b->call(c.op); });
        }
    }
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        Running& r = routines_[i];
        if (!r.owner) continue;
        auto kind = r.h.promise().waitKind;
        bool ready = false;
        // Real-time waits progress even in a pass without scaled time; frame waits and scaled
        // waits do not. A frame wait recorded in frame 10 is ready from frame 11.
        if (kind == WaitKind::RealSeconds)
            ready = realNow + 1e-9 >= r.resumeAt;
        else if (scaledRan)
            ready = kind == WaitKind::Frame ? world_.time().frameCount > r.waitFrom
                                            : scaledNow + 1e-9 >= r.resumeAt;
        if (!ready) continue;
        // Resumed through a copy, so if the routine stops itself, the cleared owner in the list
        // stays cleared: only the wait times are written back, and the sweep below destroys it.
        Running copy = r;
        if (!resume(copy, scaledNow, realNow)) {
            routines_[i].owner.reset();
            routines_[i].h.destroy();
            // Nulled so that the sweep drops the entry without destroying the frame twice.
            routines_[i].h = {};
        } else {
            routines_[i].resumeAt = copy.resumeAt;
            routines_[i].waitFrom = copy.waitFrom;
        }
    }
    std::erase_if(routines_, [](Running& r) {
        if (!r.h) return true;
        if (r.owner) return false;
        r.h.destroy();
        return true;
    });
    running_ = false;
    for (auto& r : added_)
        routines_.push_back(r);
    added_.clear();
}

} // namespace eng
