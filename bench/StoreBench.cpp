// What the settings store costs per committed write, next to the floor SQLite sets: a bare
// prepared INSERT OR REPLACE on the same kind of file (WAL, synchronous=NORMAL, same table).
// Each benchmark also reports the median and 99th-percentile latency of a single write.
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Times single committed writes to SQLite files, through the settings store and through a prepared
// statement driven directly. Each benchmark function makes its own temporary directory, opens its
// database in it, and wraps every write in a latency recorder whose samples become counters once
// the loop is over. The directory has to be declared before whatever opens a file in it: locals
// are destroyed in reverse order, so the database closes before its directory is deleted.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six trailing X characters in place, so it needs a writable string
        // ending in exactly those.
        std::string tmpl = (fs::temp_directory_path() / "lastshot-storebench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of a destructor, which
        // would terminate the program.
        fs::remove_all(path_, ec);
    }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// The keys a shop visit rewrites, so both sides touch the same few rows.
const std::array<std::string, 8>& keys() {
    static const std::array<std::string, 8> k = {"TotalMoney",    "SelWeapon1",     "SelWeapon2",
                                                 "SelWeapon3",    "LevelsUnlocked", "SelectedLevel",
                                                 "SelectedTheme", "PWepStatus12"};
    return k;
}

class BareWriter {
public:
    explicit BareWriter(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open");
        // This has to run before the prepare below, which fails if the table does not exist yet.
        run("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT "
            "ROWID;");
        if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)",
                               -1, &put_, nullptr) != SQLITE_OK)
            throw std::runtime_error("prepare");
    }
    ~BareWriter() {
        // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while a prepared
        // statement is still open.
        sqlite3_finalize(put_);
        sqlite3_close(db_);
    }
    void write(const std::string& key, int value) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the key must
        // outlive the step. The strings from keys() are static and do.
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(put_, 2, value);
        if (sqlite3_step(put_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        // Without the reset, the next call's binds would be refused, as a statement that has been
        // stepped cannot be rebound.
        sqlite3_reset(put_);
    }

private:
    void run(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
};

class Latencies {
public:
    explicit Latencies(benchmark::State& state) {
        // Room for every sample up front, so that no push_back reallocates in the middle of the
        // benchmark loop.
        ns_.reserve(static_cast<std::size_t>(state.max_iterations));
    }
    template <class F>
    void time(F&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        // The end time is read before push_back runs, so storing the sample is not part of it.
        ns_.push_back(
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    double percentile(double p) {
        if (ns_.empty()) return 0;
        // Takes p from 0 to 1 and rounds the position down: with 1,000 samples, 0.99 * 999 =
        // 989.01 picks index 989, the 990th smallest.
        auto at = ns_.begin() + static_cast<long>(p * static_cast<double>(ns_.size() - 1));
        // Only the chosen element needs its sorted place, so a full sort is avoided. This reorders
        // the samples but keeps them all, so further percentiles can be asked for afterwards.
        std::nth_element(ns_.begin(), at, ns_.end());
        return *at;
    }

private:
    std::vector<double> ns_;
};

void report(benchmark::State& state, Latencies& lat) {
    state.counters["median_us"] = lat.percentile(0.5) / 1000.0;
    state.counters["p99_us"] = lat.percentile(0.99) / 1000.0;
}

void BM_StoreSetInt(benchmark::State& state) {
    TempDir dir;
    eng::Log log;
    auto store = eng::SettingsStore::open(dir.file("progress.db"), log);
    // Without a file behind the store, the figures could not be set against SQLite's.
    if (!store->isPersistent()) {
        state.SkipWithError("store did not open a file");
        return;
    }
    Latencies lat(state);
    int i = 0;
    for (auto _ : state) {
        // The index wraps after eight writes, so i = 9 rewrites "SelWeapon1"; the value is i
        // itself and differs on each write.
        const std::string& key = keys()[static_cast<std::size_t>(i) % keys().size()];
        lat.time([&] { store->setInt(key, i); });
        ++i;
    }
    // One logged line is enough to turn the run into an error, shown with the first line's text.
    if (!log.lines().empty()) state.SkipWithError(log.lines().front().c_str());
    report(state, lat);
}
BENCHMARK(BM_StoreSetInt)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_BareSqliteInsertOrReplace(benchmark::State& state) {
    TempDir dir;
    BareWriter bare(dir.file("bare.db"));
    Latencies lat(state);
    int i = 0;
    for (auto _ : state) {
        const std::string& key = keys()[static_cast<std::size_t>(i) % keys().size()];
        lat.time([&] { bare.write(key, i); });
        ++i;
    }
    report(state, lat);
}
BENCHMARK(BM_BareSqliteInsertOrReplace)->Repetitions(5)->DisplayAggregatesOnly(true);

// Both writers in the same loop, one write each per iteration, so disk and cache noise hits
// them alike; reports the ratio of their median latencies (the goal is at most 1.2).
void BM_StoreVsBareInterleaved(benchmark::State& state) {
    // The order of declaration matters here too: both writers are destroyed before the log and the
    // directory.
    TempDir dir;
    eng::Log log;
    auto store = eng::SettingsStore::open(dir.file("progress.db"), log);
    BareWriter bare(dir.file("bare.db"));
    Latencies storeLat(state);
    Latencies bareLat(state);
    int i = 0;
    for (auto _ : state) {
        const std::string& key = keys()[static_cast<std::size_t>(i) % keys().size()];
        storeLat.time([&] { store->setInt(key, i); });
        bareLat.time([&] { bare.write(key, i); });
        ++i;
    }
    const double s = storeLat.percentile(0.5);
    const double b = bareLat.percentile(0.5);
    state.counters["store_median_us"] = s / 1000.0;
    state.counters["bare_median_us"] = b / 1000.0;
    // The guard covers a zero median, which percentile also returns when there are no samples. A
    // store median of 12 us over a bare one of 10 us gives 1.2.
    state.counters["ratio"] = b > 0 ? s / b : 0;
}
// The ratio is worked out within each repetition and then aggregated over the five, so the
// displayed median ratio need not equal the quotient of the two displayed medians.
BENCHMARK(BM_StoreVsBareInterleaved)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
