// The main menu: the button panel, the story told once per installation, the settings and
// store panels, the exit confirmation, the store search link and the way to the weapon shop.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <vector>

class Menu : public eng::Behaviour {
public:
    Menu();

    eng::Handle<eng::Object> MenuPanel;
    eng::Handle<eng::Object> SettingsPannel;
    eng::Handle<eng::Object> StoryPannel;
    eng::Handle<eng::Object> StorePanel;
    eng::Handle<eng::Object> StoryBoard;
    // Only the first entry is consulted.
    std::vector<eng::Handle<eng::Object>> StoryTexts;
    // Set by the weapon shop before it opens the menu, to land on the store panel.
    static inline bool ShowStoreFirst = false;
    // The menu of the open scene; empty once its scene is gone.
    static inline eng::Handle<Menu> instace;
    eng::Handle<eng::Object> LoadingPage;
    eng::Handle<eng::Object> ExitPage;

    void start() override;

    void GotoWeaponSel();
    void ShowSettings();
    void ShowStore();
    void ShowStory();
    void HideStory();
    void StoryNext();
    // A tap on the story page: while the story still types, shows its whole text; once the
    // text is complete, goes on as the story's next button does.
    void StoryTap();
    void ShowExitpage();
    void Exit(bool Exit);
    void mGames();
    void ShowMenu();
    void TweenInMenu();
    void WeaponSel();
    void ShowRateUs(bool show);
    void ShowAchievements();
    void ShowLeadeBoard();

private:
    // Set by the first press on the way to the weapon shop; later presses only log.
    bool leaving_ = false;
};
