/*
 * Each update counts a timer down and, when it runs out, makes one soldier through Enemy::create,
 * until spawned_ reaches count. StartSpawning and StopSpawning only switch this on and off;
 * spawned_ survives both, so a restart resumes the same wave.
 */
#include "EnemySpawner.h"

#include "MissionHooks.h"

#include "engine/World.h"

#include <cmath>
#include <string>

namespace kits {

EnemySpawner::EnemySpawner() {
    op("StartSpawning", &EnemySpawner::StartSpawning);
    op("StopSpawning", &EnemySpawner::StopSpawning);
}

void EnemySpawner::start() {
    if (spawnOnStart) StartSpawning();
}

void EnemySpawner::StartSpawning() {
    if (spawning_) return;
    spawning_ = true;
    nextIn_ = 0;
}

void EnemySpawner::StopSpawning() {
    spawning_ = false;
}

int EnemySpawner::alive() const {
    int n = 0;
    for (auto& s : soldiers_)
        if (auto* e = s.get(); e && !e->dead()) ++n;
    return n;
}

void EnemySpawner::update() {
    if (!spawning_) return;
    if (spawned_ >= count) {
        spawning_ = false;
        return;
    }
    // The mission may hold spawning (a charged power cell waiting to be collected).
    if (MissionHooks* hooks = world().service<MissionHooks>(); hooks && hooks->spawningHeld())
        return;
    // Counted only past the hold check above, so a held wave keeps its remaining wait. The timer
    // is then reset, not topped up, so a long frame brings one soldier and no burst.
    nextIn_ -= world().time().deltaTime;
    if (nextIn_ > 0) return;
    nextIn_ = interval;
    spawnOne();
}

void EnemySpawner::spawnOne() {
    // With 3 points and spawned_ at 4, 4 % 3 picks point 1.
    eng::Vec3 at =
        spawnPoints.empty() ? object().position() : spawnPoints[spawned_ % spawnPoints.size()];
    // Spawned soldiers face the way the spawner faces.
    float heading = object().eulerAngles().y;
    Enemy::Setup s = setup;
    s.name = setup.name + std::to_string(spawned_ + 1);
    Enemy& e = Enemy::create(world(), at, heading, s, object().parent());
    ++spawned_;
    soldiers_.emplace_back(&e);
    if (shootOnSpawn) e.StartShooting();
}

} // namespace kits
