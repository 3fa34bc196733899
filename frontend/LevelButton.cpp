#include "LevelButton.h"

#include "LevelSelection.h"

#include "engine/ParseNumber.h"
#include "engine/World.h"
#include "progress/ProgressKeys.h"

#include <string>

std::optional<int> LevelButton::levelNumberOf(std::string_view name) {
    if (name.size() < 9) return std::nullopt;
    std::string_view digits = name.substr(7, 2);
    if (digits[1] == ')') digits = digits.substr(0, 1);
    // Digits only: a sign or a blank in the name is not a level number.
    if (digits.front() < '0' || digits.front() > '9') return std::nullopt;
    return eng::parseInteger<int>(digits);
}

void LevelButton::start() {
    eng::SettingsStore& store = world().store();
    progress::ensureLevelsUnlocked(store, &world().log());
    readLevelNum();
    if (eng::Label* t = LevelText.get()) t->setText(std::to_string(LevelNum));
    const int u = progress::levelsUnlocked(store);
    // Open levels show their open look; the newest one is also highlighted as the next to
    // play, unless it is the last mission and already won, when every open level is played.
    if (LevelNum <= u) {
        if (eng::Object* o = unlockBtn.get()) o->setActive(true);
        if (LevelNum >= 1 && LevelNum == progress::nextLevelToWin(store))
            if (eng::Object* o = ActiveBtn.get()) o->setActive(true);
    }
    world().log().info("unlockedlevels" + std::to_string(u));
}

void LevelButton::readLevelNum() {
    if (std::optional<int> n = levelNumberOf(object().name()))
        LevelNum = *n;
    else
        world().log().info("LevelButton '" + object().name() + "' carries no level number");
}

void LevelButton::onPointerClick(const eng::PointerEvent&) {
    // A tap can come in the very frame a set is shown, before this button's start step.
    if (LevelNum == 0) readLevelNum();
    LevelSelection* screen = LevelSelection::instance.get();
    if (screen) screen->diableAllActive();
    if (progress::levelsUnlocked(world().store()) < LevelNum) {
        if (screen) screen->showLocked(LevelNum);
        return;
    }
    if (eng::Object* o = ActiveBtn.get()) o->setActive(true);
    LevelSelection::startLevel(world(), screen, LevelNum, ThemeToLoad, true);
}
