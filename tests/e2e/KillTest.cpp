// A first evening (the story, the shop, mission 1 won, its pay spent on a weapon, mission 2
// chosen) killed at each write the game makes to its store, one run a write: strace stops the
// process with SIGKILL as it enters its Nth write to the store's log file. After every kill the
// store must open healthy and hold each event whole: before it or after it, never half.
#include "GameRun.h"
#include "RunFolder.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "scenes/Rewards.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class KillAtEachWrite : public e2e::RunFolder {
protected:
    // Runs the evening under strace, killed at WAL write `n` (0: never); the exit status.
    int runKilledAt(int n, const std::string& store) {
        std::string cmd = "strace -f -qq -o /dev/null -P '" + store + "-wal' -e trace=pwrite64";
        if (n > 0) cmd += " -e inject=pwrite64:signal=KILL:when=" + std::to_string(n);
        cmd += std::string(" '") + LASTSHOT_BINARY +
               "' --headless --fixed-dt 0.02 --frames 1580 --input '" +
               e2e::scriptPath("first_evening.txt") + "' --store '" + store + "' --log '" + dir +
               "/game.log' >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

} // namespace

TEST_F(KillAtEachWrite, EveryKeyIsBeforeOrAfterItsEventNeverHalf) {
#if defined(__SANITIZE_ADDRESS__) || defined(_LIBCPP_VERSION)
    // Forty runs of an evening take minutes under the sanitizers and would show them (or
    // another C++ library) nothing new: what is checked here is the file a killed process
    // leaves, which the plain build shows as well.
    GTEST_SKIP() << "run in the plain build";
#endif
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_FAIL() << "strace is not installed";
    const int pay = scenes::levelRewards()[0] + scenes::levelBonuses()[0];
    int kills = 0;
    bool finished = false;
    for (int n = 1; n < 400 && !finished; ++n) {
        SCOPED_TRACE("killed at store write " + std::to_string(n));
        const std::string store = dir + "/store-" + std::to_string(n) + ".db";
        const int status = runKilledAt(n, store);
        // strace passes the game's end on: 137 when the kill landed, 0 when the evening ended
        // before its Nth write.
        ASSERT_TRUE(status == 137 || status == 0) << "status " << status;
        finished = status == 0;
        kills += !finished;

        eng::Log log;
        auto s = eng::SettingsStore::open(store, log);
        ASSERT_TRUE(s->isPersistent());
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();

        // The win: the pay and the unlock together.
        const int money = s->getInt("TotalMoney");
        const bool bought = s->getString("PWepStatus2") == "Unlocked";
        const int unlocked = s->getInt("LevelsUnlocked");
        if (unlocked >= 2) {
            EXPECT_EQ(money, bought ? 0 : pay) << "the unlock without the pay";
        } else {
            EXPECT_EQ(money, 0) << "the pay without the unlock";
        }
        // The purchase: the money, the ownership and the selection together.
        if (bought) {
            EXPECT_EQ(money, 0) << "the weapon owned and its price not paid";
            EXPECT_EQ(unlocked, 2);
        } else {
            EXPECT_NE(s->getInt("SelWeapon1"), 2) << "the weapon selected and not owned";
        }
        if (s->hasKey("SelWeapon1")) {
            EXPECT_TRUE(s->hasKey("StoryShown")) << "the menu came first";
        }
        s.reset();
        fs::remove(store);
        fs::remove(store + "-wal");
        fs::remove(store + "-shm");
    }
    EXPECT_TRUE(finished) << "the evening never got to its end";
    EXPECT_GT(kills, 10) << "the evening writes its store more often than that";
}
