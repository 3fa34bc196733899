// One numbered level button of the level selection screen: takes its level number from its
// object's name, shows whether the level is open, and starts the level when tapped.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

#include <optional>
#include <string_view>

class LevelButton : public eng::Behaviour, public eng::PointerHandler {
public:
    eng::Handle<eng::Label> LevelText;
    int LevelNum = 0;
    int ThemeToLoad = 0;
    eng::Handle<eng::Object> ActiveBtn;
    eng::Handle<eng::Object> unlockBtn;

    // The level number a button's name carries: seven characters of any kind, then the
    // number (one or two digits), then ")" after a single digit. Nothing for a name that does
    // not follow that rule.
    static std::optional<int> levelNumberOf(std::string_view name);

    void start() override;
    PointerKinds pointerKinds() const override { return Click; }
    void onPointerClick(const eng::PointerEvent& e) override;

private:
    void readLevelNum();
};
