#include "MissionHooks.h"

namespace kits {

namespace {
MissionHooks* hooks_ = nullptr;
eng::Handle<eng::Tracked> owner_;
} // namespace

void MissionLink::set(MissionHooks* hooks, const eng::Tracked* owner) {
    hooks_ = hooks;
    owner_ = eng::Handle<eng::Tracked>(const_cast<eng::Tracked*>(owner));
}

void MissionLink::clear(const eng::Tracked* owner) {
    if (owner_.get() == owner) {
        hooks_ = nullptr;
        owner_.reset();
    }
}

MissionHooks* MissionLink::get() { return owner_ ? hooks_ : nullptr; }

} // namespace kits
