// The registry of the non-player characters of the open scene. Every character registers when
// it starts; the mission switches them all off at once when it is won. A registry can also give
// each character an indicator on the interface: a copy of a template made as a child of a
// canvas object, placed at the canvas's position.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace kits {

class CharacterRegistry : public eng::Component {
public:
    // The scene's registry, the world's CharacterRegistry service; made on an object
    // "CharacterRegistry" the first time it is asked for.
    static CharacterRegistry& of(eng::World& world);

    // Indicator copies: the template's name (see World::registerTemplate) and their parent.
    std::string indicatorTemplate;
    eng::Handle<eng::Object> indicatorCanvas;

    // Registering twice is harmless. Returns the character's indicator, if one was made.
    eng::Object* add(eng::Object& character);
    void remove(const eng::Object& character);
    bool contains(const eng::Object& character) const;

    // Switches off the object of every registered character (and its indicator).
    void hideAll();

    // Live registered characters, in registration order.
    std::vector<eng::Object*> characters() const;
    eng::Object* indicatorOf(const eng::Object& character) const;

protected:
    void onAttach() override;

private:
    struct Entry {
        eng::Handle<eng::Object> character;
        eng::Handle<eng::Object> indicator;
    };
    void prune();
    std::vector<Entry> entries_;
};

} // namespace kits
