// The settings store on SQLite: one table of key -> integer or text, a cache for reads, and
// one kept prepared statement for writes.
#include "SettingsStore.h"

#include "Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {

namespace {

// Another instance's commit holds the write lock for microseconds; waiting longer than this
// only stalls the frame.
constexpr int kBusyTimeoutMs = 200;

// WAL with synchronous=NORMAL: a commit has written its frames to the WAL file (the OS page
// cache) before it returns, so the death of the process loses nothing; only a power cut can
// drop the last commits, and it cannot corrupt the file. FULL would add an fsync per write,
// which buys nothing against a killed process and costs milliseconds on a phone's flash.
constexpr const char* kSetup = "PRAGMA journal_mode=WAL;"
                               "PRAGMA synchronous=NORMAL;"
                               "CREATE TABLE IF NOT EXISTS settings("
                               "key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
constexpr const char* kCountTables = "SELECT count(*) FROM sqlite_master";
constexpr const char* kPut = "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)";
constexpr const char* kLoadAll = "SELECT key, value FROM settings";

enum class Outcome { Ok, NotAStore, Unusable };

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    std::map<std::string, std::variant<int, std::string>, std::less<>> values;
};

// Errors that say the bytes are not our store, as opposed to the place being unusable (no
// permission, locked by another process, I/O trouble), where moving the file aside would
// throw away a good store.
bool meansNotAStore(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR: // a database of another shape: no such column, table is a view, ...
        return true;
    default:
        return false;
    }
}

Attempt fail(Attempt& a, int code) {
    Attempt out;
    out.outcome = meansNotAStore(code) ? Outcome::NotAStore : Outcome::Unusable;
    out.reason = a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(code);
    if (out.reason.empty()) out.reason = sqlite3_errstr(code);
    sqlite3_finalize(a.put);
    sqlite3_close_v2(a.db);
    return out;
}

// Reads every row into `values`; fails on a missing table or column and on damaged pages.
int loadAll(Attempt& a) {
    sqlite3_stmt* load = nullptr;
    int rc = sqlite3_prepare_v2(a.db, kLoadAll, -1, &load, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(load, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(load, 0)));
        switch (sqlite3_column_type(load, 1)) {
        case SQLITE_INTEGER:
            a.values[key] = sqlite3_column_int(load, 1);
            break;
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(load, 1));
            a.values[key] =
                std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(load, 1)));
            break;
        }
        default: // only integers and texts are ever written; anything else reads as missing
            break;
        }
    }
    sqlite3_finalize(load);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt tryOpen(const std::string& path) {
    Attempt a;
    int rc =
        sqlite3_open_v2(path.c_str(), &a.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(a, rc);
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, kBusyTimeoutMs);

    // Read before writing anything, so a file that is not a store is moved aside untouched.
    sqlite3_stmt* count = nullptr;
    rc = sqlite3_prepare_v2(a.db, kCountTables, -1, &count, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(count);
    const bool fresh = rc == SQLITE_ROW && sqlite3_column_int(count, 0) == 0;
    sqlite3_finalize(count);
    if (rc != SQLITE_ROW) return fail(a, rc);
    if (!fresh && (rc = loadAll(a)) != SQLITE_OK) return fail(a, rc);

    rc = sqlite3_exec(a.db, kSetup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(a, rc);
    rc = sqlite3_prepare_v3(a.db, kPut, -1, SQLITE_PREPARE_PERSISTENT, &a.put, nullptr);
    if (rc != SQLITE_OK) return fail(a, rc);
    return a;
}

std::string asideName(const std::string& path) {
    std::string base =
        fmt::format("{}.corrupt-{}", path, static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n)
        name = fmt::format("{}-{}", base, n);
    return name;
}

// Moves the bad file and its WAL aside together, so the fresh store cannot replay old frames
// and the pair can still be opened for a post-mortem. The shared-memory index is derived data.
bool moveAside(const std::string& path, const std::string& aside, std::string& reason) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return true;
}

} // namespace

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& path, Log& log) {
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore());
    store->log_ = &log;
    auto inMemoryBecause = [&](const std::string& why) {
        log.error(fmt::format("Settings store: cannot use \"{}\" ({}); progress is kept in "
                              "memory for this run only",
                              path, why));
        return std::move(store);
    };

    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) return inMemoryBecause(fmt::format("cannot create its folder: {}", ec.message()));
    }

    Attempt a = tryOpen(path);
    if (a.outcome == Outcome::NotAStore) {
        const std::string aside = asideName(path);
        std::string why;
        if (!moveAside(path, aside, why))
            return inMemoryBecause(fmt::format("not a readable store ({}), and it cannot be "
                                               "moved aside: {}",
                                               a.reason, why));
        log.error(fmt::format("Settings store: \"{}\" is not a readable store ({}); moved it to "
                              "\"{}\" and started a fresh one",
                              path, a.reason, aside));
        a = tryOpen(path);
    }
    if (a.outcome != Outcome::Ok) return inMemoryBecause(a.reason);

    store->db_ = a.db;
    store->put_ = a.put;
    store->cache_ = std::move(a.values);
    store->path_ = path;
    return store;
}

std::string SettingsStore::defaultPath() {
    const fs::path tail = fs::path("lastshot") / "progress.db";
    // Relative values of XDG_DATA_HOME are invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / tail).string();
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !home[0]) return tail.string();
    return (fs::path(home) / ".local" / "share" / tail).string();
}

SettingsStore::~SettingsStore() {
    sqlite3_finalize(put_);
    sqlite3_close_v2(db_);
}

int SettingsStore::getInt(std::string_view key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return 0;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : 0;
}

std::string SettingsStore::getString(std::string_view key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

bool SettingsStore::hasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

void SettingsStore::setInt(std::string_view key, int value) {
    write(key, value);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    write(key, std::string(value));
}

void SettingsStore::write(std::string_view key, Stored value) {
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    if (!db_) return;

    if (std::string why = commit(it->first, it->second); !why.empty()) {
        log_->error(fmt::format("Settings store: could not save \"{}\" to \"{}\" ({}); the value "
                                "is kept for this run",
                                it->first, path_, why));
        unsaved_.insert(it->first);
        return;
    }
    if (unsaved_.empty()) return;
    // The file takes writes again (space freed, lock released): catch up on what it missed.
    unsaved_.erase(it->first);
    for (auto u = unsaved_.begin(); u != unsaved_.end();) {
        if (!commit(*u, cache_.find(*u)->second).empty()) break;
        u = unsaved_.erase(u);
    }
}

std::string SettingsStore::commit(const std::string& key, const Stored& value) {
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value))
        sqlite3_bind_int(put_, 2, *i);
    else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(put_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(put_);
    std::string why;
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        if (why.empty()) why = sqlite3_errstr(rc);
    }
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    return why;
}

} // namespace eng
