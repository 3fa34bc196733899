// The mission's radio: see MissionRadio.h.
#include "MissionRadio.h"

#include "GameManager.h"

#include "engine/Log.h"
#include "engine/World.h"

void MissionRadio::start() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) {
        world().log().warning("MissionRadio: no mission controller; the radio stays quiet");
        return;
    }
    // Missions count from 1 and the list from 0: mission 3 switches on Dialogues[2]. An index that
    // matches no entry switches off every dialogue present.
    const int m = gm->SelectedLevel - 1;
    for (int i = 0; i < static_cast<int>(Dialogues.size()); ++i)
        if (eng::Object* d = Dialogues[static_cast<std::size_t>(i)].get()) {
            d->setActive(i == m);
            if (i == m) playing_ = d;
        }
}
