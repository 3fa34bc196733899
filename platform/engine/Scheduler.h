// Delayed calls and resumable routines, both in scaled time. Each entry remembers its owner
// through a handle, so an entry whose object is gone is dropped instead of called.
#pragma once

#include "Behaviour.h"
#include "Handle.h"
#include "Routine.h"

#include <string>
#include <vector>

namespace eng {

class World;

class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();

    void addCall(Behaviour& owner, std::string op, double due);
    void cancelCalls(const Behaviour& owner, std::string_view op); // empty op: all
    bool hasCall(const Behaviour& owner, std::string_view op) const;

    RoutineId addRoutine(Behaviour& owner, Routine r);
    void stopRoutine(const Behaviour& owner, RoutineId id);
    void stopRoutines(const Behaviour& owner);
    // Destroys routines of owners that are gone; called at the end of a frame.
    void dropDead();

    // Step 5 of the frame: due calls, then routines. `scaledRan` is false when the time scale
    // held this frame (routines then wait, except for real-time waits).
    void run(double scaledNow, double realNow, bool scaledRan);

    std::size_t callCount() const { return calls_.size(); }
    std::size_t routineCount() const { return routines_.size(); }

private:
    struct Call {
        Handle<Behaviour> owner;
        const Behaviour* ownerKey;
        std::string op;
        double due;
        unsigned long long seq;
    };
    struct Running {
        Handle<Behaviour> owner;
        const Behaviour* ownerKey;
        Routine::HandleType h;
        RoutineId id;
        double resumeAt;        // scaled or real clock, by wait kind
        long long waitFrom = 0; // frame in which a one-frame wait began: it ends in a later one
    };
    // Resumes once; returns false when the routine finished (or failed) and must go.
    bool resume(Running& r, double scaledNow, double realNow);

    World& world_;
    std::vector<Call> calls_;
    std::vector<Running> routines_;
    unsigned long long seq_ = 0;
    RoutineId nextRoutine_ = 1;
    bool running_ = false;
    std::vector<Running> added_; // started while run() iterates
};

} // namespace eng
