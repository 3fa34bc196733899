/*
 * Builds the mission scene in code and gives tests a few ways to act on its player. registerScenes
 * only stores builders: nothing exists until a test loads "Mission", and each load makes new
 * objects. The builder makes the player before the controller that points to it, then the levels
 * and the canvas, then runs the test's own additions, and fills the Fixture's handles last. The
 * functions after it work on the loaded scene, so they must be called after a load.
 */
#include "MissionFixture.h"

#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "kits/FpsPlayer.h"
#include "kits/WeaponInventory.h"
#include "physics/BoxCollider.h"

namespace missiontest {

namespace {

// Panels start hidden unless `on` is given, which the game canvas, the HUD and the briefing need.
eng::Object& panel(eng::World& w, const std::string& name, eng::Object* parent, bool on = false) {
    auto& o = w.create(name, parent);
    o.setActive(on);
    return o;
}
// Returns the component, not its object, and passes the extra arguments to the component's
// constructor. The object starts active, so a widget that must begin hidden is switched off
// afterwards.
template <class W, class... A>
W& widget(eng::World& w, const std::string& name, eng::Object* parent, A&&... args) {
    auto& o = w.create(name, parent);
    o.add<eng::RectTransform>();
    return o.add<W>(std::forward<A>(args)...);
}

} // namespace

void registerScenes(eng::World& w, const FixtureOptions& opts, Fixture& out,
                    std::function<void(eng::World&, GameManager&)> extra) {
    for (const char* name : {"LevelComplete", "LevelFailed", "Menu"})
        w.registerScene(name, [](eng::SceneBuild&) {});
    // w and out are held by reference and must outlive the registration; opts and extra are
    // copied, so temporaries will do.
    w.registerScene("Mission", [&w, opts, &out, extra](eng::SceneBuild&) {
        auto& floor = w.create("Floor");
        floor.setPosition({0, -0.5f, 0});
        floor.add<physics::BoxCollider>(eng::Vec3(400, 1, 400));
        auto& player = kits::FpsPlayer::create(w, {0, 0, 0}).object();
        auto* inv = player.get<kits::WeaponInventory>();
        kits::WeaponSpec pistol;
        pistol.name = "Pistol";
        pistol.weaponClass = kits::WeaponClass::Pistol;
        pistol.magazine = 7;
        pistol.maxAmmo = 30;
        // Copied after the magazine and ammo are set, so the rifle also has 7 and 30. The knife
        // starts from the defaults instead.
        kits::WeaponSpec rifle = pistol;
        rifle.name = "Rifle";
        rifle.weaponClass = kits::WeaponClass::Rifle;
        kits::WeaponSpec knife;
        knife.name = "Knife";
        knife.weaponClass = kits::WeaponClass::Melee;
        inv->primaryWeapons = {rifle};
        inv->secondaryWeapons = {pistol};
        inv->meleeWeapons = {knife};
        auto& ctl = w.create("GameManager");
        auto& gm = ctl.add<GameManager>();
        gm.testLevel = opts.testLevel;
        gm.SelectedLevel = opts.sceneSelectedLevel;
        gm.Player = &player;
        // Each marker has its own place and heading: mission 1 is at x 10 turned 30 degrees,
        // mission 5 at x 50 turned 150. targetKills has five entries, so missions must not exceed
        // 5 while alert managers are on.
        for (int m = 0; m < opts.missions; ++m) {
            const std::string n = std::to_string(m + 1);
            auto& marker = w.create("PlayerPos" + n);
            marker.setPosition({10.f * (m + 1), 0, 0});
            marker.setEulerAngles({0, 30.f * (m + 1), 0});
            gm.PlayerPos.emplace_back(&marker);
            auto& level = w.create("Level" + n);
            if (opts.alertManagers)
                level.add<AlertManager>().TargetKills =
                    opts.targetKills[static_cast<std::size_t>(m)];
            gm.Levels.emplace_back(&level);
            gm.LevelMissions.emplace_back(&w.create("Objects" + n, &level));
            gm.LevelChars.emplace_back(&w.create("Chars" + n, &level));
            gm.MissionTexts.push_back("Briefing " + n);
        }
        auto& canvas = w.create("CanvasMain");
        gm.CanvasMain = &canvas;
        gm.GameCanvas = &panel(w, "GameCanvas", &canvas, true);
        gm.HUD = &panel(w, "HUD", gm.GameCanvas.get(), true);
        gm.MissionObjects = &panel(w, "MissionObjects", &canvas, true);
        gm.MissionTextHUD = &widget<eng::Label>(w, "MissionTextHUD", gm.MissionObjects.get());
        gm.HealthText = &widget<eng::Label>(w, "HealthText", gm.HUD.get());
        gm.HealthBarFill = &widget<eng::Image>(w, "HealthBarFill", gm.HUD.get());
        gm.AmmoText = &widget<eng::Label>(w, "AmmoText", gm.HUD.get());
        gm.FadeImage = &widget<eng::Image>(w, "FadeImage", &canvas);
        gm.SavePopUp = &panel(w, "SavePopUp", &canvas);
        gm.PausePanel = &panel(w, "PausePanel", &canvas);
        gm.MissionCompleteObj = &panel(w, "MissionCompleteObj", &canvas);
        gm.NewHelp = &panel(w, "NewHelp", &canvas);
        gm.Loadingpage = &panel(w, "Loadingpage", &canvas);
        gm.Help3 = &panel(w, "Help3", &canvas);
        gm.Help4 = &panel(w, "Help4", &canvas);
        gm.nextwepIcon = &widget<eng::Image>(w, "nextwepIcon", gm.HUD.get());
        gm.nextwepIcon->object().setActive(false);
        auto& pop = widget<eng::Label>(w, "PopUpTextRef", &canvas, "", 30.f);
        pop.object().setLocalPosition({640, 400, 0});
        pop.object().setActive(false);
        gm.PopUpTextRef = &pop;
        if (opts.levelCamera) w.create("LevelCamera").add<eng::Camera>();
        // Runs once the controller's fields are set, so it may use gm.Levels, but before `out` is
        // filled: it must use its own arguments and not the Fixture.
        if (extra) extra(w, gm);
        out.gm = &gm;
        out.player = &player;
    });
}

float playerHitPoints(const Fixture& f) {
    return f.player->get<kits::FpsPlayer>()->hitPoints;
}

void damagePlayer(const Fixture& f, float amount) {
    f.player->get<kits::FpsPlayer>()->applyDamage(amount);
}

// The kit's selection is a routine that needs frames to finish, so the world is advanced until the
// switch is over and the index matches. It gives up quietly after 20 frames, 2 s, and the time
// spent here also passes for the mission.
void selectKitWeapon(eng::World& w, int index) {
    kits::WeaponInventory* inv = kits::WeaponInventory::find(w);
    inv->startRoutine(inv->selectWeapon(index, false, false));
    for (int i = 0; i < 20 && (inv->switching() || inv->currentWeaponIndex() != index); ++i)
        w.advance(0.1f);
}

} // namespace missiontest
