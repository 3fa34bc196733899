// The arrow toward the power cell. See DirectionManager.h.
#include "DirectionManager.h"

#include "Cell.h"

#include "engine/World.h"

eng::InstanceSlot<DirectionManager> DirectionManager::instance;

DirectionManager::DirectionManager() {
    op("ShowArrow", &DirectionManager::ShowArrow);
}

void DirectionManager::start() {
    instance.take(*this);
    // The cell may sit in a mission that is still switched off.
    if (Cell* cell = world().findFirst<Cell>(true))
        Target = &cell->object();
    else
        world().log().warning("DirectionManager: the scene has no power cell to point at");
}

void DirectionManager::update() {
    eng::Object* player = Player.get();
    if (!player) return;
    object().setPosition(player->position());
    object().setRotation(player->rotation());
    eng::Object* target = Target.get();
    eng::Object* arrow = ArrowObj.get();
    if (!target || !arrow) return;
    const eng::Vec3 t = target->position();
    // Level at the arrow's own height (it rides above the player's feet), so it points
    // along the ground whatever the height of the cell or of the manager's object.
    LookPos = eng::Vec3(t.x, arrow->position().y, t.z);
    arrow->lookAt(LookPos);
}

void DirectionManager::ShowArrow(bool show) {
    if (eng::Object* a = ArrowObj.get()) a->setActive(show);
}
