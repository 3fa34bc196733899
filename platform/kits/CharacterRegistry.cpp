/*
 * Holds a list that pairs each character with its optional indicator, both through handles that
 * turn null once the object is gone. Entries with a dead character are cleared out only when a
 * character is added or all are hidden, so the read-only queries meet stale entries and have to
 * test or skip them.
 */
#include "CharacterRegistry.h"

#include "EnemyMarker.h"

#include "engine/World.h"

#include <algorithm>

namespace kits {

// A registry already placed in the scene has announced itself through onAttach, so it is found
// here with its template and canvas settings, and no second one is made.
CharacterRegistry& CharacterRegistry::of(eng::World& world) {
    if (auto* r = world.services().find<CharacterRegistry>()) return *r;
    return world.create("CharacterRegistry").add<CharacterRegistry>();
}

void CharacterRegistry::onAttach() {
    world().services().provide<CharacterRegistry>(*this, *this);
}

eng::Object* CharacterRegistry::add(eng::Object& character) {
    prune();
    for (auto& e : entries_)
        if (e.character.get() == &character) return e.indicator.get();
    // Template and canvas are read only at first registration. A character added before they are
    // set is stored with a null indicator and keeps it, because a repeat call returns from the
    // loop above.
    Entry e{&character, nullptr};
    if (auto* canvas = indicatorCanvas.get(); canvas && !indicatorTemplate.empty()) {
        if (auto* copy = world().instantiate(indicatorTemplate, canvas->position(),
                                             canvas->rotation(), canvas)) {
            e.indicator = copy;
            if (auto* mark = copy->get<EnemyMarker>()) mark->character = &character;
        }
    }
    entries_.push_back(std::move(e));
    return entries_.back().indicator.get();
}

void CharacterRegistry::remove(const eng::Object& character) {
    std::erase_if(entries_, [&](const Entry& e) { return e.character.get() == &character; });
}

bool CharacterRegistry::contains(const eng::Object& character) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.character.get() == &character; });
}

void CharacterRegistry::hideAll() {
    prune();
    for (auto& e : entries_) {
        if (auto* c = e.character.get()) c->setActive(false);
        if (auto* i = e.indicator.get()) i->setActive(false);
    }
}

std::vector<eng::Object*> CharacterRegistry::characters() const {
    std::vector<eng::Object*> out;
    for (auto& e : entries_)
        if (auto* c = e.character.get()) out.push_back(c);
    return out;
}

eng::Object* CharacterRegistry::indicatorOf(const eng::Object& character) const {
    for (auto& e : entries_)
        if (e.character.get() == &character) return e.indicator.get();
    return nullptr;
}

void CharacterRegistry::prune() {
    // A character's object may be gone (destroyed walkers); its indicator goes with it.
    for (auto& e : entries_)
        if (!e.character)
            if (auto* i = e.indicator.get()) i->destroy();
    // Erasing comes second: the entry holds the handle through which the loop above reaches the
    // indicator to destroy.
    std::erase_if(entries_, [](const Entry& e) { return !e.character; });
}

} // namespace kits
