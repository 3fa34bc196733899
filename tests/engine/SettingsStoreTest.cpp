// Tests of the settings store: value types and missing keys, persistence, durability against a
// killed writer, and the bad-file, bad-location and failed-write paths.
#include "engine/SettingsStore.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using eng::Log;
using eng::SettingsStore;

namespace {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "lastshot-store-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

// ---------------------------------------------------------------------------------------------
// Value rules, checked on every kind of store: the cache of a fresh store, and what a reopened
// file hands back (so a type or value lost on the way through SQLite shows up).

struct Write {
    std::optional<int> i;
    std::optional<std::string> s;
};
struct TypeCase {
    const char* key;
    std::vector<Write> writes;
    int wantInt;
    std::string wantString;
    bool wantHas;
};

const std::vector<TypeCase>& typeCases() {
    static const std::vector<TypeCase> cases = {
        {"Missing", {}, 0, "", false},
        {"IntOnly", {{42, {}}}, 42, "", true},
        {"ZeroInt", {{0, {}}}, 0, "", true},
        {"Smallest", {{INT_MIN, {}}}, INT_MIN, "", true},
        {"Largest", {{INT_MAX, {}}}, INT_MAX, "", true},
        {"TextOnly", {{{}, "Unlocked"}}, 0, "Unlocked", true},
        {"EmptyText", {{{}, ""}}, 0, "", true},
        // A text of digits stays a text: no column affinity may turn it into a number.
        {"DigitsText", {{{}, "12"}}, 0, "12", true},
        {"Unicode", {{{}, "Ünïcødé ✓"}}, 0, "Ünïcødé ✓", true},
        {"IntThenText", {{7, {}}, {{}, "seven"}}, 0, "seven", true},
        {"TextThenInt", {{{}, "x"}, {-3, {}}}, -3, "", true},
        {"Rewritten", {{1, {}}, {2, {}}, {3, {}}}, 3, "", true},
        // Keys are case-sensitive: the lower-case twin of a stored key is missing.
        {"Casey", {{5, {}}}, 5, "", true},
        {"casey", {}, 0, "", false},
    };
    return cases;
}

void applyTypeCases(SettingsStore& store) {
    for (const auto& c : typeCases())
        for (const auto& w : c.writes) {
            if (w.i) store.setInt(c.key, *w.i);
            if (w.s) store.setString(c.key, *w.s);
        }
}

void expectTypeCases(const SettingsStore& store) {
    for (const auto& c : typeCases()) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getInt(c.key), c.wantInt);
        EXPECT_EQ(store.getString(c.key), c.wantString);
        EXPECT_EQ(store.hasKey(c.key), c.wantHas);
    }
}

TEST(SettingsStore, InMemoryFollowsTheValueRules) {
    auto store = SettingsStore::inMemory();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->path(), "");
    applyTypeCases(*store);
    expectTypeCases(*store);
}

TEST(SettingsStore, FileStoreFollowsTheValueRulesBeforeAndAfterReopen) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    Log log;
    {
        auto store = SettingsStore::open(path, log);
        ASSERT_TRUE(store->isPersistent());
        EXPECT_EQ(store->path(), path);
        applyTypeCases(*store);
        expectTypeCases(*store);
    }
    auto reopened = SettingsStore::open(path, log);
    expectTypeCases(*reopened);
    EXPECT_TRUE(log.lines().empty());
}

TEST(SettingsStore, KeysBuiltFromPrefixAndNumberStayDistinctAcrossReopen) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    Log log;
    {
        auto store = SettingsStore::open(path, log);
        for (int n : {1, 2, 12, 21})
            store->setString(fmt::format("PWepStatus{}", n), fmt::format("Unlocked{}", n));
    }
    auto store = SettingsStore::open(path, log);
    for (int n : {1, 2, 12, 21})
        EXPECT_EQ(store->getString(fmt::format("PWepStatus{}", n)), fmt::format("Unlocked{}", n));
    EXPECT_FALSE(store->hasKey("PWepStatus01"));
    EXPECT_FALSE(store->hasKey("PWepStatus"));
}

TEST(SettingsStore, CreatesMissingParentFolders) {
    TempDir dir;
    const fs::path path = dir / "data/lastshot/deeper/progress.db";
    Log log;
    {
        auto store = SettingsStore::open(path.string(), log);
        ASSERT_TRUE(store->isPersistent());
        store->setInt("TotalMoney", 300);
    }
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(SettingsStore::open(path.string(), log)->getInt("TotalMoney"), 300);
    EXPECT_TRUE(log.lines().empty());
}

// ---------------------------------------------------------------------------------------------
// Durability: a child writes in a loop and reports each step only after its setters returned;
// it is killed at a random moment and every reported write must be in the file.

std::string intKey(int round, int i) {
    return fmt::format("IntR{}_{}", round, i);
}
std::string textKey(int round, int i) {
    return fmt::format("TextR{}_{}", round, i);
}
std::string textValue(int i) {
    return fmt::format("v{}", i);
}

// Runs in the forked child: never returns.
[[noreturn]] void writeUntilKilled(const std::string& path, int round, int reportFd) {
    Log log;
    auto store = SettingsStore::open(path, log);
    if (!store->isPersistent()) _exit(3);
    for (int i = 0; i < 10'000'000; ++i) {
        store->setInt(intKey(round, i), i);
        store->setString(textKey(round, i), textValue(i));
        store->setInt("Last", round * 10'000'000 + i);
        const std::string line = fmt::format("{}\n", i);
        if (write(reportFd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            _exit(4);
    }
    _exit(0);
}

TEST(SettingsStore, SigkillLosesNoReportedWrite) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    constexpr unsigned seed = 20240611;
    constexpr int rounds = 8;
    eng::Random rng(seed);
    std::vector<std::vector<int>> reported(rounds);

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(fmt::format("seed {}, round {}", seed, round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(path, round, fds[1]);
        }
        close(fds[1]);

        // Wait for the first report so the kill lands in the middle of the writes.
        std::string received;
        char buf[4096];
        while (received.find('\n') == std::string::npos) {
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            received.append(buf, static_cast<std::size_t>(n));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng.range(0, 30'001)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own, status " << status;
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
            received.append(buf, static_cast<std::size_t>(n));
        close(fds[0]);

        std::istringstream lines(received);
        for (int i; lines >> i;)
            reported[round].push_back(i);
        ASSERT_FALSE(reported[round].empty());

        Log log;
        auto store = SettingsStore::open(path, log);
        ASSERT_TRUE(store->isPersistent());
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        // Every earlier round is still whole, not only the one just killed.
        for (int r = 0; r <= round; ++r) {
            int missing = 0;
            for (int i : reported[r]) {
                if (store->getInt(intKey(r, i)) != i ||
                    store->getString(textKey(r, i)) != textValue(i))
                    ++missing;
            }
            EXPECT_EQ(missing, 0) << "of " << reported[r].size() << " reported in round " << r;
        }
        // The last key holds the last reported step, or the one the child had written but not
        // yet reported when it died.
        const int last = store->getInt("Last") - round * 10'000'000;
        EXPECT_GE(last, reported[round].back());
        EXPECT_LE(last, reported[round].back() + 1);
    }
}

// ---------------------------------------------------------------------------------------------
// A file that is not a readable store is moved aside and a fresh store starts in its place.

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

TEST(SettingsStore, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    const std::vector<BadFileCase> cases = {
        {"garbage bytes",
         [](const fs::path& p) {
             std::string junk;
             for (int i = 0; i < 3000; ++i)
                 junk += static_cast<char>((i * 37 + 11) % 251);
             junk.insert(0, "this is not a database\n");
             writeFile(p, junk);
         }},
        {"a database of another shape",
         [](const fs::path& p) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db,
                                    "CREATE TABLE settings(id INTEGER PRIMARY KEY, blob BLOB);"
                                    "INSERT INTO settings VALUES(1, x'00ff');",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
        // Damage past the first pages is only found by reading every row at open.
        {"a store cut short",
         [](const fs::path& p) {
             {
                 Log quiet;
                 auto store = SettingsStore::open(p.string(), quiet);
                 for (int i = 0; i < 2000; ++i)
                     store->setString(fmt::format("Key{}", i), std::string(100, 'x'));
             }
             fs::resize_file(p, 20 * 4096);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir / "progress.db";
        c.make(path);
        const std::string original = readFile(path);

        Log log;
        {
            auto store = SettingsStore::open(path.string(), log);
            ASSERT_TRUE(store->isPersistent());
            EXPECT_FALSE(store->hasKey("TotalMoney"));
            store->setInt("TotalMoney", 120);
            store->setString("StoryShown", "true");
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("not a readable store"), std::string::npos) << log.lines()[0];

        const auto aside = filesStartingWith(dir.path(), "progress.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos) << log.lines()[0];
        EXPECT_EQ(readFile(aside[0]), original);

        // The fresh store is an ordinary store from now on: it reopens quietly with its values.
        log.clear();
        auto reopened = SettingsStore::open(path.string(), log);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(reopened->getInt("TotalMoney"), 120);
        EXPECT_EQ(reopened->getString("StoryShown"), "true");
    }
}

TEST(SettingsStore, SecondBadFileInTheSameSecondGetsItsOwnAsideName) {
    TempDir dir;
    const fs::path path = dir / "progress.db";
    Log log;
    writeFile(path, std::string(2048, 'A'));
    SettingsStore::open(path.string(), log);
    writeFile(path, std::string(2048, 'B'));
    SettingsStore::open(path.string(), log);
    const auto aside = filesStartingWith(dir.path(), "progress.db.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> contents{readFile(aside[0]), readFile(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{std::string(2048, 'A'), std::string(2048, 'B')}));
}

// ---------------------------------------------------------------------------------------------
// A location that cannot be used: one log line, and a working store in memory. Root ignores
// permission bits, so these places are unusable by their nature.

TEST(SettingsStore, UnusableLocationRunsInMemory) {
    TempDir dir;
    writeFile(dir / "plainfile", "x");
    fs::create_directory(dir / "adirectory");
    const std::vector<std::pair<const char*, fs::path>> cases = {
        {"parent is a regular file", dir / "plainfile/progress.db"},
        {"folder cannot be made under /proc", "/proc/lastshot-test/progress.db"},
        {"path is a directory", dir / "adirectory"},
    };
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        Log log;
        auto store = SettingsStore::open(path.string(), log);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_EQ(store->path(), "");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("kept in memory"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(path.string()), std::string::npos) << log.lines()[0];

        store->setInt("LevelsUnlocked", 3);
        store->setString("PWepStatus1", "Unlocked");
        EXPECT_EQ(store->getInt("LevelsUnlocked"), 3);
        EXPECT_EQ(store->getString("PWepStatus1"), "Unlocked");
        EXPECT_EQ(log.lines().size(), 1u) << "writes in memory must not log";
    }
    // Nothing was moved aside or created in place of the unusable paths.
    EXPECT_TRUE(fs::is_regular_file(dir / "plainfile"));
    EXPECT_TRUE(fs::is_directory(dir / "adirectory"));
    EXPECT_TRUE(filesStartingWith(dir.path(), "adirectory.corrupt").empty());
}

// ---------------------------------------------------------------------------------------------
// A write that fails at run time (here: another connection holds the write lock) is logged,
// stays readable, and reaches the file with the next write that succeeds.

TEST(SettingsStore, FailedWriteIsLoggedKeptAndSavedLater) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    Log log;
    auto store = SettingsStore::open(path, log);
    store->setInt("TotalMoney", 10);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("TotalMoney", 50);
    store->setString("StoryShown", "true");
    EXPECT_EQ(store->getInt("TotalMoney"), 50);
    EXPECT_EQ(store->getString("StoryShown"), "true");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("\"TotalMoney\""), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("\"StoryShown\""), std::string::npos) << log.lines()[1];
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store->setInt("SelectedLevel", 4);
    EXPECT_EQ(log.lines().size(), 2u);
    store.reset();

    auto reopened = SettingsStore::open(path, log);
    EXPECT_EQ(reopened->getInt("TotalMoney"), 50);
    EXPECT_EQ(reopened->getString("StoryShown"), "true");
    EXPECT_EQ(reopened->getInt("SelectedLevel"), 4);
    EXPECT_EQ(log.lines().size(), 2u);
}

// ---------------------------------------------------------------------------------------------

class DefaultPath : public ::testing::Test {
protected:
    void SetUp() override {
        save("XDG_DATA_HOME");
        save("HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    static void set(const char* name, const char* value) {
        value ? setenv(name, value, 1) : unsetenv(name);
    }

private:
    void save(const char* name) {
        const char* v = std::getenv(name);
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultPath, PrefersAbsoluteXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string want;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/lastshot/progress.db"},
        {"/data/xdg/", "/home/p", "/data/xdg/lastshot/progress.db"},
        {nullptr, "/home/p", "/home/p/.local/share/lastshot/progress.db"},
        {"", "/home/p", "/home/p/.local/share/lastshot/progress.db"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/lastshot/progress.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(SettingsStore::defaultPath(), c.want);
    }
}

} // namespace
