// Input scripts: the parser's table of good and bad lines, and the player's timing, phases,
// coordinate flip and tap-on against a real interface.
#include "app/InputScript.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using app::InputScript;
using Verb = InputScript::Verb;

namespace {

// The name check handed to the parser. It compares exactly, so case matters, and two of its names
// hold a single blank, which lets the tests cover names of more than one word.
bool keys(std::string_view k) {
    return k == "Fire" || k == "Lean Left" || k == "space" || k == "left shift";
}

InputScript::Event good(std::string_view line) {
    std::string error;
    auto e = InputScript::parseLine(line, 7, keys, error);
    EXPECT_TRUE(error.empty()) << line << ": " << error;
    EXPECT_TRUE(e.has_value()) << line;
    return e.value_or(InputScript::Event{});
}

// Expects a refusal and returns its message for the caller to search. Comparing rfind(..., 0) with
// 0 is a starts-with test, as the search may match only at position 0.
std::string bad(std::string_view line) {
    std::string error;
    auto e = InputScript::parseLine(line, 7, keys, error);
    EXPECT_FALSE(e.has_value()) << line;
    EXPECT_EQ(error.rfind("line 7: ", 0), 0u) << "names its line: " << error;
    return error;
}

} // namespace

TEST(InputScriptParse, GoodLines) {
    auto tap = good("1.5 tap 640 360");
    EXPECT_EQ(tap.verb, Verb::Tap);
    EXPECT_DOUBLE_EQ(tap.time, 1.5);
    EXPECT_EQ(tap.position, eng::Vec2(640, 360));
    EXPECT_EQ(tap.line, 7);

    auto down = good("2.0 down 1 900 300");
    EXPECT_EQ(down.verb, Verb::Down);
    EXPECT_EQ(down.id, 1);
    // The y of 300 stays 300: the parser keeps the script's top-left pixels, and turning y over is
    // left to play().
    EXPECT_EQ(down.position, eng::Vec2(900, 300));
    EXPECT_EQ(good("2.1 move 1 950.5 310").verb, Verb::Move);
    EXPECT_EQ(good("2.1 move 1 950.5 310").position, eng::Vec2(950.5f, 310));
    // Runs of blanks and tabs separate fields, and blanks at the end do not count as another
    // field.
    EXPECT_EQ(good("2.2   up\t1 950 310  ").verb, Verb::Up);

    auto on = good("3.0 tap-on PausePanel/Resume");
    EXPECT_EQ(on.verb, Verb::TapOn);
    EXPECT_EQ(on.text, "PausePanel/Resume");
    EXPECT_EQ(good("3 tap-on Shop Page/Buy Now").text, "Shop Page/Buy Now")
        << "names may hold blanks";

    auto key = good("4.0 key Fire down");
    EXPECT_EQ(key.verb, Verb::Key);
    EXPECT_EQ(key.text, "Fire");
    EXPECT_TRUE(key.down);
    // The last word is the direction and everything between it and the verb is the name, which is
    // how a name can hold a blank.
    auto lean = good("4.5 key Lean Left up");
    EXPECT_EQ(lean.text, "Lean Left");
    EXPECT_FALSE(lean.down);
    // The run of blanks is squeezed to one before the name check; otherwise the check would refuse
    // this name.
    EXPECT_EQ(good("4.6 key left   shift down").text, "left shift");

    auto shot = good("5.0 screenshot shots/pause.png");
    EXPECT_EQ(shot.verb, Verb::Screenshot);
    EXPECT_EQ(shot.text, "shots/pause.png");
    EXPECT_EQ(good("5 screenshot shots/#1.png").text, "shots/#1.png")
        << "a '#' inside a word is no comment";
    EXPECT_EQ(good("5.5 pose").verb, Verb::Pose);
    auto notice = good("7 system context-lost");
    EXPECT_EQ(notice.verb, Verb::System);
    EXPECT_EQ(notice.text, "context-lost");
    EXPECT_EQ(good("6 tap 1 2   # press play").position, eng::Vec2(1, 2)) << "trailing comment";
    EXPECT_DOUBLE_EQ(good("0 tap 0 0").time, 0.0);
    EXPECT_DOUBLE_EQ(good("+2 tap 0 0").time, 2.0);
    EXPECT_EQ(good("1 tap -5 1e3").position, eng::Vec2(-5, 1000))
        << "off-screen points are allowed";
}

TEST(InputScriptParse, BlankAndCommentLinesGiveNothing) {
    for (std::string_view line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        // Seeded with text to prove that parseLine clears it. Blank and bad lines both return no
        // event, so an empty error is the only thing that tells a caller the line was merely
        // blank.
        std::string error = "stale";
        EXPECT_FALSE(InputScript::parseLine(line, 1, keys, error).has_value())
            << "'" << line << "'";
        EXPECT_TRUE(error.empty()) << "'" << line << "': " << error;
    }
}

TEST(InputScriptParse, BadLinesSayWhy) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Each line is paired with a fragment its message must contain, so the rest of the wording can
    // change. Numbers must use up their whole word, hence 1.5s is refused. The nan cases matter
    // because nan compares false with everything, so a check that only rejects values outside a
    // range would let it through.
    const Case cases[] = {
        {"tap 1 2", "time"},
        {"-1 tap 1 2", "time"},
        {"nan tap 1 2", "time"},
        {"1.5s tap 1 2", "time"},
        {"1.5", "verb"},
        {"1.5 tapp 1 2", "unknown verb 'tapp'"},
        {"1.5 TAP 1 2", "unknown verb"},
        {"1.5 tap 1", "X Y"},
        {"1.5 tap 1 2 3", "X Y"},
        {"1.5 tap one 2", "X Y"},
        {"1.5 tap 1 inf", "X Y"},
        {"1.5 down 900 300", "ID X Y"},
        {"1.5 down -1 900 300", "finger id"},
        {"1.5 move x 900 300", "finger id"},
        {"1.5 up 1.5 900 300", "finger id"},
        {"1.5 tap-on", "path"},
        {"1.5 tap-button", "fraction from 0 to 1"},
        {"1.5 tap-button 1.5", "fraction from 0 to 1"},
        {"1.5 tap-button -0.1", "fraction from 0 to 1"},
        {"1.5 tap-button nan", "fraction from 0 to 1"},
        {"1.5 key Fire", "NAME down|up"},
        {"1.5 key Fire pressed", "not 'pressed'"},
        {"1.5 key Fier down", "'Fier' is neither"},
        {"1.5 key fire down", "'fire' is neither"},
        {"1.5 screenshot", "file"},
        {"1.5 pose now", "pose takes nothing"},
        {"1.5 system", "system takes one of"},
        {"1.5 system sleep", "system takes one of"},
        {"1.5 system background now", "system takes one of"},
    };
    for (const auto& c : cases) {
        const std::string error = bad(c.line);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(InputScriptParse, LoadStopsAtTheFirstBadLineAndNamesIt) {
    InputScript s;
    std::istringstream in("# warm-up\n0.5 tap 1 1\n\n1.0 tap 2 2\n1.5 jump\n2.0 tapp\n");
    std::string error;
    EXPECT_FALSE(s.load(in, keys, error));
    EXPECT_EQ(error.rfind("line 5: ", 0), 0u) << error;
    // The two good taps read before the error must not remain: a failed load leaves no half script
    // to play.
    EXPECT_TRUE(s.events().empty());

    std::string fileError;
    EXPECT_FALSE(s.loadFile("/nonexistent/script.txt", keys, fileError));
    EXPECT_NE(fileError.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(InputScriptParse, LinesAreBoundedAndALongOneIsNamed) {
    // The text 0 tap 1 1 is 9 bytes long, so cap - 9 blanks fill a line to exactly the cap and cap
    // - 8 make it one byte too long. In the CR LF case the carriage return comes on top of a full
    // line and must not count towards the length.
    const std::size_t cap = InputScript::kMaxLineLength;
    struct Case {
        const char* what;
        std::string text;
        std::optional<int> badLine; // nothing: the script loads
    } cases[] = {
        {"a line at the cap", "0 tap 1 1" + std::string(cap - 9, ' ') + "\n", {}},
        {"a line at the cap with CR LF", "0 tap 1 1" + std::string(cap - 9, ' ') + "\r\n", {}},
        {"a last line at the cap without a line break",
         "0 tap 1 1\n0 tap 1 1" + std::string(cap - 9, ' '),
         {}},
        {"one byte over", "0 tap 1 1" + std::string(cap - 8, ' ') + "\n", 1},
        {"over at the end without a break", "0 tap 1 1\n\n" + std::string(cap + 1, 'x'), 3},
        {"a megabyte of zero bytes", std::string(1 << 20, '\0'), 1},
        {"a long line spanning many reads", "0 tap 1 1\n" + std::string(300000, 'y') + "\n", 2},
    };
    for (const Case& c : cases) {
        InputScript s;
        std::istringstream in(c.text);
        std::string error;
        const bool ok = s.load(in, keys, error);
        if (!c.badLine) {
            EXPECT_TRUE(ok) << c.what << ": " << error;
            continue;
        }
        EXPECT_FALSE(ok) << c.what;
        // The message must begin with the line number and the reason, so a line refused for its
        // content instead of its length would fail here.
        EXPECT_EQ(error.rfind("line " + std::to_string(*c.badLine) + ": longer than", 0), 0u)
            << c.what << ": " << error;
        EXPECT_TRUE(s.events().empty()) << c.what;
    }
}

TEST(InputScriptParse, WhatIsNotAScriptFileIsRefusedAtOnce) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder; anything left
    // under that name is removed first.
    const fs::path dir =
        fs::temp_directory_path() / ("lastshot-script-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string locked = (dir / "locked.txt").string();
    std::ofstream(locked) << "0 tap 1 1\n";
    fs::permissions(locked, fs::perms::none);
    // Root can read a file whatever its permission bits say, so the permission case is added only
    // when access() confirms that this user is refused.
    const bool rootReadsAnyway = access(locked.c_str(), R_OK) == 0;

    struct Case {
        std::string path;
        const char* says;
    };
    // No writer has the FIFO open yet, so a plain blocking open for reading would wait forever;
    // the refusal has to come without waiting. The device /dev/zero has no end and no line break,
    // so only the line length cap can stop that read.
    std::vector<Case> cases = {
        {dir.string(), "folder"},
        {fifo, "FIFO"},
        {(dir / "missing.txt").string(), "No such file"},
        {"/dev/zero", "line 1: longer than"},
    };
    if (!rootReadsAnyway) cases.push_back({locked, "Permission denied"});
    for (const Case& c : cases) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.loadFile(c.path, keys, error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }

    // A FIFO with a writer is a script like any other. This end holds the writer's side
    // open (read-write, so opening does not wait) until the reader has taken the bytes, then
    // closes it, which is the reader's end of file.
    const int w = open(fifo.c_str(), O_RDWR);
    ASSERT_GE(w, 0);
    const std::string text = "0.5 tap 3 4\n";
    // These 12 bytes fit in the pipe's buffer, so the write completes before any reader exists.
    ASSERT_EQ(write(w, text.data(), text.size()), ssize_t(text.size()));
    InputScript s;
    std::string error;
    bool ok = false;
    // Loading needs its own thread because it lasts until end of file, which comes only when this
    // thread closes its end. The result and the error text are read after join(), so they need no
    // lock.
    std::thread reader([&] { ok = s.loadFile(fifo, keys, error); });
    // Starts at 1 so that the loop asks at least once. FIONREAD then gives the bytes still in the
    // pipe; closing before the reader has opened it would discard them. The 5000 sleeps bound the
    // wait, so a reader that takes nothing cannot hold the loop forever.
    int unread = 1;
    for (int waits = 0; unread > 0 && waits < 5000; ++waits) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ioctl(w, FIONREAD, &unread);
    }
    close(w);
    reader.join();
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(s.events().size(), 1u);
    fs::permissions(locked, fs::perms::owner_all);
    fs::remove_all(dir);
}

TEST(InputScriptParse, EventsPlayInTimeOrderAndTiesKeepTheirLines) {
    InputScript s;
    std::istringstream in("2 tap 2 2\n1 key Fire down\n1 key Fire up\n0.5 tap 1 1\n");
    std::string error;
    ASSERT_TRUE(s.load(in, keys, error)) << error;
    ASSERT_EQ(s.events().size(), 4u);
    EXPECT_EQ(s.events()[0].line, 4);
    EXPECT_EQ(s.events()[1].line, 2);
    EXPECT_EQ(s.events()[2].line, 3);
    EXPECT_EQ(s.events()[3].line, 1);
}

// ------------------------------------------------------------------ playing

namespace {

class ScriptPlayer : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    // A failed ASSERT leaves only this helper, not the test that called it. A test that loads a
    // second script first assigns a fresh InputScript.
    void load(const std::string& text) {
        std::istringstream in(text);
        std::string error;
        ASSERT_TRUE(script.load(in, keys, error)) << error;
    }
    // One frame as the loop runs it: begin, play, advance.
    void frame() {
        // Counted before playing, so the first frame plays at 1/60 s, and an event at 0 is already
        // due in it. Multiplying the count by the step avoids the rounding that repeated adding
        // would build up. The count carries on when a test swaps scripts.
        ++frames;
        // The order matters: input from the last frame is aged first, then the script adds its
        // own, then the world's frame reacts to both. Touches stay readable after frame() returns,
        // which is when the tests look at them.
        world.input().beginFrame();
        // The resolver turns a script's key name into the one the input system knows: Fire becomes
        // mouse 0 and other names pass unchanged. File names of due screenshots are added to
        // shots.
        script.play(double(frames) * kDt, world, shots, [](std::string_view k) {
            return k == "Fire" ? std::string("mouse 0") : std::string(k);
        });
        world.advance(float(kDt));
    }
    // Makes a 200 by 100 button centred on a point measured from the bottom left, so a centre of
    // (300, 500) covers x 200..400 and y 450..550. The click handler keeps a reference to the
    // caller's counter, which must therefore live as long as frames are run.
    eng::Button& addButton(eng::Object& canvas, const char* name, eng::Vec2 centre, int& clicks) {
        auto& o = world.create(name, &canvas);
        o.add<eng::RectTransform>(eng::Anchors::bottomLeft(), eng::Vec2(200, 100))
            .setAnchoredPosition(centre);
        o.add<eng::Image>("white");
        auto& b = o.add<eng::Button>();
        b.onClick().add([&clicks] { ++clicks; });
        return b;
    }

    eng::World world;
    InputScript script;
    std::vector<std::string> shots;
    int frames = 0;
};

} // namespace

TEST_F(ScriptPlayer, ATapIsADownInOneFrameAndAnUpInTheNextWithYFlipped) {
    load("0.05 tap 100 200\n");
    frame();
    frame();
    EXPECT_EQ(world.input().touchCount(), 0) << "0.05 s is reached in the third frame, not before";
    frame();
    ASSERT_EQ(world.input().touchCount(), 1);
    const eng::Touch t = world.input().touches()[0];
    EXPECT_EQ(t.phase, eng::TouchPhase::Began);
    EXPECT_EQ(t.position, eng::Vec2(100, 720 - 200)) << "top-left script pixels become bottom-left";
    EXPECT_FALSE(script.finished()) << "the release is still to come";
    frame();
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().touches()[0].phase, eng::TouchPhase::Ended);
    EXPECT_TRUE(script.finished());
    frame();
    EXPECT_EQ(world.input().touchCount(), 0);
}

TEST_F(ScriptPlayer, BackToBackTapsNeverShareAFingerInOneFrame) {
    // Frame 1 is at 0.017 s and frame 2 at 0.033 s, so both later taps land in frame 2, just as
    // the first one lifts. An ended touch still holds its finger id in that frame, hence three
    // touches with three ids.
    load("0 tap 10 10\n0.02 tap 20 20\n0.02 tap 30 30\n");
    frame();
    frame(); // the first tap lifts as the next two land
    ASSERT_EQ(world.input().touchCount(), 3);
    std::vector<int> ids;
    for (auto& t : world.input().touches())
        ids.push_back(t.fingerId);
    std::sort(ids.begin(), ids.end());
    // In a sorted list equal ids stand side by side, so finding no equal neighbours proves that
    // they all differ.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "two touches of one finger";
}

TEST_F(ScriptPlayer, TenThousandTapsInOneFrameEachTakeTheirOwnFinger) {
    std::string text = "0 down 3 5 5\n"; // a finger that a tap would otherwise take
    for (int i = 0; i < 10000; ++i)
        text += "0 tap " + std::to_string(i % 1280) + " 100\n";
    load(text);
    frame();
    ASSERT_EQ(world.input().touchCount(), 10001);
    std::vector<int> ids;
    for (auto& t : world.input().touches())
        ids.push_back(t.fingerId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "two touches of one finger";
    // Finger 3 is held by the script, so the 10000 taps take 0, 1, 2 and then 4 to 10000. Together
    // that is every id from 0 to 10000, which matches the 10001 touches.
    EXPECT_EQ(ids.front(), 0);
    EXPECT_EQ(ids.back(), 10000) << "the taps fill the lowest free ids";
    frame();
    // Finger 3 is still down here, as the script never lifts it; finished() waits for the releases
    // that taps owe, not for a finger the script leaves down.
    EXPECT_TRUE(script.finished());
}

TEST_F(ScriptPlayer, AnEventOnAFrameBoundaryFiresInThatFrame) {
    // 90 x (1/60) is not exactly 1.5 in floating point; the event must not slip a frame.
    load("1.5 key space down\n");
    // After 89 frames the time is about 1.483 s, so the key must still be up; frame 90 is the one
    // meant to fire it.
    for (int i = 0; i < 89; ++i)
        frame();
    EXPECT_FALSE(world.input().getKey("space"));
    frame();
    EXPECT_TRUE(world.input().getKeyDown("space"));
}

TEST_F(ScriptPlayer, TwoFingersKeepTheirOwnPhases) {
    load("0 down 1 100 100\n"
         "0 down 2 500 100\n"
         "0.02 move 1 120 100\n"
         "0.04 up 2 510 100\n"
         "0.06 up 1 130 100\n");
    // Returns Canceled when no touch has the id. None of the checks below expects that phase, so a
    // finger that went missing fails them.
    auto phaseOf = [&](int id) {
        for (auto& t : world.input().touches())
            if (t.fingerId == id) return t.phase;
        return eng::TouchPhase::Canceled;
    };
    frame();
    EXPECT_EQ(world.input().touchCount(), 2);
    EXPECT_EQ(phaseOf(1), eng::TouchPhase::Began);
    EXPECT_EQ(phaseOf(2), eng::TouchPhase::Began);
    frame(); // 0.033: the move of 0.02
    EXPECT_EQ(phaseOf(1), eng::TouchPhase::Moved);
    EXPECT_EQ(phaseOf(2), eng::TouchPhase::Stationary);
    frame(); // 0.05: finger 2 lifts
    EXPECT_EQ(phaseOf(1), eng::TouchPhase::Stationary);
    EXPECT_EQ(phaseOf(2), eng::TouchPhase::Ended);
    frame(); // 0.067: finger 1 lifts
    // Finger 2 ended in the frame before, and an ended touch is gone one frame later, which leaves
    // finger 1 alone.
    EXPECT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(phaseOf(1), eng::TouchPhase::Ended);
}

TEST_F(ScriptPlayer, TapOnPressesTheNamedButtonAndAMissingNameIsLogged) {
    auto& canvas = world.create("Canvas");
    canvas.add<eng::Canvas>();
    auto& panel = world.create("PausePanel", &canvas);
    // Stretched with no extra size, the panel covers the canvas, so the buttons' positions mean
    // the same as if they sat on the canvas itself. It also supplies the first part of the path
    // that tap-on looks up.
    panel.add<eng::RectTransform>(eng::Anchors::stretch(), eng::Vec2(0));
    int resume = 0, home = 0;
    addButton(panel, "Resume", {300, 200}, resume);
    addButton(panel, "Home", {900, 200}, home);
    load("0 tap-on PausePanel/Resume\n0.1 tap-on PausePanel/Replay\n");
    // Ten frames reach 0.167 s, enough for the press and release on Resume and for the missing
    // name due at 0.1 s.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(resume, 1);
    EXPECT_EQ(home, 0);
    EXPECT_EQ(world.log().count("tap-on PausePanel/Replay: no active object by that name"), 1u);
}

TEST_F(ScriptPlayer, TapButtonPressesAControlOnScreenByItsPlaceInTheList) {
    auto& canvas = world.create("Canvas");
    canvas.add<eng::Canvas>();
    int topLeft = 0, bottomRight = 0, hidden = 0;
    // Created in the opposite order to their place on screen, so fraction 0 picking TopLeft shows
    // that the list does not follow creation order.
    addButton(canvas, "BottomRight", {1000, 150}, bottomRight);
    addButton(canvas, "TopLeft", {250, 600}, topLeft);
    addButton(canvas, "Hidden", {640, 360}, hidden).object().setActive(false);
    // A picture over the screen's middle takes no press and is not in the list.
    auto& picture = world.create("Picture", &canvas);
    picture.add<eng::RectTransform>(eng::Anchors::bottomLeft(), eng::Vec2(300, 300))
        .setAnchoredPosition({640, 360});
    picture.add<eng::Image>("white");

    struct Case {
        const char* fraction;
        int topLeft, bottomRight;
    } cases[] = {{"0", 1, 0}, {"0.49", 1, 0}, {"0.5", 0, 1}, {"1", 0, 1}};
    // Two buttons split the range in half: 0.49 x 2 = 0.98 falls to the first and 0.5 x 2 = 1 to
    // the second. A fraction of 1 would give 2, past the end, and has to pick the last button
    // instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        // World and counters outlive each case, so the counts go back to zero and the played
        // script is replaced. Two frames follow because a tap goes down in one and lifts in the
        // next.
        topLeft = bottomRight = 0;
        script = InputScript();
        load(std::string("0 tap-button ") + c.fraction + "\n");
        frame();
        frame();
        EXPECT_EQ(topLeft, c.topLeft);
        EXPECT_EQ(bottomRight, c.bottomRight);
    }
    EXPECT_EQ(hidden, 0);

    // Names to prefer: the pick is among those on screen, and among all when none is.
    struct Prefer {
        const char* line;
        int topLeft, bottomRight;
    } prefer[] = {{"0 tap-button 0 BottomRight", 0, 1},
                  {"0 tap-button 0.9 Hidden | TopLeft", 1, 0},
                  {"0 tap-button 0.9 Hidden|Elsewhere", 0, 1}};
    // Each fraction would pick the other button, or the same one in the last case, without the
    // names. BottomRight alone beats fraction 0. Hidden is inactive, so TopLeft is the only
    // candidate and 0.9 still picks it. In the last case no listed name is on screen, so 0.9
    // applies to both buttons: 0.9 x 2 = 1.8 picks the second.
    for (const Prefer& c : prefer) {
        SCOPED_TRACE(c.line);
        topLeft = bottomRight = 0;
        script = InputScript();
        load(std::string(c.line) + "\n");
        frame();
        frame();
        EXPECT_EQ(topLeft, c.topLeft);
        EXPECT_EQ(bottomRight, c.bottomRight);
    }

    // Switching off the canvas takes its buttons off the screen too. The tap then presses nothing
    // and leaves a log line, in the frame it falls due, so one frame is enough.
    canvas.setActive(false);
    script = InputScript();
    load("0 tap-button 0.3\n");
    frame();
    EXPECT_EQ(world.log().count("tap-button: no control on screen takes a press"), 1u);
}

TEST_F(ScriptPlayer, ATapOnTopLeftPixelsHitsTheButtonDrawnThere) {
    auto& canvas = world.create("Canvas");
    canvas.add<eng::Canvas>();
    int high = 0, low = 0;
    addButton(canvas, "High", {300, 500}, high); // spans y 450..550 from the bottom
    addButton(canvas, "Low", {300, 200}, low);   // spans y 150..250
    load("0 tap 300 220\n");                     // 220 from the top is 500 from the bottom
    frame();
    frame();
    // Without the flip, y 220 would fall inside Low's 150..250, so the second counter would catch
    // a tap that was not turned over.
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(ScriptPlayer, KeysGoThroughTheResolverAndScreenshotsAreHandedBack) {
    // The first two events are due in frame 1 and the other three in frame 2, at 0.033 s.
    load("0 key Fire down\n0 screenshot a.png\n0.02 key Fire up\n0.02 key space down\n0.03 "
         "screenshot b.png\n");
    frame();
    EXPECT_TRUE(world.input().getKeyDown("mouse 0"));
    EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
    frame();
    EXPECT_TRUE(world.input().getKeyUp("mouse 0"));
    EXPECT_TRUE(world.input().getKey("space"));
    // The list still holds a.png because play() adds to it and nothing here empties it between
    // frames.
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(ScriptPlayer, SystemNoticesAreHandedBackInOrderOnceEach) {
    load("0 system background\n0 system foreground\n0.02 system low-memory\n");
    frame();
    // Both notices fall in one frame and must keep their script order, since background after
    // foreground would mean the opposite. Taking them empties the queue, so the second call finds
    // nothing and no notice is delivered twice.
    EXPECT_EQ(script.takeSystemNotices(), (std::vector<std::string>{"background", "foreground"}));
    EXPECT_TRUE(script.takeSystemNotices().empty());
    frame();
    EXPECT_EQ(script.takeSystemNotices(), std::vector<std::string>{"low-memory"});
}
