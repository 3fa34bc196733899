#include "MissionHooks.h"

namespace kits {

namespace {
struct Link {
    MissionHooks* hooks = nullptr;
    eng::Handle<eng::Tracked> owner;
};
// Never destroyed: a mission controller kept by its instance slot may unregister itself
// while the program's statics are being torn down.
Link& link() {
    static Link* l = new Link();
    return *l;
}
} // namespace

void MissionLink::set(MissionHooks* hooks, const eng::Tracked* owner) {
    link().hooks = hooks;
    link().owner = eng::Handle<eng::Tracked>(const_cast<eng::Tracked*>(owner));
}

void MissionLink::clear(const eng::Tracked* owner) {
    Link& l = link();
    if (l.owner.get() == owner) {
        l.hooks = nullptr;
        l.owner.reset();
    }
}

MissionHooks* MissionLink::get() {
    return link().owner ? link().hooks : nullptr;
}

} // namespace kits
