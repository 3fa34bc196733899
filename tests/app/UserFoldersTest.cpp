// The per-user log place and folder making: the XDG state directory rules, one previous log
// kept, and the failures reported instead of thrown.
#include "app/UserFolders.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string before the variable is changed, because the pointer
    // from getenv() may stop being valid after setenv() or unsetenv(). No value removes the
    // variable, while an empty string sets it to empty; the log path test needs both cases.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    // Empty when the variable was not set before, in which case the destructor removes it again
    // instead of leaving it as an empty string.
    std::optional<std::string> old_;
};

// A file that cannot be opened gives an empty string, so a missing file and an empty one look the
// same to the caller.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class UserFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders.
        // Clearing the folder first removes what an aborted run with the same id may have left.
        root =
            fs::path(::testing::TempDir()) / ("lastshot-userfolders-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(UserFolders, TheLogLivesInTheXdgStateDirectory) {
    struct Case {
        std::optional<std::string> stateHome;
        std::string expected;
    };
    // Only an absolute XDG_STATE_HOME is used. A relative, empty or unset one falls back to
    // .local/state under HOME, which is fixed here so that the result does not depend on who runs
    // the test.
    for (const Case& c : {Case{"/xdg/state", "/xdg/state/lastshot/lastshot.log"},
                          Case{"relative/state", "/home/p/.local/state/lastshot/lastshot.log"},
                          Case{"", "/home/p/.local/state/lastshot/lastshot.log"},
                          Case{std::nullopt, "/home/p/.local/state/lastshot/lastshot.log"}}) {
        SCOPED_TRACE(c.stateHome.value_or("(unset)"));
        ScopedEnv home("HOME", "/home/p");
        ScopedEnv state("XDG_STATE_HOME", c.stateHome);
        EXPECT_EQ(app::defaultLogPath(), c.expected);
    }
}

TEST_F(UserFolders, EachRunStartsItsLogAfreshAndKeepsThePreviousOne) {
    const auto path = root / "state" / "lastshot" / "lastshot.log";
    // Each pass stands for one run of the program, with a log that is destroyed at the end of the
    // pass. The third run moves the second's file to the previous name, over the first's, so
    // "first run" is gone.
    for (const char* run : {"first run", "second run", "third run"}) {
        eng::Log log;
        ASSERT_TRUE(log.openFile("-"));
        std::string why;
        ASSERT_TRUE(app::addStateLog(log, path.string(), why)) << why;
        log.info(run);
    }
    EXPECT_EQ(slurp(path), "third run\n");
    EXPECT_EQ(slurp(root / "state" / "lastshot" / "lastshot.previous.log"), "second run\n");

    // --log FILE is started afresh too.
    const auto chosen = root / "chosen.log";
    for (const char* run : {"one", "two"}) {
        eng::Log log;
        ASSERT_TRUE(log.openFile(chosen.string()));
        log.info(run);
    }
    EXPECT_EQ(slurp(chosen), "two\n");
}

TEST_F(UserFolders, AFolderThatCannotBeMadeIsReportedNotThrown) {
    // A plain file where a folder is needed makes the creation fail for any user, even one whom
    // folder permissions would not stop.
    std::ofstream(root / "plain-file") << "x";
    std::string why;
    EXPECT_FALSE(
        app::makeFolderFor((root / "plain-file" / "lastshot" / "progress.db").string(), why));
    EXPECT_FALSE(why.empty());
    eng::Log log;
    // Without this the text of the first failure would still be in why, and the check after the
    // next call would pass on it.
    why.clear();
    EXPECT_FALSE(app::addStateLog(log, (root / "plain-file" / "lastshot.log").string(), why));
    EXPECT_FALSE(why.empty());
    log.info("still logs in memory");
    EXPECT_TRUE(log.contains("still logs in memory"));

    EXPECT_TRUE(app::makeFolderFor((root / "a" / "b" / "progress.db").string(), why)) << why;
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    // The path is a bare file name without a parent folder, which must count as success and not as
    // a failure to make a folder with an empty name.
    EXPECT_TRUE(app::makeFolderFor("progress.db", why)) << "no folder to make";
}

} // namespace
