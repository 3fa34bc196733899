// A headless world with the game's scenes, its sounds and a bare mission scene whose mission
// controller plays the part of the mission just finished. The static slots are emptied first,
// so "no controller has played in this run" holds until a test plays one.
#pragma once

#include "frontend/Loading.h"
#include "mission/GameManager.h"
#include "results/AudioManager.h"

#include "scenes/SceneRegistry.h"
#include "scenes/Sounds.h"

#include "engine/Label.h"
#include "engine/Ui.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ResultsFixture : ::testing::Test {
    ResultsFixture() {
        GameManager::instance.clear();
        AudioManager::instance.clear();
        Loading::LevelToLoad = "Menu";
        scenes::registerScenes(world);
        // Synthesised once for the whole program: the clips are the same every time.
        static const std::vector<eng::ClipRef> clips = scenes::soundClips();
        for (const auto& c : clips)
            world.audio().addClip(c);
        world.registerScene("Mission", [](eng::SceneBuild& b) {
            b.world().create("GameManager").add<GameManager>();
        });
        world.onSceneOpened = [this](const std::string& name) { opened.push_back(name); };
    }
    ~ResultsFixture() override {
        GameManager::instance.clear();
        AudioManager::instance.clear();
        Loading::LevelToLoad = "Menu";
    }

    // Opens the bare mission and lets the kit report `kills` kills; the caller ends it.
    GameManager& playMission(int kills) {
        EXPECT_TRUE(world.loadSceneNow("Mission"));
        world.advance(frame);
        GameManager* gm = GameManager::instance.get();
        EXPECT_NE(gm, nullptr);
        for (int i = 0; i < kills; ++i)
            gm->enemyKilled();
        world.setTimeScale(1.f); // the kit's player start does this in a real mission
        return *gm;
    }
    // Opens a page as the controller's request would, and runs its first frame.
    void openPage(const std::string& scene) {
        ASSERT_TRUE(world.loadSceneNow(scene));
        world.advance(frame);
    }
    std::string text(const std::string& path) const {
        eng::Object* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->get<eng::Label>() ? o->get<eng::Label>()->text() : std::string("<none>");
    }
    void tapOn(const std::string& path) {
        eng::Object* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        auto c = world.ui().screenCenterOf(*o);
        ASSERT_TRUE(c) << path;
        world.ui().pointerDown(7, *c);
        world.ui().pointerUp(7, *c);
    }
    void runFor(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += frame)
            world.advance(frame);
    }

    static constexpr float frame = 0.05f;
    eng::World world;
    std::vector<std::string> opened;
};
