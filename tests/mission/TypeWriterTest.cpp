// The typed help dialogue on a small panel: the opening tweens, the letter cadence, the order
// of the messages, how it ends (closing itself or showing its OK control), frozen time, and
// the first theme's dialogue and help-panel markers.
#include "TapOn.h"

#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "kits/Enemy.h"
#include "mission/GameManager.h"
#include "mission/HelpDone.h"
#include "mission/TypeWriter.h"
#include "scenes/SceneRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ui = eng::ui;

namespace {

// Settings for one test dialogue, copied into the TypeWriter by Dialogue's constructor. The
// setters return the object itself, so a test can chain them after says() within a single
// expression. What they return refers to a temporary there, so it must be used in that expression
// and not kept.
struct DialogueOptions {
    std::vector<std::string> messages;
    bool autoClose = false;
    bool withOk = true;
    float letterPause = 0.2f;
    std::string initialText;

    DialogueOptions& closing(bool on) {
        autoClose = on;
        return *this;
    }
    DialogueOptions& ok(bool on) {
        withOk = on;
        return *this;
    }
    DialogueOptions& pause(float s) {
        letterPause = s;
        return *this;
    }
    DialogueOptions& before(std::string t) {
        initialText = std::move(t);
        return *this;
    }
};

DialogueOptions says(std::vector<std::string> messages) {
    DialogueOptions o;
    o.messages = std::move(messages);
    return o;
}

// A dialogue panel, its backdrop and OK control, switched off until open() switches it on.
struct Dialogue {
    eng::World w;
    eng::Object* panel = nullptr;
    eng::Object* tint = nullptr;
    eng::Image* tintImage = nullptr;
    eng::Label* text = nullptr;
    eng::Object* ok = nullptr;
    TypeWriter* tw = nullptr;
    double openedAt = 0;

    explicit Dialogue(const DialogueOptions& o) {
        auto& canvas = ui::canvas(w, "Canvas");
        // The 0.6 alpha set here is the value the opening fade has to return to, which the opening
        // test checks.
        tintImage =
            &ui::image(w, canvas, "Tint", eng::Anchors::stretch(), {0, 0}, {0, 0}, {0, 0, 0, 0.6f});
        tint = &tintImage->object();
        tint->setActive(false);
        panel = &ui::image(w, canvas, "Help", eng::Anchors::center(), {0, 0}, {600, 200},
                           {0.1f, 0.1f, 0.1f, 1})
                     .object();
        // Depth is 2 rather than 1 so that an opening tween which wrote all three axes would show
        // up as a changed z.
        panel->setLocalScale({1, 1, 2});
        text = &ui::label(w, *panel, "TextMsg", eng::Anchors::stretch(), {0, 0}, {0, 0},
                          o.initialText, 24);
        if (o.withOk) {
            ok = &ui::image(w, *panel, "OkBtn", eng::Anchors::bottom(), {0, 30}, {100, 40},
                            {0.2f, 0.6f, 0.2f, 1})
                      .object();
            ok->setActive(false);
        }
        // Switched off before the TypeWriter is added, so its start step cannot run until open().
        // That leaves time to fill in the fields below, and for a test to change callName or the
        // store.
        panel->setActive(false);
        tw = &panel->add<TypeWriter>();
        tw->letterPause = o.letterPause;
        tw->TextMsg = text;
        tw->AllMessages = o.messages;
        tw->autoClose = o.autoClose;
        tw->Tint = tint;
        if (ok) tw->OkBtn = ok;
    }
    void open() {
        panel->setActive(true);
        w.advance(0.05f); // the start step runs in this frame
        // Read after the start frame, so delays measured from here do not include that frame's
        // 0.05 s.
        openedAt = w.time().time;
    }
    void run(float seconds, float dt = 0.05f) { w.advanceFor(seconds, dt); }

    // Each change of the text, with the scaled time of the frame that made it.
    struct Change {
        double at;
        std::string text;
    };
    // Steps frame by frame and compares the text after each one. Text already present at the call
    // is not reported, and several changes within one frame count as one, so a text cleared and
    // typed into in the same frame never appears as empty.
    std::vector<Change> record(float seconds, float dt) {
        std::vector<Change> out;
        std::string last = text->text();
        // Rounded, not truncated: a float quotient such as 10 / 0.05 may land just under 200 and
        // would otherwise lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            w.advance(dt);
            if (text->text() != last) {
                last = text->text();
                out.push_back({w.time().time, last});
            }
        }
        return out;
    }
};

// Drops the times, so the order of the texts can be compared as a whole and a failure prints both
// lists.
std::vector<std::string> textsOf(const std::vector<Dialogue::Change>& changes) {
    std::vector<std::string> out;
    for (const auto& c : changes)
        out.push_back(c.text);
    return out;
}

} // namespace

TEST(TypeWriter, OpensByGrowingThePanelAndFadingTheBackdropIn) {
    Dialogue d(says({"Hello"}));
    // Opened in frozen time, so the tweens are seen where they start.
    d.w.setTimeScale(0.f);
    d.open();
    EXPECT_TRUE(d.tint->activeSelf());
    EXPECT_FLOAT_EQ(d.panel->localScale().x, 0.f);
    EXPECT_FLOAT_EQ(d.panel->localScale().y, 0.f);
    EXPECT_FLOAT_EQ(d.panel->localScale().z, 2.f) << "depth is left alone";
    EXPECT_FLOAT_EQ(d.tintImage->alpha(), 0.f);

    d.w.setTimeScale(1.f);
    // Still inside the growth at 0.3 s, with the scale strictly between its ends. By 1.1 s in all
    // it must have reached exactly 1.
    d.run(0.3f);
    EXPECT_GT(d.panel->localScale().x, 0.1f);
    EXPECT_LT(d.panel->localScale().x, 1.f);
    d.run(0.8f);
    EXPECT_FLOAT_EQ(d.panel->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(d.panel->localScale().y, 1.f);
    const float midFade = d.tintImage->alpha();
    // Loose bounds, so the test does not fix the easing curve. A straight-line fade would give 0.6
    // * 1.1 / 5, about 0.13, at this moment.
    EXPECT_GT(midFade, 0.05f);
    EXPECT_LT(midFade, 0.6f) << "the backdrop takes 5 s to fade in";
    // Brings the total to 5.1 s, just past the end of the 5 s fade.
    d.run(4.f);
    EXPECT_NEAR(d.tintImage->alpha(), 0.6f, 1e-4f);
}

TEST(TypeWriter, TypesALetterEveryFramePlusPauseAfterTheOpening) {
    struct Case {
        float letterPause, dt, interval; // interval: one frame, then the pause in whole frames
    };
    // In the first row a pause of 0.2 s is four frames of 0.05 s, and one more frame for the
    // letter makes 0.25 s. The second row is one frame plus one at 0.1 s each, the third the same
    // at 0.05 s.
    const Case cases[] = {{0.2f, 0.05f, 0.25f}, {0.1f, 0.1f, 0.2f}, {0.05f, 0.05f, 0.1f}};
    for (const Case& c : cases) {
        Dialogue d(says({"ABCDEFGHIJ"}).pause(c.letterPause));
        d.open();
        int counted = -1;
        double countedAt = 0;
        std::vector<double> letters;
        // Runs until the message is counted. The cap of 200 frames keeps a dialogue that never
        // finishes from hanging the test; the slowest row needs about 0.6 + 2.5 s, some 62 frames.
        for (int i = 0; i < 200 && counted < 0; ++i) {
            const std::size_t before = d.text->text().size();
            d.w.advance(c.dt);
            // Notes one time per frame in which the length changed. Two letters typed in one frame
            // would leave fewer than ten entries and fail the check below.
            if (d.text->text().size() != before) letters.push_back(d.w.time().time);
            if (d.tw->msgCount == 1) {
                counted = i;
                countedAt = d.w.time().time;
            }
        }
        // Must be an ASSERT, since front() below is undefined on an empty vector.
        ASSERT_EQ(letters.size(), 10u) << c.letterPause;
        EXPECT_EQ(d.text->text(), "ABCDEFGHIJ");
        EXPECT_NEAR(letters.front() - d.openedAt, 0.6, c.dt + 1e-4) << c.letterPause;
        for (std::size_t k = 1; k < letters.size(); ++k)
            EXPECT_NEAR(letters[k] - letters[k - 1], c.interval, 1e-4) << c.letterPause;
        // Ten letters take ten intervals, the last one counted after its own pause.
        EXPECT_NEAR(countedAt - letters.front(), 10 * c.interval, 1e-4) << c.letterPause;
        EXPECT_EQ(d.tw->totalMsgs, 1);
    }
}

TEST(TypeWriter, FirstMessageJoinsTheOldTextLaterOnesStartOnACleanText) {
    Dialogue d(says({"AB", "CDE", "F"}).before("Hi:"));
    d.open();
    const auto changes = d.record(10.f, 0.05f);
    // No empty string between "Hi:AB" and "C": the old text is cleared in the same frame that
    // types the new letter, so the panel is never seen blank between messages.
    const std::vector<std::string> want = {"Hi:A", "Hi:AB", "C", "CD", "CDE", "F"};
    EXPECT_EQ(textsOf(changes), want);
    ASSERT_EQ(changes.size(), want.size());
    // After a message's last letter: one frame and the pause, 0.1 s, then 1 s to read it.
    EXPECT_NEAR(changes[2].at - changes[1].at, 0.25 + 0.1 + 1.0, 1e-4);
    EXPECT_NEAR(changes[5].at - changes[4].at, 0.25 + 0.1 + 1.0, 1e-4);
    EXPECT_EQ(d.tw->msgCount, 3);
    EXPECT_EQ(d.tw->totalMsgs, 3);
}

TEST(TypeWriter, EndsByClosingItselfOrShowingItsOkControl) {
    struct Case {
        const char* name;
        bool autoClose, withOk;
        bool panelOn, tintOn, okOn;
    };
    const Case cases[] = {
        {"closes itself", true, true, false, false, false},
        {"closes itself, no OK", true, false, false, false, false},
        {"waits for OK", false, true, true, true, true},
        {"no OK to show", false, false, true, true, false},
    };
    for (const Case& c : cases) {
        Dialogue d(says({"One", "Two"}).closing(c.autoClose).ok(c.withOk).pause(0.05f));
        d.open();
        // With a 0.05 s pause each letter takes 0.1 s, so "One" is typed by about 0.9 s and then
        // stays up for reading. At 2 s the second message has barely begun.
        d.run(2.f);
        EXPECT_TRUE(d.panel->activeSelf()) << c.name << ": still typing";
        // The null test covers the rows without an OK control, where d.ok was never set.
        EXPECT_FALSE(d.ok && d.ok->activeSelf()) << c.name << ": OK only after the last message";
        d.run(8.f);
        EXPECT_EQ(d.tw->msgCount, 2) << c.name;
        EXPECT_EQ(d.text->text(), "Two") << c.name;
        EXPECT_EQ(d.panel->activeSelf(), c.panelOn) << c.name;
        EXPECT_EQ(d.tint->activeSelf(), c.tintOn) << c.name;
        EXPECT_EQ(d.ok && d.ok->activeSelf(), c.okOn) << c.name;
    }
}

TEST(TypeWriter, TheOkControlsCloseSwitchesOffPanelAndBackdrop) {
    Dialogue d(says({"One", "Two"}).pause(0.05f));
    d.open();
    d.run(6.f);
    ASSERT_TRUE(d.ok->activeSelf());
    ASSERT_TRUE(d.tw->call("CloseHelp"));
    EXPECT_FALSE(d.panel->activeSelf());
    EXPECT_FALSE(d.tint->activeSelf());
}

TEST(TypeWriter, SwitchedOnAgainItDoesNotStartOver) {
    Dialogue d(says({"One", "Two"}).pause(0.05f));
    d.open();
    d.run(6.f);
    // Closing hides the backdrop as well as the panel, so both are switched back on by hand below.
    // The half second between lets frames pass while the dialogue is off.
    d.tw->CloseHelp();
    d.run(0.5f);
    d.panel->setActive(true);
    d.tint->setActive(true);
    const auto changes = d.record(6.f, 0.05f);
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(changes.empty()) << "typed again: " << changes.front().text;
    EXPECT_EQ(d.tw->msgCount, 2);
    EXPECT_EQ(d.text->text(), "Two");
}

// Here autoClose is off and an OK control exists, yet it stays hidden: it appears after a last
// message, and with no messages there is none.
TEST(TypeWriter, WithNoMessagesShowsPanelAndBackdropAndStays) {
    Dialogue d(says({}).before("old"));
    d.open();
    d.run(20.f);
    EXPECT_EQ(d.tw->totalMsgs, 0);
    EXPECT_EQ(d.tw->msgCount, 0);
    EXPECT_TRUE(d.panel->activeSelf());
    EXPECT_TRUE(d.tint->activeSelf());
    EXPECT_FALSE(d.ok->activeSelf());
    EXPECT_EQ(d.text->text(), "old");
}

TEST(TypeWriter, GreetsTheStoredNameWhenAskedTo) {
    struct Case {
        bool callName;
        const char* stored; // nullptr: nothing stored, as in the game
        const char* typed;
    };
    const Case cases[] = {
        {true, nullptr, "Hello "},
        {true, "Kim", "Hello Kim"},
        {false, "Kim", "Hello "},
    };
    for (const Case& c : cases) {
        Dialogue d(says({"Hello ", "Next"}).pause(0.01f));
        // The name and callName are both set before open(), because the start step runs inside it.
        if (c.stored) d.w.store().setString("PlayerName", c.stored);
        d.tw->callName = c.callName;
        d.open();
        std::string full;
        for (const auto& ch : d.record(4.f, 0.05f)) {
            // "N" is the first letter of the second message, so `full` is left holding the first
            // message at its longest. For "Kim" that is "Hello Kim"; with no name the trailing
            // space still counts as a typed letter.
            if (ch.text == "N") break;
            full = ch.text;
        }
        EXPECT_EQ(full, c.typed) << c.callName << " " << (c.stored ? c.stored : "-");
        // The name goes into the first message only; the second must be left as it was given.
        EXPECT_EQ(d.tw->AllMessages.at(1), "Next");
    }
}

TEST(TypeWriter, WaitsWhileTheTimeScaleIsZero) {
    Dialogue d(says({"ABCDEFGHIJ"}));
    d.open();
    // The opening takes about 0.6 s and letters follow every 0.25 s, so a few of the ten are out
    // and several remain to show the typing resume.
    d.run(1.2f);
    const std::string typed = d.text->text();
    ASSERT_FALSE(typed.empty());
    d.w.setTimeScale(0.f);
    d.run(5.f);
    EXPECT_EQ(d.text->text(), typed);
    d.w.setTimeScale(1.f);
    d.run(0.6f);
    EXPECT_GT(d.text->text().size(), typed.size());
}

TEST(TypeWriter, FrozenFromTheStartTheOpeningWaitsToo) {
    Dialogue d(says({"AB"}));
    d.w.setTimeScale(0.f);
    d.open();
    d.run(3.f);
    EXPECT_EQ(d.text->text(), "");
    EXPECT_FLOAT_EQ(d.panel->localScale().x, 0.f);
    d.w.setTimeScale(1.f);
    // Enough for the whole opening plus both letters, about 0.85 s, counted from when time starts
    // again and not from when the panel was switched on.
    d.run(1.5f);
    EXPECT_EQ(d.text->text(), "AB");
}

TEST(TypeWriter, ALetterOfSeveralBytesIsTypedWhole) {
    // Five bytes but three letters, so typing byte by byte would give five changes, some of them
    // broken UTF-8. The hex escape ends at "t" because that is no hex digit; a letter from a to f
    // there would be read as part of the escape.
    Dialogue d(says({"\xC3\xA9t\xC3\xA9"}).pause(0.05f)); // "été"
    d.open();
    const auto changes = d.record(2.f, 0.05f);
    const std::vector<std::string> want = {"\xC3\xA9", "\xC3\xA9t", "\xC3\xA9t\xC3\xA9"};
    EXPECT_EQ(textsOf(changes), want);
}

// --- the first theme ---

namespace {

// Loads the whole theme scene for one mission. The level and weapon are stored before the load so
// that the scene finds them when it is built.
struct Theme1Run {
    eng::World w;
    explicit Theme1Run(int level) {
        scenes::registerScenes(w);
        w.store().setInt("SelectedLevel", level);
        w.store().setInt("SelWeapon1", 1);
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion returns from the
        // function and cannot be used in a constructor.
        EXPECT_TRUE(w.loadSceneNow("Theme1"));
        w.advanceFor(0.5f, 0.05f);
    }
    // Dereferences the instance unchecked, so the scene must have loaded first. dialogue() depends
    // on it too.
    GameManager& gm() { return *GameManager::instance.get(); }
    // The radio of the mission being played: one dialogue per mission, each with its lines.
    TypeWriter* dialogue() {
        const int m = gm().SelectedLevel;
        // Mission 1 has no number in the name: level 1 looks for "HelpDialogue", level 2 for
        // "HelpDialogue2".
        const std::string name = m == 1 ? "HelpDialogue" : "HelpDialogue" + std::to_string(m);
        for (TypeWriter* t : w.findAll<TypeWriter>(true))
            if (t->object().name() == name) return t;
        return nullptr;
    }
    // How many dialogues have started typing.
    int started() {
        int n = 0;
        for (TypeWriter* t : w.findAll<TypeWriter>(true))
            n += t->started() ? 1 : 0;
        return n;
    }
    // Press and release fall in separate frames, paired by the same touch id, so the game sees the
    // finger down for one frame before it lifts.
    void tapScreen() {
        w.input().beginFrame();
        w.input().touchDown(7, {300, 200});
        w.advance(0.05f);
        w.input().beginFrame();
        w.input().touchUp(7, {300, 200});
        w.advance(0.05f);
    }
};

} // namespace

TEST(TypeWriterInTheme1, TypesOnceThePlayViewShowsAndClosesItself) {
    struct Case {
        int level;
        bool firstHelp; // the first mission's help holds the game until a tap
    };
    const Case cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        Theme1Run r(c.level);
        ASSERT_NE(GameManager::instance.get(), nullptr);
        TypeWriter* tw = r.dialogue();
        ASSERT_NE(tw, nullptr);
        ASSERT_GE(tw->AllMessages.size(), 1u);
        EXPECT_TRUE(tw->autoClose);
        ASSERT_TRUE(tw->TextMsg);
        ASSERT_TRUE(tw->Tint);
        // Not while the briefing is up.
        r.w.advanceFor(2.f, 0.05f);
        EXPECT_FALSE(tw->started()) << c.level;
        EXPECT_EQ(tw->TextMsg->text(), "");

        ASSERT_TRUE(r.gm().call("ShowMission", false));
        r.w.advanceFor(3.f, 0.05f);
        EXPECT_TRUE(tw->started()) << c.level;
        EXPECT_EQ(r.started(), 1) << "only this mission's radio speaks";
        EXPECT_TRUE(tw->Tint->activeInHierarchy()) << c.level;
        if (c.firstHelp) {
            ASSERT_TRUE(r.gm().NewHelp->activeSelf());
            // The dialogue has started by now but shows no letter, so started() alone does not
            // prove that typing is under way.
            EXPECT_EQ(tw->TextMsg->text(), "") << "typing waits under the first-mission help";
            r.tapScreen();
            ASSERT_FALSE(r.gm().NewHelp->activeSelf());
            r.w.advanceFor(3.f, 0.05f);
        }
        const std::string& first = tw->AllMessages.front();
        const std::string shown = tw->TextMsg->text();
        ASSERT_FALSE(shown.empty()) << c.level;
        // What is shown must be the beginning of the first message: compare() takes as many
        // characters of it as are on screen. An empty text would pass trivially, hence the ASSERT
        // above.
        EXPECT_EQ(first.compare(0, shown.size(), shown), 0) << shown;

        // Has to outlast every line of the mission with its reading pauses; longer radio lines may
        // need more time here.
        r.w.advanceFor(30.f, 0.05f);
        EXPECT_EQ(tw->msgCount, static_cast<int>(tw->AllMessages.size())) << c.level;
        EXPECT_FALSE(tw->object().activeSelf()) << c.level;
        EXPECT_FALSE(tw->Tint->activeSelf()) << c.level;
    }
}

// Each help panel marks whether the control it explains is on the right half of the screen.
TEST(HelpDoneInTheme1, MarksTheSideOfTheControlEachHelpExplains) {
    // Mission 2 has no first help holding the game, so no tap is needed before the controls are
    // measured.
    Theme1Run r(2);
    ASSERT_NE(GameManager::instance.get(), nullptr);
    ASSERT_TRUE(r.gm().call("ShowMission", false));
    r.w.advanceFor(0.2f, 0.05f);
    GameManager& gm = r.gm();
    struct Case {
        eng::Handle<eng::Object> panel;
        const char* control; // under the HUD; nullptr: the look area, the right half itself
    };
    const Case cases[] = {
        {gm.Help1, nullptr},
        {gm.Help2, "JoyStick"},
        {gm.Help3, "Fire"},
        {gm.Help4, "SwitchWeapon"},
    };
    // Compared strictly: on a screen 1280 wide the half is 640, a control centred at 1100 counts
    // as right, and one at exactly 640 as left.
    const float half = static_cast<float>(r.w.screenWidth()) / 2.f;
    for (const Case& c : cases) {
        ASSERT_TRUE(c.panel);
        HelpDone* mark = c.panel->get<HelpDone>();
        ASSERT_NE(mark, nullptr) << c.panel->name();
        if (!c.control) {
            EXPECT_TRUE(mark->right) << c.panel->name();
            continue;
        }
        eng::Object* control = gm.HUD->find(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        auto at = r.w.ui().screenCenterOf(*control);
        ASSERT_TRUE(at) << c.control;
        EXPECT_EQ(mark->right, at->x > half) << c.panel->name() << " explains " << c.control;
    }
}

// Each mission has radio lines of its own, and only a mission with civilians speaks of them.
TEST(TypeWriterInTheme1, EachMissionsRadioSpeaksOfItsOwnStreet) {
    for (int level = 1; level <= 5; ++level) {
        Theme1Run r(level);
        TypeWriter* tw = r.dialogue();
        ASSERT_NE(tw, nullptr) << level;
        bool civilians = false;
        // Only characters under the current mission's object count, so civilians belonging to
        // another mission in the same scene do not affect the result.
        for (kits::Enemy* e : r.w.findAll<kits::Enemy>(true))
            civilians =
                civilians || (e->civilian && e->object().isDescendantOf(r.gm().CurLevelObj.get()));
        bool spoken = false;
        for (const std::string& line : tw->AllMessages)
            spoken = spoken || line.find("ivilian") != std::string::npos;
        // Checked both ways: a mission with civilians must mention them, and one without must not.
        EXPECT_EQ(spoken, civilians) << "mission " << level;
    }
}
