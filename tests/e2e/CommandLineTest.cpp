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

namespace fs = std::filesystem;
using e2e::GameRun;
using e2e::runGame;

namespace {

class CommandLine : public e2e::RunFolder {
protected:
    std::vector<std::string> headless(std::vector<std::string> args) {
        std::vector<std::string> all{"--headless", "--fixed-dt", "0.05", "--store",
                                     dir + "/store.db"};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
};

} // namespace

TEST_F(CommandLine, WithNoSceneItOpensLoadingThenMenuWhoseExitAnswerEndsTheRun) {
    GameRun r = runGame(headless({"--frames", "100000", "--input", e2e::scriptPath("menu_quit.txt"),
                                  "--log", dir + "/game.log"}),
                        dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto log = e2e::lines(e2e::readFile(dir + "/game.log"));
    auto at = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) - log.begin();
    };
    ASSERT_LT(at("Scene opened: Loading"), long(log.size()));
    ASSERT_LT(at("Scene opened: Menu"), long(log.size()));
    EXPECT_LT(at("Scene opened: Loading"), at("Scene opened: Menu"));
    EXPECT_EQ(at("Pose: no object tagged Player"), long(log.size()))
        << "the run ended at the exit page's answer, before the script's later pose line";
    EXPECT_TRUE(fs::exists(dir + "/shots/menu.png"));
}

TEST_F(CommandLine, WithoutLogFileAHeadlessRunLogsToStandardOutput) {
    GameRun r = runGame(headless({"--scene", "Menu", "--frames", "2"}), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Scene opened: Menu"), std::string::npos) << r.out;
}

TEST_F(CommandLine, LevelIsStoredAsSelectedLevelBeforeTheFirstScene) {
    GameRun r = runGame(headless({"--level", "7", "--scene", "DeviceCheck", "--frames", "2"}), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    eng::Log log;
    auto store = eng::SettingsStore::open(dir + "/store.db", log);
    ASSERT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInt("SelectedLevel"), 7);
}

TEST_F(CommandLine, AnUnknownSceneListsTheScenes) {
    GameRun r = runGame(headless({"--scene", "Nope", "--frames", "2"}), dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("'Nope'"), std::string::npos) << r.err;
    for (const char* scene : {"Loading", "Menu", "DeviceCheck"})
        EXPECT_NE(r.err.find(scene), std::string::npos) << scene << " missing from: " << r.err;
    EXPECT_EQ(e2e::lines(r.err).size(), 1u) << r.err;
}

TEST_F(CommandLine, ABadScriptLineStopsTheRunNamingTheLine) {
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
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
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
    std::ofstream(dir + "/plain-file") << "x";
    GameRun r = runGame(headless({"--scene", "DeviceCheck", "--frames", "2", "--screenshot",
                                  dir + "/plain-file/shot.png"}),
                        dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("plain-file/shot.png"), std::string::npos) << r.err;
}

TEST_F(CommandLine, BadOptionsExitWithStatusTwo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frames", "0"}, {"--size", "big"}, {"--no-such-option"}}) {
        GameRun r = runGame(headless(args), dir);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
    GameRun help = runGame({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST_F(CommandLine, WithoutADisplayAndWithoutHeadlessItSaysSoAndExitsTwo) {
    struct Case {
        const char* what;
        std::optional<std::string> driver;
    };
    std::vector<Case> cases = {{"a video driver that is not there", std::string("no-such-driver")}};
    // With no display server SDL falls back to its offscreen driver, which is not a display;
    // a machine with a DRM device could offer a real one, so that case needs none.
    if (!fs::exists("/dev/dri")) cases.push_back({"no display server at all", std::nullopt});
    for (const auto& c : cases) {
        GameRun r =
            runGame({"--scene", "DeviceCheck", "--frames", "2", "--store", dir + "/store.db"}, dir,
                    {{"DISPLAY", std::nullopt},
                     {"WAYLAND_DISPLAY", std::nullopt},
                     {"SDL_VIDEODRIVER", c.driver}});
        EXPECT_EQ(r.status, 2) << c.what;
        // Libraries SDL probes may print their own complaints; the game's word is one line.
        std::vector<std::string> ours;
        for (auto& l : e2e::lines(r.err))
            if (l.rfind("lastshot: ", 0) == 0) ours.push_back(l);
        ASSERT_EQ(ours.size(), 1u) << c.what << ": " << r.err;
        EXPECT_NE(ours[0].find("no display"), std::string::npos) << ours[0];
        EXPECT_NE(ours[0].find("--headless"), std::string::npos) << ours[0];
    }
}
