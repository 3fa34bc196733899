// The level selection screen: the pages, the level sets of five level buttons, the highlight
// of the newest open level, and the ways on: a level, the play button, back to the shop.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/InstanceSlot.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <optional>
#include <string>
#include <vector>

class LevelSelection : public eng::Behaviour {
public:
    LevelSelection();

    int LevelsUnlocked = 0;
    std::vector<eng::Handle<eng::Object>> LevelSets;
    std::vector<eng::Handle<eng::Object>> ActiveBtns;
    static eng::InstanceSlot<LevelSelection> instance;
    eng::Handle<eng::Object> LevelSelPanel;
    eng::Handle<eng::Object> ModeSelection;
    eng::Handle<eng::Object> EnvironmentSel;
    eng::Handle<eng::Object> LoadingPage;
    bool levelBtnPressed = false;
    // A line that tells the player why a tap did not start a level (a locked level, a theme
    // scene not in this build); it goes away after a few seconds.
    eng::Handle<eng::Label> MessageText;
    // When set, the screen opens on the set of the newest open level instead of the set the
    // scene shows.
    bool ShowNewestSet = false;
    // The set buttons; each is switched off (and so dimmed) at the end it cannot move past.
    eng::Handle<eng::Object> PrevSetBtn;
    eng::Handle<eng::Object> NextSetBtn;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ChangeSet(int inc);
    void GotoLevel();
    void LoadLevel(int level);
    void Back();
    void GotoLevelsel();
    void GotoEnvirment();
    void GotoModel();
    void diableAllActive();
    void CloseAllpages();
    eng::Routine OpenLevelSel();
    void RequestAd();
    void UnlockLevels();
    void HideMessage();
    // What a tap on a locked level says: that it is locked, and which mission opens it.
    void showLocked(int level);

    int curSet() const { return CurSet; }
    int themeToLoad() const { return ThemeToLoad1; }

    // What a level button asks for when tapped: stores the level and opens the loading
    // scene for its theme. False (and nothing stored) when the theme scene is not built or a
    // scene change is already under way.
    // Without a screen (a button on its own) the check is the same and the refusal only logs.
    static bool startLevel(eng::World& world, LevelSelection* screen, int level, int theme,
                           bool storeTheme);

private:
    int lastSet() const;
    void showMessage(const std::string& text);
    void showSet();
    void refreshSetButtons();
    // The first scene change asked for here is the one that happens.
    bool beginLeaving(const char* what);

    int CurSet = 0;
    int ThemeToLoad1 = 0;
    bool leaving_ = false;
};
