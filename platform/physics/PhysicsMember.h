// What colliders and rigid bodies share: they join their world's physics when attached and
// leave it when detached, and tell it whenever their object's activity or their own settings
// change, so the physics world brings that object up to date at once.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace physics {

class PhysicsWorld;

class PhysicsMember : public eng::Component {
protected:
    void onAttach() override;
    void onDetach() override;
    void onHierarchyActiveChanged(bool active) override;

    // Registers with, or leaves, the physics world's lists of this kind of member.
    virtual void join(PhysicsWorld& pw) = 0;
    virtual void leave(PhysicsWorld& pw) = 0;

    // The physics world brings this member's object up to date.
    void refresh();
    // A setting that needs the Bullet object made anew changed.
    void settingsChanged() {
        needsRebuild_ = true;
        refresh();
    }

    eng::Handle<PhysicsWorld> physics_;
    bool activeNotified_ = false;
    bool detaching_ = false;
    bool needsRebuild_ = false;

private:
    friend class PhysicsWorld;
};

} // namespace physics
