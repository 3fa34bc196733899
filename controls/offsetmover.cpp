// The scrolling texture: see offsetmover.h.
#include "offsetmover.h"

#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/World.h"

void offsetmover::start() {
    rend = eng::Handle<eng::MeshRenderer>(object().get<eng::MeshRenderer>());
}

void offsetmover::update() {
    eng::MeshRenderer* r = rend.get();
    if (!r) {
        if (!warnedNoRenderer_) {
            world().log().error("offsetmover: no renderer on " + object().name());
            warnedNoRenderer_ = true;
        }
        return;
    }
    // The product is taken in double: the clock only grows, and a float clock would make the
    // scroll visibly step after a long run.
    const double v = world().time().time * double(scrollSpeed);
    r->material.textureOffset = eng::Vec2(0.f, float(v));
}
