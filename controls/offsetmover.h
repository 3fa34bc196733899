// Scrolls the main texture of the renderer on its own object along v, scrollSpeed texture
// units per second of scaled game time since the run began, without end. The renderer owns
// its material, so objects sharing the same look elsewhere stay still.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class MeshRenderer;
}

class offsetmover : public eng::Behaviour {
public:
    float scrollSpeed = 0.5f; // texture coordinate units per second

    void start() override;
    void update() override;

private:
    eng::Handle<eng::MeshRenderer> rend; // the renderer of the same object
    bool warnedNoRenderer_ = false;
};
