#include "LevelSelection.h"

#include "LevelButton.h"
#include "Loading.h"
#include "flow/GameAudio.h"
#include "flow/SceneFlow.h"

#include "engine/Control.h"
#include "engine/SetActive.h"
#include "engine/World.h"
#include "progress/ProgressKeys.h"

#include <algorithm>
#include <climits>
#include <string>

eng::InstanceSlot<LevelSelection> LevelSelection::instance;

namespace {

// The level a highlight object belongs to: the number in its level button's name.
std::optional<int> levelOfHighlight(const eng::Handle<eng::Object>& h) {
    eng::Object* o = h.get();
    if (!o || !o->parent()) return std::nullopt;
    return LevelButton::levelNumberOf(o->parent()->name());
}

void collectTagged(eng::Object& o, std::string_view tag,
                   std::vector<eng::Handle<eng::Object>>& out) {
    if (o.tag() == tag) out.emplace_back(&o);
    for (auto& child : o.children())
        collectTagged(*child, tag, out);
}

// How long the "not available" line stays up, in seconds.
constexpr float kMessageSeconds = 2.5f;

} // namespace

LevelSelection::LevelSelection() {
    op("ChangeSet", &LevelSelection::ChangeSet);
    op("GotoLevel", &LevelSelection::GotoLevel);
    op("LoadLevel", &LevelSelection::LoadLevel);
    op("Back", &LevelSelection::Back);
    op("GotoLevelsel", &LevelSelection::GotoLevelsel);
    op("GotoEnvirment", &LevelSelection::GotoEnvirment);
    op("GotoModel", &LevelSelection::GotoModel);
    op("diableAllActive", &LevelSelection::diableAllActive);
    op("CloseAllpages", &LevelSelection::CloseAllpages);
    routineOp("OpenLevelSel", &LevelSelection::OpenLevelSel);
    op("RequestAd", &LevelSelection::RequestAd);
    op("UnlockLevels", &LevelSelection::UnlockLevels);
    op("HideMessage", &LevelSelection::HideMessage);
}

void LevelSelection::awake() {
    // Every highlight of the scene, also those of level sets hidden at this moment: the play
    // button must reach the newest level whichever set is on screen. It takes entry k as the
    // highlight of level k + 1, so the list follows the level numbers, not the order objects
    // happen to be found in. Highlights that belong to no numbered button go last.
    ActiveBtns.clear();
    for (eng::Object* root : world().roots())
        collectTagged(*root, "ActiveBtn", ActiveBtns);
    std::stable_sort(ActiveBtns.begin(), ActiveBtns.end(), [](const auto& a, const auto& b) {
        return levelOfHighlight(a).value_or(INT_MAX) < levelOfHighlight(b).value_or(INT_MAX);
    });
    diableAllActive();
}

void LevelSelection::start() {
    instance.take(*this);
    if (auto* audio = world().service<flow::GameAudio>()) audio->StopMusic(false);
    eng::SettingsStore& store = world().store();
    progress::ensureLevelsUnlocked(store, &world().log());
    LevelsUnlocked = progress::levelsUnlocked(store);
    world().log().info("Unlocked" + std::to_string(LevelsUnlocked));
    CurSet = std::clamp((LevelsUnlocked - 1) / 5, 0, lastSet());
    if (ShowNewestSet) showSet();
    refreshSetButtons();
    call("OpenLevelSel");
}

void LevelSelection::onDestroy() {
    instance.release(*this);
}

int LevelSelection::lastSet() const {
    // Eight sets at most; a scene with fewer keeps the index within the ones it has.
    return std::clamp(static_cast<int>(LevelSets.size()) - 1, 0, 7);
}

eng::Routine LevelSelection::OpenLevelSel() {
    eng::setActive(LoadingPage, true);
    CloseAllpages();
    co_await eng::WaitSeconds{1.f};
    eng::setActive(LoadingPage, false);
    eng::setActive(LevelSelPanel, true);
}

void LevelSelection::CloseAllpages() {
    eng::setActive(ModeSelection, false);
    eng::setActive(EnvironmentSel, false);
    eng::setActive(LevelSelPanel, false);
    // Showing it again restarts what its objects do when shown, such as entrance animations.
    eng::setActive(LevelSelPanel, true);
}

void LevelSelection::GotoLevelsel() {
    call("OpenLevelSel");
}

// These pages have no routines of their own, so asking for them by name opens nothing.
void LevelSelection::GotoEnvirment() {
    call("OpenEnvironmentSel");
}

void LevelSelection::GotoModel() {
    call("OpenModeSel");
}

void LevelSelection::diableAllActive() {
    for (auto& h : ActiveBtns)
        eng::setActive(h, false);
}

void LevelSelection::ChangeSet(int inc) {
    CurSet = std::clamp(CurSet + inc, 0, lastSet());
    showSet();
    refreshSetButtons();
}

void LevelSelection::showSet() {
    for (auto& set : LevelSets)
        eng::setActive(set, false);
    if (CurSet < static_cast<int>(LevelSets.size()))
        eng::setActive(LevelSets[static_cast<std::size_t>(CurSet)], true);
}

void LevelSelection::refreshSetButtons() {
    // A switched-off button is drawn dimmed; its caption dims with it.
    auto enable = [](const eng::Handle<eng::Object>& h, bool on) {
        eng::Object* o = h.get();
        if (!o) return;
        if (auto* control = o->get<eng::Control>()) control->setInteractable(on);
        if (auto* caption = o->getInChildren<eng::Label>()) caption->setAlpha(on ? 1.f : 0.35f);
    };
    enable(PrevSetBtn, CurSet > 0);
    enable(NextSetBtn, CurSet < lastSet());
}

void LevelSelection::GotoLevel() {
    if (levelBtnPressed) {
        if (beginLeaving("GotoLevel")) world().loadScene(flow::scene::loading);
        return;
    }
    const int u = progress::levelsUnlocked(world().store());
    // The button of level u; once the last level has been won (u beyond every button) the
    // play button plays the last level again.
    const eng::Handle<eng::Object>* exact = nullptr;
    const eng::Handle<eng::Object>* highest = nullptr;
    int highestLevel = 0;
    for (auto& h : ActiveBtns) {
        std::optional<int> n = levelOfHighlight(h);
        if (!n || !h.get()) continue;
        if (*n == u) exact = &h;
        if (*n > highestLevel) {
            highest = &h;
            highestLevel = *n;
        }
    }
    const eng::Handle<eng::Object>* chosen = exact ? exact : (u > highestLevel ? highest : nullptr);
    const int level = exact ? u : highestLevel;
    LevelButton* button = chosen ? (*chosen)->parent()->get<LevelButton>() : nullptr;
    if (!button) {
        world().log().info("No level button for level " + std::to_string(u));
        return;
    }
    ThemeToLoad1 = button->ThemeToLoad;
    startLevel(world(), this, level, ThemeToLoad1, false);
}

void LevelSelection::LoadLevel(int level) {
    if (LevelsUnlocked < level) return;
    startLevel(world(), this, level, level > 5 ? 2 : 1, false);
}

void LevelSelection::Back() {
    if (beginLeaving("Back")) world().loadScene(flow::scene::weaponSelection);
}

void LevelSelection::RequestAd() {}

void LevelSelection::UnlockLevels() {}

bool LevelSelection::beginLeaving(const char* what) {
    if (leaving_) {
        world().log().info(std::string(what) + " ignored: the level selection is already closing");
        return false;
    }
    leaving_ = true;
    return true;
}

void LevelSelection::showMessage(const std::string& line) {
    if (eng::Label* text = MessageText.get()) {
        text->setText(line);
        text->object().setActive(true);
    }
    cancelInvoke("HideMessage");
    invoke("HideMessage", kMessageSeconds);
}

void LevelSelection::HideMessage() {
    if (eng::Label* text = MessageText.get()) text->object().setActive(false);
}

void LevelSelection::showLocked(int level) {
    const std::string n = std::to_string(level);
    world().log().info("Level " + n + " is locked");
    showMessage(level > 1 ? "Mission " + n + " is locked. Win mission " +
                                std::to_string(level - 1) + " to unlock it."
                          : "Mission " + n + " is locked.");
}

bool LevelSelection::startLevel(eng::World& world, LevelSelection* screen, int level, int theme,
                                bool storeTheme) {
    const std::string scene = flow::themeSceneName(theme);
    if (!world.hasScene(scene)) {
        world.log().info("Level " + std::to_string(level) + ": " + scene +
                         " is not built; staying");
        if (screen) screen->showMessage("This mission area is not available yet");
        return false;
    }
    if (screen && !screen->beginLeaving("Level start")) return false;
    eng::SettingsStore& store = world.store();
    progress::setSelectedLevel(store, level);
    Loading::LevelToLoad = scene;
    world.loadScene(flow::scene::loading);
    // Written after the request on purpose: the request takes effect only at the frame's end.
    if (storeTheme) progress::setSelectedTheme(store, theme);
    return true;
}
