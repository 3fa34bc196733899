// A store file the game may read but not write, through the real binary: the progress in it
// is read, the run plays on with its changes in memory and says once that they will not be
// saved, and what it kept is saved at exit once the file takes writes again. Root writes past
// permission bits, so the game runs without that right (dropped from the capability bounding
// set in a child, which the game inherits).
#include "GameRun.h"
#include "RunFolder.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

class ReadOnlyStore : public e2e::RunFolder {};

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(ReadOnlyStore, TheGameReadsItPlaysOnAndSavesAtExitOnceTheFileTakesWrites) {
    const std::string store = dir + "/store.db";
    const std::string log = dir + "/game.log";
    {
        eng::Log quiet;
        auto s = eng::SettingsStore::open(store, quiet);
        s->setInt("TotalMoney", 4150);
        s->setInt("LevelsUnlocked", 3);
        s->setInt("SelectedLevel", 1);
        s->setString("StoryShown", "true");
    }
    ASSERT_EQ(chmod(store.c_str(), 0444), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Gone from the bounding set, the right is gone from the game the child starts.
        prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        bool restored = false;
        const e2e::GameRun r = e2e::runGame(
            {"--headless", "--fixed-dt", "0.05", "--store", store, "--level", "2", "--scene",
             "Menu", "--frames", "40", "--log", log},
            dir, {}, [&] {
                // Once the game has said it cannot save, the file becomes writable again.
                if (!restored && e2e::readFile(log).find("will not be saved") != std::string::npos)
                    restored = chmod(store.c_str(), 0644) == 0;
                return false;
            });
        std::ofstream(dir + "/status") << r.status << ' ' << restored;
        _exit(0);
    }
    int waited = 0;
    ASSERT_EQ(waitpid(child, &waited, 0), child);
    int status = -1, restored = 0;
    std::ifstream(dir + "/status") >> status >> restored;
    const std::string text = e2e::readFile(log);
    if (text.find("will not be saved") == std::string::npos &&
        text.find("Settings store") == std::string::npos) {
        chmod(store.c_str(), 0644);
        GTEST_SKIP() << "the game could write the read-only file: root's right to write past "
                        "permission bits cannot be taken away here";
    }
    EXPECT_EQ(status, 0) << text;
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(count(text, "will not be saved"), 1u) << text;
    EXPECT_EQ(count(text, "Error:"), 1u) << "one line, and no other error\n" << text;
    EXPECT_NE(text.find("Scene opened: Menu"), std::string::npos) << text;
    EXPECT_NE(text.find("takes writes again"), std::string::npos) << text;

    chmod(store.c_str(), 0644);
    eng::Log after;
    auto s = eng::SettingsStore::open(store, after);
    EXPECT_TRUE(after.lines().empty()) << after.lines().front();
    EXPECT_EQ(s->getInt("TotalMoney"), 4150) << "the progress was kept";
    EXPECT_EQ(s->getInt("LevelsUnlocked"), 3);
    EXPECT_EQ(s->getString("StoryShown"), "true");
    EXPECT_EQ(s->getInt("SelectedLevel"), 2) << "the run's change was saved at exit";
}
