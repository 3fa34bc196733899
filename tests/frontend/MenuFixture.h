// A headless world with the game's scenes and sounds, for tests that open the real "Menu"
// scene: taps on its buttons by path, frames of fixed length, and which effect the audio
// manager played last. The static slots and flags the menu touches are reset around each test.
#pragma once

#include "TapOn.h"
#include "frontend/Menu.h"
#include "results/AudioManager.h"
#include "results/Settings.h"

#include "scenes/SceneRegistry.h"
#include "scenes/Sounds.h"

#include "engine/Audio.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

struct MenuFixture : ::testing::Test {
    MenuFixture() {
        resetStatics();
        scenes::registerScenes(world);
        static const std::vector<eng::ClipRef> clips = scenes::soundClips();
        for (const auto& c : clips)
            world.audio().addClip(c);
    }
    ~MenuFixture() override { resetStatics(); }

    static void resetStatics() {
        AudioManager::instance.clear();
        Menu::ShowStoreFirst = false;
        Menu::instace = nullptr;
        Settings::SoundOn = true;
        Settings::PrivacyPolicyLink.clear();
    }

    // Opens the menu and lets it settle: its first frame, the delayed start and the entrance.
    void openMenu(float settle = 1.f) {
        ASSERT_TRUE(world.loadSceneNow("Menu"));
        runFor(settle);
    }
    // The story has been told, so the menu opens without it.
    void openMenuAfterStory(float settle = 1.f) {
        world.store().setString("StoryShown", "true");
        openMenu(settle);
    }
    void runFor(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += frame)
            world.advance(frame);
    }
    // A lookup that finds nothing ends the test as failed: nothing after it runs on an
    // object that is not there.
    struct LookupFailed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    eng::Object& object(const std::string& path) {
        eng::Object* o = world.find(path);
        if (!o) {
            ADD_FAILURE() << "no active object " << path;
            throw LookupFailed("no active object " + path);
        }
        return *o;
    }
    bool active(const std::string& name) const {
        for (eng::Object* root : world.roots()) {
            if (root->name() == name) return root->activeInHierarchy();
            if (eng::Object* o = findAnywhere(*root, name)) return o->activeInHierarchy();
        }
        ADD_FAILURE() << "no object " << name;
        return false;
    }
    void tapOn(const std::string& path) { testutil::tapOn(world, path, 5); }
    Menu& menu() {
        Menu* m = Menu::instace.get();
        if (!m) {
            ADD_FAILURE() << "no menu has started";
            throw LookupFailed("no menu has started");
        }
        return *m;
    }
    // The effect number the audio manager's effect player holds, or -1.
    int lastSound() {
        AudioManager* am = AudioManager::instance.get();
        if (!am || am->Sources.size() < 3 || !am->Sources[2]) return -1;
        const eng::ClipRef clip = am->Sources[2]->clip;
        for (std::size_t i = 0; i < am->SoundClips.size(); ++i)
            if (clip && am->SoundClips[i] == clip) return int(i);
        return -1;
    }
    bool logged(const std::string& line) {
        for (const auto& l : world.log().lines())
            if (l == line) return true;
        return false;
    }
    std::string picture(const std::string& path) {
        eng::Image* img = object(path).get<eng::Image>();
        return img ? img->picture() : "<none>";
    }

    static constexpr float frame = 0.05f;
    eng::World world;

private:
    static eng::Object* findAnywhere(const eng::Object& o, const std::string& name) {
        for (const auto& c : o.children()) {
            if (c->name() == name) return c.get();
            if (eng::Object* d = findAnywhere(*c, name)) return d;
        }
        return nullptr;
    }
};
