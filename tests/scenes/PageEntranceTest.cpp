// The real pages' entrances: every element an entrance moves or grows follows its recipe's
// delay, duration and ease curve, frame by frame; and every button takes a press at its place
// while its face is still arriving.
#include "frontend/Loading.h"
#include "frontend/Menu.h"
#include "mission/GameManager.h"
#include "results/AudioManager.h"
#include "results/Settings.h"
#include "scenes/SceneRegistry.h"

#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Ease;
using eng::Vec3;

constexpr float kFrame = 0.01f;

enum class Motion { X, Y, Scale };

// One element of a page and the tween its entrance gives it.
struct Arrival {
    const char* path;
    Motion motion;
    float offset; // from-value minus the element's own coordinate; unused for Scale
    float delay;
    float duration;
    Ease curve;
};

// A page and how its entrance is started: `replay` names a panel that is hidden and shown
// again once the scene has settled (its entrance runs on every showing); without one, the
// entrance is the one the page plays when it opens.
struct Page {
    const char* scene;
    const char* replay;
    std::vector<Arrival> arrivals;
};

struct PageWorld : ::testing::Test {
    PageWorld() {
        resetStatics();
        scenes::registerScenes(world);
        world.registerScene("Mission", [](eng::SceneBuild& b) {
            b.world().create("GameManager").add<GameManager>();
        });
        world.store().setString("StoryShown", "true");
        world.store().setInt("LevelsUnlocked", 1);
        world.store().setInt("SelectedLevel", 1);
    }
    ~PageWorld() override { resetStatics(); }
    static void resetStatics() {
        AudioManager::instance.clear();
        GameManager::instance.clear();
        Menu::ShowStoreFirst = false;
        Menu::instace = nullptr;
        Settings::PrivacyPolicyLink.clear();
        Loading::LevelToLoad = "Menu";
    }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            world.advance(kFrame);
    }
    // Opens the scene; a result page gets a mission played before it, as in the game.
    void open(const std::string& scene) {
        if (scene == "LevelComplete" || scene == "LevelFailed") {
            ASSERT_TRUE(world.loadSceneNow("Mission"));
            world.advance(kFrame);
            world.setTimeScale(1.f); // the kit's player start does this in a real mission
        }
        ASSERT_TRUE(world.loadSceneNow(scene));
    }
    eng::Object& find(const std::string& path) {
        eng::Object* o = world.find(path);
        if (!o) {
            ADD_FAILURE() << "no active object " << path;
            throw std::runtime_error("no active object " + path);
        }
        return *o;
    }
    // Shows a panel again (and the panels it lies on, when they are hidden), so its entrance
    // runs from this moment.
    void showPanel(const std::string& name) {
        eng::Object* o = nullptr;
        for (eng::Object* root : world.roots())
            if ((o = findInactive(*root, name))) break;
        ASSERT_NE(o, nullptr) << name;
        for (eng::Object* p = o->parent(); p; p = p->parent())
            if (!p->activeSelf()) p->setActive(true);
        o->setActive(false);
        o->setActive(true);
    }
    static eng::Object* findInactive(eng::Object& o, const std::string& name) {
        if (o.name() == name) return &o;
        for (const auto& c : o.children())
            if (eng::Object* d = findInactive(*c, name)) return d;
        return nullptr;
    }
    static float coordinate(const eng::Object& o, Motion m) {
        switch (m) {
        case Motion::X:
            return o.position().x;
        case Motion::Y:
            return o.position().y;
        case Motion::Scale:
            return o.localScale().x;
        }
        return 0;
    }

    eng::World world;
};

const std::vector<Page>& pages() {
    static const std::vector<Page> all = {
        {"Menu",
         "MenuPanel",
         {{"MenuPanel/Title", Motion::Y, 800, 0.2f, 0.5f, Ease::Spring},
          {"MenuPanel/Tagline", Motion::Y, 800, 0.3f, 0.5f, Ease::Spring},
          {"MenuPanel/GotoWeaponSel/Face", Motion::X, -1200, 0.3f, 0.5f, Ease::Spring},
          {"MenuPanel/mGames/Face", Motion::X, -1200, 0.7f, 0.5f, Ease::Spring},
          {"MenuPanel/ShowExitpage/Face", Motion::X, 1200, 0.3f, 0.5f, Ease::Spring}}},
        {"Menu",
         "StorePanel",
         {{"StorePanel/StoreBoard", Motion::Y, 500, 0.2f, 0.5f, Ease::OutExpo},
          {"StorePanel/Close/Face", Motion::Y, -500, 0.6f, 0.5f, Ease::OutExpo}}},
        {"Menu",
         "SettingsPannel",
         {{"SettingsPannel/SettingsBoard", Motion::Scale, 0, 0.2f, 0.3f, Ease::OutBack},
          {"SettingsPannel/ToggleSound/Face", Motion::Scale, 0, 0.2f, 0.3f, Ease::OutBack},
          {"SettingsPannel/Close/Face", Motion::Scale, 0, 0.2f, 0.3f, Ease::OutBack}}},
        {"Menu",
         "ExitPage",
         {{"ExitPage/ExitBoard", Motion::Scale, 0, 0.2f, 0.3f, Ease::OutBack},
          {"ExitPage/Yes/Face", Motion::Scale, 0, 0.2f, 0.3f, Ease::OutBack},
          {"ExitPage/No/Face", Motion::Scale, 0, 0.2f, 0.3f, Ease::OutBack}}},
        {"Menu",
         "PrivacyPage",
         {{"PrivacyPage/PrivacyBoard", Motion::Scale, 0, 0.2f, 0.3f, Ease::OutBack},
          {"PrivacyPage/HidePrivacy/Face", Motion::Scale, 0, 0.2f, 0.3f, Ease::OutBack}}},
        {"WeaponSelection",
         "ShopPage",
         {{"TopBar/Bar", Motion::Y, 800, 0.2f, 0.5f, Ease::Spring},
          {"TopBar/GotoMenu/Face", Motion::Y, 800, 0.3f, 0.5f, Ease::Spring},
          {"TopBar/ShowStore/Face", Motion::Y, 800, 0.4f, 0.5f, Ease::Spring},
          {"ShopPage/SpecsCard", Motion::X, 1200, 0.3f, 0.5f, Ease::Spring},
          {"ActionRow/BuyButtonAction/Face", Motion::Y, -800, 0.3f, 0.5f, Ease::Spring},
          {"ActionRow/Selectbtn/Face", Motion::Y, -800, 0.5f, 0.5f, Ease::Spring}}},
        {"LevelSelection",
         "LevelSet1",
         {{"LevelSet1/Level (1)/Face", Motion::Scale, 0, 0.2f, 0.3f, Ease::OutBack},
          {"LevelSet1/Level (1)/ActiveBtn", Motion::Scale, 0, 0.2f, 0.3f, Ease::OutBack},
          {"LevelSet1/Level (4)/Face", Motion::Scale, 0, 0.5f, 0.3f, Ease::OutBack}}},
        {"LevelComplete",
         nullptr,
         {{"Background/Title", Motion::Y, 400, 0.f, 1.f, Ease::InCubic},
          {"Background/Replay/Face", Motion::Y, -400, 0.f, 1.f, Ease::InCubic},
          {"Background/Home/Face", Motion::X, -600, 0.2f, 1.f, Ease::InCubic},
          {"Background/Next/Face", Motion::X, 600, 0.2f, 1.f, Ease::InCubic},
          {"Background/ScoreBoard", Motion::Scale, 0, 0.f, 1.f, Ease::InCubic}}},
        {"LevelFailed",
         nullptr,
         {{"Background/Title", Motion::Scale, 0, 0.f, 0.8f, Ease::InCubic},
          {"Background/ReasonPanel", Motion::Y, 400, 0.f, 1.f, Ease::InCubic},
          {"ReasonPanel/Description", Motion::Scale, 0, 0.5f, 0.3f, Ease::OutBack},
          {"Background/Retry/Face", Motion::Y, -400, 0.f, 1.f, Ease::InCubic},
          {"Background/Home/Face", Motion::X, -600, 0.2f, 1.f, Ease::InCubic},
          {"Background/mGames/Face", Motion::X, 600, 0.2f, 1.f, Ease::InCubic}}},
    };
    return all;
}

std::string pageName(const Page& p) {
    return std::string(p.scene) + (p.replay ? std::string(" ") + p.replay : "");
}

struct PageEntrance : PageWorld {};

// The page's elements sampled every frame against their recipe: the from-value at once, the
// eased curve between, the element's own value at the end.
TEST_F(PageEntrance, EveryAnimatedElementFollowsItsDelayDurationAndCurve) {
    for (const Page& page : pages()) {
        SCOPED_TRACE(pageName(page));
        open(page.scene);
        // Every element grows to full size or slides back to where the layout put it.
        std::vector<float> own;
        if (page.replay) { // shown and settled: every element is at its own place
            run(2.5f);
            showPanel(page.replay);
            run(2.f);
        }
        for (const Arrival& a : page.arrivals)
            own.push_back(a.motion == Motion::Scale ? 1.f : coordinate(find(a.path), a.motion));
        // The entrance is requested now, or by the page's first frame.
        if (page.replay)
            showPanel(page.replay);
        else
            world.advance(kFrame);
        float t = page.replay ? 0.f : kFrame;
        for (; t < 1.6f; t += kFrame) {
            for (std::size_t i = 0; i < page.arrivals.size(); ++i) {
                const Arrival& a = page.arrivals[i];
                const float from = a.motion == Motion::Scale ? 0.f : own[i] + a.offset;
                const float k = (t - a.delay) / a.duration;
                const float expected =
                    k <= 0 ? from : from + (own[i] - from) * eng::ease(a.curve, std::min(k, 1.f));
                const float tolerance = a.motion == Motion::Scale ? 0.02f : 2.f;
                ASSERT_NEAR(coordinate(find(a.path), a.motion), expected, tolerance)
                    << a.path << " at " << t << " s";
            }
            world.advance(kFrame);
        }
    }
}

struct Press {
    const char* scene;
    const char* show; // a panel to show first, or nullptr
    const char* button;
};

struct PagePress : PageWorld {};

// A press lands at the button's place while its entrance is running: the face is elsewhere or
// still small, and the button takes the tap all the same.
TEST_F(PagePress, EveryButtonTakesAPressAtItsPlaceDuringItsEntrance) {
    const Press presses[] = {
        {"Menu", "MenuPanel", "MenuPanel/GotoWeaponSel"},
        {"Menu", "MenuPanel", "MenuPanel/ShowSettings"},
        {"Menu", "MenuPanel", "MenuPanel/mGames"},
        {"Menu", "MenuPanel", "MenuPanel/ShowExitpage"},
        {"Menu", "StorePanel", "StorePanel/Close"},
        {"Menu", "SettingsPannel", "SettingsPannel/Close"},
        {"Menu", "SettingsPannel", "SettingsPannel/ToggleMusic"},
        {"Menu", "ExitPage", "ExitPage/No"},
        {"WeaponSelection", "ShopPage", "TopBar/GotoMenu"},
        {"WeaponSelection", "ShopPage", "ActionRow/Selectbtn"},
        {"WeaponSelection", "ShopPage", "ActionRow/BuyButtonAction"},
        {"LevelSelection", "LevelSet1", "LevelSet1/Level (1)"},
        {"LevelComplete", nullptr, "Background/Replay"},
        {"LevelComplete", nullptr, "Background/Next"},
        {"LevelFailed", nullptr, "Background/mGames"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(std::string(p.scene) + " " + p.button);
        open(p.scene);
        if (p.show) {
            run(2.5f);
            showPanel(p.show);
        }
        world.advance(kFrame);
        eng::Object& button = find(p.button);
        eng::Object* face = button.find("Face");
        ASSERT_NE(face, nullptr);
        const bool arriving = face->localScale().x < 0.5f ||
                              glm::distance(face->position(), button.position()) > 50.f;
        EXPECT_TRUE(arriving) << "the face is on its way";
        int clicks = 0;
        if (auto* b = button.get<eng::Button>()) b->onClick().add([&clicks] { ++clicks; });
        if (button.get<eng::Button>() == nullptr) {
            // A level button takes the click itself.
            ASSERT_NE(button.get<eng::PointerHandler>(), nullptr);
        }
        auto at = world.ui().screenCenterOf(button);
        ASSERT_TRUE(at);
        world.log().clear();
        world.ui().pointerDown(4, *at);
        world.ui().pointerUp(4, *at);
        if (button.get<eng::Button>()) {
            EXPECT_EQ(clicks, 1);
        } else {
            EXPECT_TRUE(world.log().contains("ButtonSound"));
            EXPECT_EQ(Loading::LevelToLoad, "Theme1") << "the level was started";
        }
        world.advance(kFrame); // a requested scene change happens before the next case
    }
}

} // namespace
