// Brings soldiers into the scene over time: one every `interval` seconds at its spawn points in
// turn, until `count` have come. Spawned soldiers can be told to start shooting at once (an
// attack wave) or to stand or patrol like placed ones.
#pragma once

#include "Enemy.h"

#include "engine/Behaviour.h"
#include "engine/Handle.h"

#include <vector>

namespace kits {

class EnemySpawner : public eng::Behaviour {
public:
    EnemySpawner();

    std::vector<eng::Vec3> spawnPoints; // world positions; empty: the spawner's own position
    float interval = 3.f;
    int count = 5;
    bool spawnOnStart = false;
    bool shootOnSpawn = true;
    Enemy::Setup setup;

    void StartSpawning();
    void StopSpawning();
    bool spawning() const { return spawning_; }
    int spawned() const { return spawned_; }
    // Soldiers it made that are still alive.
    int alive() const;
    const std::vector<eng::Handle<Enemy>>& soldiers() const { return soldiers_; }

    void start() override;
    void update() override;

private:
    void spawnOne();

    bool spawning_ = false;
    int spawned_ = 0;
    float nextIn_ = 0;
    std::vector<eng::Handle<Enemy>> soldiers_;
};

} // namespace kits
