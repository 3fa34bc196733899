// The command-line contract through the real binary: the first scene, --level into the store,
// and every way of failing before the first frame, each with one line and status 2.
#include "GameRun.h"
#include "RunFolder.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;
using e2e::GameRun;
using e2e::runGame;

namespace {

// The tests share the work folder dir: a store, log or screenshot left by one run can be read back
// by the test body or met by the next run of the same test.
class CommandLine : public e2e::RunFolder {
protected:
    // The shared options come first and the test's own follow, so headless({"--scene", "Menu"})
    // yields --headless --fixed-dt 0.05 --store dir/store.db --scene Menu. Tests that need a
    // window, or the default store, build their argument list themselves.
    std::vector<std::string> headless(std::vector<std::string> args) {
        std::vector<std::string> all{"--headless", "--fixed-dt", "0.05", "--store",
                                     dir + "/store.db"};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
};

} // namespace

TEST_F(CommandLine, WithNoSceneItOpensLoadingThenMenuWhoseExitAnswerEndsTheRun) {
    // 100000 frames of 0.05 s are 5000 simulated seconds, a limit set far out so that the script's
    // exit answer is what ends the run.
    GameRun r = runGame(headless({"--frames", "100000", "--input", e2e::scriptPath("menu_quit.txt"),
                                  "--log", dir + "/game.log"}),
                        dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto log = e2e::lines(e2e::readFile(dir + "/game.log"));
    // Gives the index of the first matching line, or log.size() when there is none. Below the size
    // therefore means present, and equal to it means absent.
    auto at = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) - log.begin();
    };
    // Presence is asserted before order: a missing Menu line would get the index log.size(), and
    // the comparison with Loading would still pass.
    ASSERT_LT(at("Scene opened: Loading"), long(log.size()));
    ASSERT_LT(at("Scene opened: Menu"), long(log.size()));
    EXPECT_LT(at("Scene opened: Loading"), at("Scene opened: Menu"));
    EXPECT_EQ(at("Pose: no object tagged Player"), long(log.size()))
        << "the run ended at the exit page's answer, before the script's later pose line";
    EXPECT_TRUE(fs::exists(dir + "/shots/menu.png"));
}

TEST_F(CommandLine, WithoutLogFileAHeadlessRunLogsToStandardOutput) {
    // No --log is given here, so the scene line has to turn up in the captured standard output.
    GameRun r = runGame(headless({"--scene", "Menu", "--frames", "2"}), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Scene opened: Menu"), std::string::npos) << r.out;
}

TEST_F(CommandLine, LevelIsStoredAsSelectedLevelBeforeTheFirstScene) {
    GameRun r = runGame(headless({"--level", "7", "--scene", "DeviceCheck", "--frames", "2"}), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // The game process has ended by now; the test opens the same file itself, so the 7 it reads
    // must have reached the disk.
    eng::Log log;
    auto store = eng::SettingsStore::open(dir + "/store.db", log);
    // A store that fell back to memory would tell nothing about the file, so this has to hold
    // before the value is read.
    ASSERT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInt("SelectedLevel"), 7);
}

TEST_F(CommandLine, AnUnknownSceneListsTheScenes) {
    GameRun r = runGame(headless({"--scene", "Nope", "--frames", "2"}), dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("'Nope'"), std::string::npos) << r.err;
    for (const char* scene : {"Loading", "Menu", "DeviceCheck"})
        EXPECT_NE(r.err.find(scene), std::string::npos) << scene << " missing from: " << r.err;
    // Together with the loop above, this pins the scene names to the same single line as the
    // complaint about 'Nope'.
    EXPECT_EQ(e2e::lines(r.err).size(), 1u) << r.err;
}

TEST_F(CommandLine, ABadScriptLineStopsTheRunNamingTheLine) {
    // The relative screenshot name resolves in the run's folder, which is why its absence is
    // checked under dir.
    GameRun r = runGame(headless({"--scene", "DeviceCheck", "--frames", "50", "--input",
                                  e2e::scriptPath("bad_line.txt"), "--screenshot", "never.png"}),
                        dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("tapp"), std::string::npos) << r.err;
    EXPECT_EQ(e2e::lines(r.err).size(), 1u) << r.err;
    EXPECT_FALSE(fs::exists(dir + "/never.png")) << "nothing ran";
}

TEST_F(CommandLine, AnInputThatIsNoScriptStopsAtOnceWithOneLine) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A game that simply opened its input would hang instead of reporting.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    // Each input defeats a plain read in its own way: /dev/zero never ends and never yields a
    // newline, so only a limit on line length stops it; a folder has no text to read; the FIFO has
    // no writer.
    struct Case {
        std::string input;
        const char* says;
    } cases[] = {
        {"/dev/zero", "line 1: longer than"},
        {dir, "folder"},
        {dir + "/fifo", "FIFO"},
    };
    for (const Case& c : cases) {
        GameRun r = runGame(headless({"--scene", "DeviceCheck", "--frames", "50", "--input",
                                      c.input, "--screenshot", dir + "/never.png"}),
                            dir);
        EXPECT_EQ(r.status, 2) << c.input;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.input << ": " << r.err;
        EXPECT_EQ(e2e::lines(r.err).size(), 1u) << r.err;
        EXPECT_FALSE(fs::exists(dir + "/never.png")) << "nothing ran";
    }
}

TEST_F(CommandLine, AScreenshotThatCannotBeWrittenStopsWithStatusTwo) {
    // The temporary stream closes at the end of this statement, so the file exists before the game
    // starts. Nothing can be created below a regular file, whatever rights the user running the
    // test has.
    std::ofstream(dir + "/plain-file") << "x";
    GameRun r = runGame(headless({"--scene", "DeviceCheck", "--frames", "2", "--screenshot",
                                  dir + "/plain-file/shot.png"}),
                        dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("plain-file/shot.png"), std::string::npos) << r.err;
}

TEST_F(CommandLine, BadOptionsExitWithStatusTwo) {
    // The first element spells out its type because the list's element type is deduced from it;
    // the bare braces after it could not supply one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frames", "0"}, {"--size", "big"}, {"--no-such-option"}}) {
        GameRun r = runGame(headless(args), dir);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
    // Help is an answer and not an error: it has status 0 and its text goes to standard output,
    // where the bad options above had to write to the error stream.
    GameRun help = runGame({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST_F(CommandLine, WithoutADisplayAndWithoutHeadlessItSaysSoAndExitsTwo) {
    // The driver is the only thing that differs between the cases: one names a driver SDL does not
    // have, the other names none and leaves the choice to SDL.
    struct Case {
        const char* what;
        std::optional<std::string> driver;
    };
    std::vector<Case> cases = {{"a video driver that is not there", std::string("no-such-driver")}};
    // With no display server SDL falls back to its offscreen driver, which is not a display;
    // a machine with a DRM device could offer a real one, so that case needs none.
    if (!fs::exists("/dev/dri")) cases.push_back({"no display server at all", std::nullopt});
    for (const auto& c : cases) {
        // The headless() helper is not used, since its --headless would remove the need for a
        // display. XDG_STATE_HOME points into dir so that the log lands where the test can read
        // it.
        GameRun r =
            runGame({"--scene", "DeviceCheck", "--frames", "2", "--store", dir + "/store.db"}, dir,
                    {{"DISPLAY", std::nullopt},
                     {"WAYLAND_DISPLAY", std::nullopt},
                     {"XDG_RUNTIME_DIR", std::nullopt},
                     {"XDG_STATE_HOME", dir + "/state"},
                     {"SDL_VIDEODRIVER", c.driver}});
        EXPECT_EQ(r.status, 2) << c.what;
        // No compositor can be reached without a runtime folder, so the Wayland probe that
        // would complain about it is kept out.
        EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << c.what << ": " << r.err;
        // A windowed run logs to the state folder as well, the version first.
        const auto stateLog = e2e::lines(e2e::readFile(dir + "/state/lastshot/lastshot.log"));
        // Asserted, not expected, because the next line indexes element 0.
        ASSERT_FALSE(stateLog.empty()) << c.what;
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        EXPECT_EQ(stateLog[0].rfind("lastshot ", 0), 0u) << stateLog[0];
        // Libraries SDL probes may print their own complaints; the game's word is one line.
        std::vector<std::string> ours;
        for (auto& l : e2e::lines(r.err))
            if (l.rfind("lastshot: ", 0) == 0) ours.push_back(l);
        // Exactly one line carries the game's prefix, and that line must give both the cause and
        // the way out, --headless.
        ASSERT_EQ(ours.size(), 1u) << c.what << ": " << r.err;
        EXPECT_NE(ours[0].find("no display"), std::string::npos) << ours[0];
        EXPECT_NE(ours[0].find("--headless"), std::string::npos) << ours[0];
    }
}

TEST_F(CommandLine, VersionIsPrintedAndIsTheLogsFirstLineInEveryRun) {
    GameRun v = runGame({"--version"}, dir);
    ASSERT_EQ(v.status, 0) << v.err;
    const auto printed = e2e::lines(v.out);
    ASSERT_EQ(printed.size(), 1u) << v.out;
    // Accepts "lastshot 1.2.3" as well as "lastshot 1.2.3 (commit 1a2b3c-dirty)"; the commit part
    // and its -dirty mark are both optional.
    EXPECT_TRUE(std::regex_match(
        printed[0], std::regex(R"(lastshot \d+\.\d+\.\d+( \(commit [0-9a-f]+(-dirty)?\))?)")))
        << printed[0];

    // --log starts its file afresh: two runs leave one run's lines.
    for (int run = 0; run < 2; ++run) {
        GameRun r = runGame(
            headless({"--scene", "Menu", "--frames", "2", "--log", dir + "/game.log"}), dir);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const auto log = e2e::lines(e2e::readFile(dir + "/game.log"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], printed[0]);
    // Had the second run appended to the file, the version line and the scene line would each be
    // counted twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), printed[0]), 1) << "one run in the file";
    EXPECT_EQ(std::count(log.begin(), log.end(), "Scene opened: Menu"), 1);
}

TEST_F(CommandLine, AStoreFolderThatCannotBeMadeIsSaidOnceAndTheGamePlaysInMemory) {
    // A regular file stands where a parent folder would be needed, so neither plain-file/data nor
    // plain-file/sub can be created.
    std::ofstream(dir + "/plain-file") << "x";
    // Written out without headless(), which would add a --store: the first run must pick its own
    // default place. Without --log, both runs report on standard output.
    const std::vector<std::string> args{"--headless", "--scene", "Menu", "--frames", "2"};
    std::vector<std::string> chosen = args;
    chosen.insert(chosen.end(), {"--store", dir + "/plain-file/sub/store.db"});
    // The default place under a data home that cannot exist, and a chosen --store.
    for (const GameRun& r : {runGame(args, dir, {{"XDG_DATA_HOME", dir + "/plain-file/data"}}),
                             runGame(chosen, dir)}) {
        // Both runs have finished before the first check, as the list is built before the loop
        // starts. An unusable store must not change the exit status.
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        const auto out = e2e::lines(r.out);
        // The path prefix is common to both runs, so one predicate serves the default store and
        // the chosen one. The count must be 1: zero would be silence, two a repeated warning.
        EXPECT_EQ(std::count_if(out.begin(), out.end(),
                                [&](const std::string& l) {
                                    return l.find(dir + "/plain-file/") != std::string::npos &&
                                           l.find("progress will not be saved") !=
                                               std::string::npos;
                                }),
                  1)
            << r.out;
        EXPECT_NE(r.out.find("Scene opened: Menu"), std::string::npos) << "the game ran";
        // A path below a regular file counts as not found, so exists() returns false here and does
        // not throw.
        EXPECT_FALSE(std::filesystem::exists(dir + "/plain-file/sub")) << "nothing was made";
    }
}

TEST_F(CommandLine, AStateFolderThatCannotBeMadeLeavesTheLogOnStandardOutput) {
    std::ofstream(dir + "/plain-file") << "x";
    // A window run (it stops later for want of a display); its log file cannot be made.
    GameRun r =
        runGame({"--scene", "DeviceCheck", "--frames", "2", "--store", dir + "/store.db"}, dir,
                {{"XDG_STATE_HOME", dir + "/plain-file/state"},
                 {"SDL_VIDEODRIVER", std::string("no-such-driver")}});
    // The status comes from the missing video driver. Naming a driver SDL lacks is enough to stop
    // the run even on a desktop, so the display variables can stay as they are.
    EXPECT_EQ(r.status, 2);
    const auto out = e2e::lines(r.out);
    // At least the version line and the warning are due, and out[0] is read next.
    ASSERT_GE(out.size(), 2u) << r.out;
    EXPECT_EQ(out[0].rfind("lastshot ", 0), 0u) << out[0];
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [&](const std::string& l) {
                                return l.find("cannot write the log file " + dir +
                                              "/plain-file/state/lastshot/lastshot.log") !=
                                           std::string::npos &&
                                       l.find("standard output only") != std::string::npos;
                            }),
              1)
        << r.out;
    // This line shows that start-up continued past the failed log file and that later messages
    // still reach standard output.
    EXPECT_NE(r.out.find("Fonts: "), std::string::npos) << "the run went on: " << r.out;
}
