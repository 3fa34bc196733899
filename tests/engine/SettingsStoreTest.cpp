// Tests of the settings store: value types and missing keys, persistence, durability against a
// killed writer, and the bad-file, bad-location and failed-write paths.
#include "engine/SettingsStore.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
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
        // A text of digits stays a text (no column affinity may turn it into a number), and
        // an integer read of it gives that number.
        {"DigitsText", {{{}, "12"}}, 12, "12", true},
        {"SignedDigitsText", {{{}, "-40"}}, -40, "-40", true},
        {"NotQuiteDigits", {{{}, "12 "}}, 0, "12 ", true},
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
    EXPECT_TRUE(store->hasUnsaved());
    // Said once, not once a write: a full disk would otherwise fill the log as well.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("\"TotalMoney\""), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("kept in memory"), std::string::npos) << log.lines()[0];
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store->setInt("SelectedLevel", 4);
    EXPECT_FALSE(store->hasUnsaved());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find("takes writes again; saved 3 values"), std::string::npos)
        << log.lines()[1];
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

// ---------------------------------------------------------------------------------------------
// Damage found at open: the store is checked, not trusted because its rows still read. Each
// damaged file is moved aside, and every value still readable from it comes back unchanged.

namespace {

// A store of a first evening and then some: enough rows for several pages, so that damage
// to one page leaves others to recover from.
std::map<std::string, SettingsStore::Value> writeEvening(const fs::path& p) {
    std::map<std::string, SettingsStore::Value> all;
    Log quiet;
    auto store = SettingsStore::open(p.string(), quiet);
    auto putInt = [&](const std::string& k, int v) {
        store->setInt(k, v);
        all[k] = std::int64_t(v);
    };
    auto putText = [&](const std::string& k, const std::string& v) {
        store->setString(k, v);
        all[k] = v;
    };
    putInt("TotalMoney", 4150);
    putInt("LevelsUnlocked", 7);
    putInt("SelectedLevel", 6);
    putText("StoryShown", "true");
    for (int n = 1; n <= 300; ++n)
        putText(fmt::format("PWepStatus{}", n), n % 3 ? "Locked" : "Unlocked");
    return all;
}

std::size_t pageSize(const fs::path& p) {
    const std::string head = readFile(p).substr(16, 2);
    const std::size_t s = (std::size_t(static_cast<unsigned char>(head[0])) << 8) |
                          static_cast<unsigned char>(head[1]);
    return s == 1 ? 65536 : s;
}

} // namespace

TEST(SettingsStore, ADamagedStoreIsMovedAsideWithWhatStillReads) {
    struct Damage {
        std::string name;
        std::function<void(const fs::path&)> apply;
        // The rows' own cells are whole: every value must come back, though SQLite's tree
        // no longer leads to all of them.
        bool cellsWhole = false;
    };
    std::vector<Damage> cases;
    {
        TempDir probe;
        writeEvening(probe / "p.db");
        const std::size_t size = fs::file_size(probe / "p.db");
        const std::size_t page = pageSize(probe / "p.db");
        // Cut at many sizes: inside the header, at and between page boundaries, one byte short.
        for (std::size_t at : {std::size_t(50), std::size_t(100), page / 2, page, page + 1,
                               2 * page, 2 * page + 700, size / 2, size - page, size - 1})
            if (at > 0 && at < size)
                cases.push_back({fmt::format("cut to {} of {} bytes", at, size),
                                 [at](const fs::path& p) { fs::resize_file(p, at); }});
        // Reorder: swap two table pages, so that keys come out of order.
        for (std::size_t a : {std::size_t(2), std::size_t(3)})
            cases.push_back(
                {fmt::format("pages {} and {} swapped", a, a + 2), [page, a](const fs::path& p) {
                     std::string bytes = readFile(p);
                     if ((a + 2) * page > bytes.size()) return;
                     std::swap_ranges(bytes.begin() + long((a - 1) * page),
                                      bytes.begin() + long(a * page),
                                      bytes.begin() + long((a + 1) * page));
                     writeFile(p, bytes);
                 }});
        // Reorder inside one page: swap two cell pointers of the first table page.
        cases.push_back({"two rows of a page swapped", [page](const fs::path& p) {
                             std::string bytes = readFile(p);
                             const std::size_t base = page; // page 2
                             const std::size_t cells = base + 12;
                             std::swap(bytes[cells + 0], bytes[cells + 4]);
                             std::swap(bytes[cells + 1], bytes[cells + 5]);
                             writeFile(p, bytes);
                         }});
        // Damage that hides whole pages of rows from SQLite: the inner page's link to the last
        // page of rows points past the file; a page of rows claims more cells than fit a page.
        auto garble = [page](std::uint8_t type, std::size_t at, std::string with) {
            return [page, type, at, with](const fs::path& p) {
                std::string bytes = readFile(p);
                for (std::size_t base = page; base + page <= bytes.size(); base += page)
                    if (std::uint8_t(bytes[base]) == type) {
                        bytes.replace(base + at, with.size(), with);
                        writeFile(p, bytes);
                        return;
                    }
                FAIL() << "no page of type " << int(type);
            };
        };
        cases.push_back({"the link to the last page of rows garbled",
                         garble(0x02, 8, std::string("\x7f\xff\xff\xff", 4)), true});
        cases.push_back({"a page of rows with a garbled cell count",
                         garble(0x0a, 3, std::string("\xff\xff", 2)), true});
        // The schema lists no table any more, though the pages of rows are still there: not a
        // fresh store to write over.
        cases.push_back({"the schema's count of tables garbled to none",
                         [](const fs::path& p) {
                             std::string bytes = readFile(p);
                             bytes[100 + 3] = bytes[100 + 4] = 0; // page 1's count of cells
                             writeFile(p, bytes);
                         },
                         true});
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir / "progress.db";
        const auto before = writeEvening(path);
        c.apply(path);
        Log log;
        auto store = SettingsStore::open(path.string(), log);
        ASSERT_TRUE(store->isPersistent());
        if (log.lines().empty()) {
            // Only damage that loses nothing may pass unseen (a cut into a page's free space).
            for (const auto& [k, v] : before)
                EXPECT_TRUE(store->hasKey(k)) << k;
            EXPECT_EQ(store->getInt("TotalMoney"), 4150);
            continue;
        }
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        EXPECT_NE(line.find("not a readable store"), std::string::npos) << line;
        ASSERT_EQ(filesStartingWith(dir.path(), "progress.db.corrupt-").size(), 1u);

        // Every value that came back is the one written; none is made up or stale.
        std::size_t recovered = 0;
        for (const auto& [k, v] : before) {
            if (!store->hasKey(k)) continue;
            ++recovered;
            if (const auto* i = std::get_if<std::int64_t>(&v))
                EXPECT_EQ(store->getInt64(k), *i) << k;
            else
                EXPECT_EQ(store->getString(k), std::get<std::string>(v)) << k;
        }
        EXPECT_NE(line.find(fmt::format("with {} value", recovered)), std::string::npos) << line;
        if (c.name.find("swapped") != std::string::npos || c.name.find("cut to 12288") == 0) {
            EXPECT_GT(recovered, 0u) << "the pages left whole still read";
        }
        if (c.cellsWhole) {
            EXPECT_EQ(recovered, before.size()) << "a row whose cell is whole comes back";
        }
        // The fresh store holds them on disk: it reopens quietly with the same values.
        store.reset();
        Log again;
        auto reopened = SettingsStore::open(path.string(), again);
        EXPECT_TRUE(again.lines().empty()) << again.lines().front();
        std::size_t onDisk = 0;
        for (const auto& [k, v] : before)
            onDisk += reopened->hasKey(k);
        EXPECT_EQ(onDisk, recovered);
    }
}

// ---------------------------------------------------------------------------------------------
// Numbers as stored: 64-bit values and numbers written as text by another tool.

TEST(SettingsStore, StoredNumbersAreReadAsTheyAreAndRangeChecked) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) "
                               "WITHOUT ROWID;"
                               "INSERT INTO settings VALUES('Max', 9223372036854775807),"
                               "('Min', -9223372036854775808), ('Big', 2147483648),"
                               "('Text', '500'), ('Word', 'lots');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    Log log;
    auto store = SettingsStore::open(path, log);
    ASSERT_TRUE(store->isPersistent());
    struct Case {
        const char* key;
        std::int64_t as64;
        int as32;
        bool says;
    } cases[] = {
        {"Max", INT64_MAX, INT_MAX, true},
        {"Min", INT64_MIN, INT_MIN, true},
        {"Big", 2147483648LL, INT_MAX, true},
        {"Text", 500, 500, false},
        {"Word", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log.clear();
        EXPECT_EQ(store->getInt64(c.key), c.as64);
        EXPECT_EQ(store->getInt(c.key), c.as32);
        EXPECT_EQ(store->getInt(c.key), c.as32);
        EXPECT_EQ(log.lines().size(), c.says ? 1u : 0u) << "said once a key, and only then";
    }
}

// ---------------------------------------------------------------------------------------------
// Writes made together reach the file together: a writer killed at any moment leaves every
// group whole or absent.

TEST(SettingsStore, WritesMadeTogetherSurviveAKillWholeOrNotAtAll) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    std::mt19937 rng(7);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Log log;
            auto store = SettingsStore::open(path, log);
            for (int i = 1;; ++i) {
                store->writeTogether([&] {
                    store->setInt("TotalMoney", i * 10);
                    store->setString(fmt::format("PWepStatus{}", i % 50), "Unlocked");
                    store->setInt("SelWeapon1", i);
                });
                if (i == 1 && write(fds[1], "x", 1) != 1) _exit(4);
            }
        }
        close(fds[1]);
        char c;
        ASSERT_EQ(read(fds[0], &c, 1), 1);
        close(fds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        Log log;
        auto store = SettingsStore::open(path, log);
        const int i = store->getInt("SelWeapon1");
        ASSERT_GT(i, 0);
        EXPECT_EQ(store->getInt("TotalMoney"), i * 10) << "the money of one group, the "
                                                          "selection of another";
        EXPECT_EQ(store->getString(fmt::format("PWepStatus{}", i % 50)), "Unlocked");
    }
}

// ---------------------------------------------------------------------------------------------
// A store that can be read but not written keeps the player's progress for the run.

namespace {

// Takes away, for its lifetime, root's right to write and search where the permission bits
// say no, so that a read-only file or folder is read-only to the test as it is to a player.
// Only the effective set changes, so the rights come back; a test run by a user other than
// root needs none of this.
class PermissionBitsHold {
public:
    PermissionBitsHold() {
        __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &head, saved_) != 0) return;
        __user_cap_data_struct less[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            less[cap / 32].effective &= ~(1u << (cap % 32));
        changed_ = syscall(SYS_capset, &head, less) == 0;
    }
    ~PermissionBitsHold() {
        __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
        if (changed_) syscall(SYS_capset, &head, saved_);
    }
    PermissionBitsHold(const PermissionBitsHold&) = delete;
    PermissionBitsHold& operator=(const PermissionBitsHold&) = delete;

private:
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

bool canWriteIn(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

} // namespace

TEST(SettingsStore, AReadOnlyFileOrFolderKeepsTheProgressAndSavesItOnceWritable) {
    struct Case {
        const char* name;
        bool folder; // the folder is read-only, else the file
        bool atExit; // saved when the store closes, else by a later save
    } cases[] = {
        {"read-only file, saved later", false, false},
        {"read-only file, saved at exit", false, true},
        {"read-only folder, saved later", true, false},
        {"read-only folder, saved at exit", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir / "progress.db";
        {
            Log log;
            auto store = SettingsStore::open(path.string(), log);
            store->setInt("TotalMoney", 4150);
            store->setInt("LevelsUnlocked", 3);
            store->setString("StoryShown", "true");
        }
        const fs::path locked = c.folder ? dir.path() : path;
        const auto mode = fs::status(locked).permissions();
        fs::permissions(locked,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        {
            PermissionBitsHold bits;
            if (canWriteIn(c.folder ? dir / "probe" : path)) {
                fs::permissions(locked, mode);
                GTEST_SKIP() << "root's right to write past the permission bits cannot be "
                                "taken away here";
            }
            Log log;
            auto store = SettingsStore::open(path.string(), log);
            ASSERT_NE(store, nullptr);
            EXPECT_FALSE(store->isPersistent());
            EXPECT_EQ(store->getInt("TotalMoney"), 4150) << "the progress is read";
            EXPECT_EQ(store->getString("StoryShown"), "true") << "the story is not told again";
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find("progress will not be saved"), std::string::npos)
                << log.lines()[0];

            // A win plays on in memory, and trying to save it again says nothing more.
            store->writeTogether([&] {
                store->setInt("TotalMoney", 4300);
                store->setInt("LevelsUnlocked", 4);
            });
            EXPECT_EQ(store->getInt("TotalMoney"), 4300);
            EXPECT_TRUE(store->hasUnsaved());
            EXPECT_FALSE(store->saveNow());
            EXPECT_EQ(log.lines().size(), 1u);

            fs::permissions(locked, mode);
            if (!c.atExit) {
                EXPECT_TRUE(store->saveNow());
                EXPECT_FALSE(store->hasUnsaved());
                ASSERT_EQ(log.lines().size(), 2u);
                EXPECT_NE(log.lines()[1].find("takes writes again"), std::string::npos)
                    << log.lines()[1];
            }
        }
        Log log;
        auto store = SettingsStore::open(path.string(), log);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_EQ(store->getInt("TotalMoney"), 4300) << "the win reached the file";
        EXPECT_EQ(store->getInt("LevelsUnlocked"), 4);
        EXPECT_EQ(store->getString("StoryShown"), "true");
    }
}

TEST(SettingsStore, AFileOverItsSizeLimitKeepsItsValuesAndTheRunsInMemory) {
    // A file-size limit stands in for a full disk (it stops root as well): the write fails,
    // and with SIGXFSZ ignored that is an error, not the end of the process.
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    {
        Log log;
        auto store = SettingsStore::open(path, log);
        store->setInt("TotalMoney", 900);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        Log log;
        auto store = SettingsStore::open(path, log);
        rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        store->writeTogether([&] {
            store->setInt("TotalMoney", 1000);
            store->setString("Big", std::string(100000, 'x'));
        });
        const bool kept = store->getInt("TotalMoney") == 1000 && store->hasUnsaved() &&
                          log.count("kept in memory") == 1;
        store->setInt("LevelsUnlocked", 3);
        _exit(kept && log.lines().size() == 1 ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Log log;
    auto store = SettingsStore::open(path, log);
    EXPECT_EQ(store->getInt("TotalMoney"), 900) << "the failed group left the file as it was";
    EXPECT_FALSE(store->hasKey("Big"));
}

TEST(SettingsStore, AStoreLockedByAnotherProgramIsReadAndNotOverwritten) {
    // The other program holds the file locked for good; what it committed before may lie in
    // the file or only in its write-ahead log, and is read either way.
    struct Case {
        const char* name;
        const char* before; // what the other program commits before it takes the lock
        int money;
    } cases[] = {
        {"the file holds every commit", "", 777},
        {"the last commits are only in the log",
         "PRAGMA wal_autocheckpoint=0;"
         "INSERT OR REPLACE INTO settings VALUES('TotalMoney', 900);"
         "INSERT OR REPLACE INTO settings VALUES('LevelsUnlocked', 4);",
         900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = (dir / "progress.db").string();
        {
            Log log;
            auto store = SettingsStore::open(path, log);
            store->setInt("TotalMoney", 777);
            store->setString("StoryShown", "true");
        }
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.before, nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other,
                               "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                               "INSERT OR REPLACE INTO settings VALUES('Other', 1);"
                               "INSERT OR REPLACE INTO settings VALUES('TotalMoney', 5);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        {
            Log log;
            auto store = SettingsStore::open(path, log);
            EXPECT_FALSE(store->isPersistent());
            EXPECT_EQ(store->getInt("TotalMoney"), c.money)
                << "the progress last committed is read, not lost, and nothing uncommitted";
            EXPECT_TRUE(store->hasKey("StoryShown")) << "the story is not told again";
            EXPECT_FALSE(store->hasKey("Other"));
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find("will not be saved"), std::string::npos)
                << log.lines()[0];
            store->setInt("SelectedLevel", 3);
            EXPECT_EQ(store->getInt("SelectedLevel"), 3);
            EXPECT_FALSE(store->saveNow()) << "the lock still holds";
        }
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        Log log;
        auto store = SettingsStore::open(path, log);
        EXPECT_EQ(store->getInt("Other"), 1) << "the other program's write stands";
        EXPECT_EQ(store->getInt("TotalMoney"), 5);
    }
}

TEST(SettingsStore, ASecondRunOnTheSameStoreWaitsThenRefusesOrKeepsToItself) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    Log log;
    auto first = SettingsStore::open(path, log);
    first->setInt("TotalMoney", 150);

    SettingsStore::OpenOptions refuse;
    refuse.waitForOtherRun = std::chrono::milliseconds(100);
    refuse.refuseWhenInUse = true;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(SettingsStore::open(path, log, refuse), nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));

    SettingsStore::OpenOptions share;
    {
        Log second;
        auto other = SettingsStore::open(path, second, share);
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->isPersistent());
        EXPECT_EQ(other->getInt("TotalMoney"), 150);
        other->setInt("TotalMoney", 300);
        EXPECT_EQ(second.lines().size(), 1u);
    }
    first->setInt("LevelsUnlocked", 2);
    first.reset();
    auto after = SettingsStore::open(path, log, refuse);
    ASSERT_NE(after, nullptr) << "free again once the first run is gone";
    EXPECT_EQ(after->getInt("TotalMoney"), 150) << "nothing merged behind the first run's back";
}
