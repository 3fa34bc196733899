// The settings store on SQLite: one table of key -> integer or text, a cache for reads, and
// one kept prepared statement for writes, each commit a transaction of every unsaved key.
#include "SettingsStore.h"

#include "Log.h"
#include "ParseNumber.h"
#include "SettingsStoreFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace eng {

namespace {

using Value = SettingsStore::Value;
using Values = std::map<std::string, Value, std::less<>>;

// Another program's commit holds the write lock for microseconds; waiting longer than this
// only stalls the frame.
constexpr int kBusyTimeoutMs = 200;
// While the file cannot be written, trying to open it again costs a file-system round trip
// (and up to the busy timeout): not more often than this.
constexpr auto kReopenEvery = std::chrono::seconds(5);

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
constexpr const char* kLoadAllBackwards = "SELECT key, value FROM settings ORDER BY key DESC";
// The whole check: a store is a few pages, so it takes well under a millisecond, and unlike
// quick_check it also finds keys out of order, which would give one key two values.
constexpr const char* kCheck = "PRAGMA integrity_check(3)";

enum class Outcome { Ok, Damaged, ReadOnly, Unusable };

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    // All values of a healthy store; what could be recovered from a damaged one.
    Values values;
};

// Errors that say the bytes are not our store, as opposed to the place being unusable (no
// permission, locked by another process, I/O trouble), where moving the file aside would
// throw away a good store.
bool meansDamaged(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR: // a database of another shape: no such column, table is a view, ...
        return true;
    default:
        return false;
    }
}

bool meansReadOnly(int code) {
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

std::string reasonOf(sqlite3* db, int code) {
    std::string r = db ? sqlite3_errmsg(db) : "";
    if (r.empty() || r == "not an error") r = sqlite3_errstr(code);
    return r;
}

void close(Attempt& a) {
    sqlite3_finalize(a.put);
    sqlite3_close_v2(a.db);
    a.put = nullptr;
    a.db = nullptr;
}

Attempt failed(Attempt& a, Outcome outcome, std::string reason) {
    close(a);
    a.outcome = outcome;
    a.reason = std::move(reason);
    return std::move(a);
}

Attempt failed(Attempt& a, int code) {
    const Outcome o = meansDamaged(code)    ? Outcome::Damaged
                      : meansReadOnly(code) ? Outcome::ReadOnly
                                            : Outcome::Unusable;
    std::string why = reasonOf(a.db, code);
    if (o == Outcome::Damaged) a.values.clear();
    return failed(a, o, std::move(why));
}

// One well-formed row: a text key with an integer or text value.
std::optional<std::pair<std::string, Value>> rowOf(sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return std::nullopt;
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    switch (sqlite3_column_type(s, 1)) {
    case SQLITE_INTEGER:
        return std::pair{std::move(key), Value(sqlite3_column_int64(s, 1))};
    case SQLITE_TEXT: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        return std::pair{
            std::move(key),
            Value(std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1))))};
    }
    default: // only integers and texts are ever written
        return std::nullopt;
    }
}

// Steps `sql` to its end or its first error, handing over each row; the SQLite result.
int scan(sqlite3* db, const char* sql,
         const std::function<void(std::optional<std::pair<std::string, Value>>)>& row) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        row(rowOf(s));
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Bytes of a database opened in memory, read-only; null if SQLite will not take them.
sqlite3* openBytes(const std::string& bytes) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    if (bytes.empty()) return db;
    auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!buf) {
        sqlite3_close(db);
        return nullptr;
    }
    std::memcpy(buf, bytes.data(), bytes.size());
    if (sqlite3_deserialize(
            db, "main", buf, sqlite3_int64(bytes.size()), sqlite3_int64(bytes.size()),
            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Everything that can still be read from a damaged store: its rows read forwards up to the
// first damaged page, then backwards up to it, first through the open connection, then from
// the file's committed state; last, for keys neither reached, the rows still lying on the
// pages, which finds the rows of pages the tree no longer leads to and the whole cells of a
// damaged page.
Values recover(sqlite3* db, const std::string& path, const SettingsStore::OpenOptions& options) {
    Values out;
    auto take = [&](std::optional<std::pair<std::string, Value>> r) {
        if (!r) return;
        if (options.keepRecovered && !options.keepRecovered(r->first, r->second)) return;
        auto [it, fresh] = out.try_emplace(r->first, r->second);
        if (!fresh && it->second != r->second && options.pickRecovered)
            it->second = Value(options.pickRecovered(it->first, it->second, r->second));
    };
    scan(db, kLoadAll, take);
    scan(db, kLoadAllBackwards, take);
    const std::optional<storefile::Image> image = storefile::committedImage(path);
    if (!image) return out;
    // What the connection read comes first (it is what SQLite itself made of the file).
    Values read = std::move(out);
    out.clear();
    if (sqlite3* copy = openBytes(image->bytes)) {
        scan(copy, kLoadAll, take);
        scan(copy, kLoadAllBackwards, take);
        sqlite3_close(copy);
    }
    for (auto& [k, v] : out)
        read.try_emplace(k, std::move(v));
    // A row on the pages may be one the tree reached as well; only new keys are taken.
    out.clear();
    for (auto& row : storefile::rowsOnPages(image->bytes))
        if (!read.count(row.first)) take(std::move(row));
    for (auto& [k, v] : out)
        read.try_emplace(k, std::move(v));
    return read;
}

// Reads every row of an existing store and checks it. Damage is anything SQLite's integrity
// check finds, plus what it does not look at: a row that is not a text key with an integer or
// text value, and one key stored twice. A file with no tables has no rows to read, but its pages
// are checked all the same: a store whose schema lost its table still holds pages of rows.
void readAll(Attempt& a, const std::string& path, const SettingsStore::OpenOptions& options,
             bool noTables) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(a.db, kCheck, -1, &check, nullptr);
    std::string damage;
    if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const std::string first = t ? t : "";
        if (first != "ok") damage = "damaged: " + first;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK && !meansDamaged(rc)) {
        a = failed(a, rc);
        return;
    }
    if (rc != SQLITE_OK) damage = reasonOf(a.db, rc);

    if (damage.empty() && !noTables) {
        rc = scan(a.db, kLoadAll, [&](std::optional<std::pair<std::string, Value>> r) {
            if (!damage.empty()) return;
            if (!r)
                damage = "damaged: a row that is not a key with an integer or a text";
            else if (!a.values.try_emplace(r->first, r->second).second)
                damage = fmt::format("damaged: the key \"{}\" is stored twice", r->first);
        });
        if (rc != SQLITE_OK && !meansDamaged(rc)) {
            a = failed(a, rc);
            return;
        }
        if (rc != SQLITE_OK && damage.empty()) damage = reasonOf(a.db, rc);
    }
    if (damage.empty()) return;
    a.values = recover(a.db, path, options);
    close(a);
    a.outcome = Outcome::Damaged;
    a.reason = std::move(damage);
}

// Reads an opened database and checks it: a fresh one (no tables, sound pages) holds nothing,
// any other is read whole. `a.db` is closed unless the outcome is Ok.
void inspect(Attempt& a, const std::string& path, const SettingsStore::OpenOptions& options,
             bool& fresh) {
    // Read before writing anything, so a file that is not a store is moved aside untouched.
    sqlite3_stmt* count = nullptr;
    int rc = sqlite3_prepare_v2(a.db, kCountTables, -1, &count, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(count);
    fresh = rc == SQLITE_ROW && sqlite3_column_int(count, 0) == 0;
    sqlite3_finalize(count);
    if (rc != SQLITE_ROW) {
        // Not even the schema reads; the file's pages may still give their rows.
        if (meansDamaged(rc)) {
            Values rescued = recover(a.db, path, options);
            a = failed(a, rc);
            a.values = std::move(rescued);
            return;
        }
        a = failed(a, rc);
        return;
    }
    readAll(a, path, options, fresh);
}

// SQLite gives the log and its index the database file's permissions when it makes them, so a
// run on a read-only file leaves them read-only, and a later writer then finds the store
// read-only although the file takes writes. They follow the file's permissions again.
void matchSideFiles(const std::string& path) {
    struct stat db {};
    if (::stat(path.c_str(), &db) != 0 || !S_ISREG(db.st_mode) || !(db.st_mode & S_IWUSR)) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        struct stat st {};
        if (::lstat(side.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            (st.st_mode & 0777) != (db.st_mode & 0777))
            ::chmod(side.c_str(), db.st_mode & 0777);
    }
}

Attempt tryOpen(const std::string& path, int flags, const SettingsStore::OpenOptions& options) {
    Attempt a;
    const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    if (!readOnly) matchSideFiles(path);
    int rc = sqlite3_open_v2(path.c_str(), &a.db, flags | SQLITE_OPEN_NOMUTEX,
                             options.vfs.empty() ? nullptr : options.vfs.c_str());
    if (rc != SQLITE_OK) return failed(a, rc);
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, kBusyTimeoutMs);

    bool fresh = false;
    inspect(a, path, options, fresh);
    if (a.outcome != Outcome::Ok || readOnly) return a;
    if (sqlite3_db_readonly(a.db, "main") == 1) {
        Values v = std::move(a.values);
        Attempt out = failed(a, Outcome::ReadOnly, "the file is read-only");
        out.values = std::move(v);
        return out;
    }

    rc = sqlite3_exec(a.db, kSetup, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(a.db, kPut, -1, SQLITE_PREPARE_PERSISTENT, &a.put, nullptr);
    if (rc != SQLITE_OK) {
        Values v = std::move(a.values);
        Attempt out = failed(a, rc);
        if (out.outcome != Outcome::Damaged) out.values = std::move(v);
        return out;
    }
    return a;
}

// Values of a file that cannot be opened for writing: a plain read-only open, then, where
// SQLite cannot read it (another program holds it locked, or the folder cannot take the
// log's index), the state of its last commit read from the file and its log directly.
Attempt tryRead(const std::string& path, const SettingsStore::OpenOptions& options) {
    Attempt a = tryOpen(path, SQLITE_OPEN_READONLY, options);
    if (a.outcome == Outcome::Ok || a.outcome == Outcome::Damaged) return a;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return a;
    const std::optional<storefile::Image> image = storefile::committedImage(path);
    if (!image) return a;
    Attempt b;
    b.db = openBytes(image->bytes);
    if (!b.db) return a;
    bool fresh = false;
    inspect(b, path, options, fresh);
    if (b.outcome != Outcome::Ok && b.outcome != Outcome::Damaged) return a;
    close(a);
    return b;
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

// A lock on the store file against a second run of the game, apart from SQLite's own locks
// (flock and the POSIX locks SQLite takes do not meet on Linux). Kept for the whole run and
// closed only after SQLite has closed the file, since closing any descriptor of a file drops
// the POSIX locks the process holds on it.
enum class Lock { Held, InUse, NoFile };

Lock lockFile(const std::string& path, std::chrono::milliseconds wait, int& fd) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_CREAT, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Lock::NoFile;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        return Lock::NoFile;
    }
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Held;
        if (errno != EWOULDBLOCK && errno != EINTR) return Lock::Held; // no flock here: go on
        if (std::chrono::steady_clock::now() >= until) return Lock::InUse;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
}

} // namespace

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& path, Log& log) {
    return open(path, log, OpenOptions());
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& path, Log& log,
                                                   const OpenOptions& options) {
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore());
    store->log_ = &log;
    store->vfs_ = options.vfs;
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

    if (lockFile(path, options.waitForOtherRun, store->lockFd_) == Lock::InUse) {
        if (options.refuseWhenInUse) return nullptr;
        Attempt r = tryRead(path, options);
        close(r);
        store->cache_ = std::move(r.values);
        return inMemoryBecause("another run of the game has it open; its progress is read "
                               "but this run's is not saved");
    }

    Attempt a = tryOpen(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options);
    if (a.outcome == Outcome::Damaged) {
        const std::string aside = asideName(path);
        std::string why;
        // The lock is on the file being moved: let go of it and take the fresh file's.
        ::close(store->lockFd_);
        store->lockFd_ = -1;
        if (!moveAside(path, aside, why)) {
            store->cache_ = std::move(a.values);
            return inMemoryBecause(fmt::format("not a readable store ({}), and it cannot be "
                                               "moved aside: {}",
                                               a.reason, why));
        }
        lockFile(path, std::chrono::milliseconds(0), store->lockFd_);
        Values recovered = std::move(a.values);
        const std::string damage = a.reason;
        a = tryOpen(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options);
        if (a.outcome == Outcome::Ok) {
            store->adopt(a.db, a.put);
            store->path_ = store->target_ = path;
            for (auto& [k, v] : recovered) {
                store->cache_[k] = v;
                store->unsaved_.insert(k);
            }
            store->commitUnsaved();
        }
        log.error(fmt::format("Settings store: \"{}\" is not a readable store ({}); moved it to "
                              "\"{}\" and started a fresh one, with {} recovered from it",
                              path, damage, aside, plural(recovered.size(), "value", "values")));
        if (a.outcome == Outcome::Ok) return store;
        store->cache_ = std::move(recovered);
        return inMemoryBecause(a.reason);
    }
    if (a.outcome == Outcome::Ok) {
        store->adopt(a.db, a.put);
        store->cache_ = std::move(a.values);
        store->path_ = store->target_ = path;
        return store;
    }

    // The file is there but cannot be written (read-only file or folder, locked, disk
    // trouble): play on with what it holds, and keep trying to save.
    Attempt r = tryRead(path, options);
    if (r.outcome == Outcome::Ok || r.outcome == Outcome::Damaged) {
        close(r);
        store->cache_ = std::move(r.values);
        store->target_ = path;
        store->mayReopen_ = r.outcome == Outcome::Ok;
        store->nextReopen_ = std::chrono::steady_clock::now() + kReopenEvery;
        store->saidUnsaved_ = true;
        log.error(fmt::format("Settings store: \"{}\" can be read but not written ({}); playing "
                              "on with its {}, but progress will not be saved until it can be",
                              path, a.reason, plural(store->cache_.size(), "value", "values")));
        return store;
    }
    return inMemoryBecause(a.reason);
}

void SettingsStore::adopt(sqlite3* db, sqlite3_stmt* put) {
    db_ = db;
    put_ = put;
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
    if (!unsaved_.empty() && log_) {
        nextReopen_ = {};
        if (!saveNow())
            log_->error(fmt::format("Settings store: {} of this run could not be saved to \"{}\"",
                                    plural(unsaved_.size(), "value", "values"), target_));
    }
    sqlite3_finalize(put_);
    sqlite3_close_v2(db_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::int64_t SettingsStore::getInt64(std::string_view key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return 0;
    if (const std::int64_t* v = std::get_if<std::int64_t>(&it->second)) return *v;
    // A number written as text (by hand, or by another tool) is still that number; any other
    // text is no number at all and reads as a missing one.
    return parseInteger<std::int64_t>(std::get<std::string>(it->second)).value_or(0);
}

int SettingsStore::getInt(std::string_view key) const {
    const std::int64_t v = getInt64(key);
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    const int near = v < 0 ? INT_MIN : INT_MAX;
    if (log_ && warned_.insert(std::string(key)).second)
        log_->error(fmt::format("Settings store: \"{}\" holds {}, beyond the 32-bit range; it "
                                "reads as {}",
                                key, v, near));
    return near;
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
    write(key, std::int64_t(value));
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    write(key, std::string(value));
}

void SettingsStore::writeTogether(const std::function<void()>& writes) {
    struct Depth {
        SettingsStore& s;
        Depth(SettingsStore& st) : s(st) { ++s.batchDepth_; }
        ~Depth() { --s.batchDepth_; }
    };
    {
        Depth depth(*this);
        writes();
    }
    if (batchDepth_ == 0) persist();
}

void SettingsStore::write(std::string_view key, Value value) {
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    warned_.erase(it->first);
    if (target_.empty()) return; // a store that never had a file
    unsaved_.insert(it->first);
    if (batchDepth_ == 0) persist();
}

void SettingsStore::persist() {
    if (unsaved_.empty()) return;
    if (!db_) {
        if (!mayReopen_ || std::chrono::steady_clock::now() < nextReopen_ || !reopen()) return;
    }
    const std::string first = *unsaved_.begin();
    const std::size_t count = unsaved_.size();
    if (std::string why = commitUnsaved(); !why.empty()) {
        if (!saidUnsaved_)
            log_->error(fmt::format("Settings store: could not save \"{}\" to \"{}\" ({}); "
                                    "progress is kept in memory and saved once the store takes "
                                    "writes again",
                                    first, path_, why));
        saidUnsaved_ = true;
        return;
    }
    if (saidUnsaved_)
        log_->info(fmt::format("Settings store: \"{}\" takes writes again; saved {} kept in "
                               "memory",
                               path_, plural(count, "value", "values")));
    saidUnsaved_ = false;
}

bool SettingsStore::reopen() {
    nextReopen_ = std::chrono::steady_clock::now() + kReopenEvery;
    OpenOptions options;
    options.vfs = vfs_;
    Attempt a = tryOpen(target_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options);
    if (a.outcome != Outcome::Ok) {
        close(a);
        // A file that has turned bad meanwhile is left for the next start to move aside.
        if (a.outcome == Outcome::Damaged) mayReopen_ = false;
        return false;
    }
    // What the file holds now wins for every key this run has not changed.
    for (auto& [k, v] : a.values)
        if (!unsaved_.count(k)) cache_[k] = std::move(v);
    adopt(a.db, a.put);
    path_ = target_;
    mayReopen_ = false;
    return true;
}

bool SettingsStore::saveNow() {
    if (unsaved_.empty()) return true;
    nextReopen_ = {};
    persist();
    return unsaved_.empty();
}

std::string SettingsStore::commitUnsaved() {
    auto fail = [&](int rc) {
        std::string why = reasonOf(db_, rc);
        sqlite3_reset(put_);
        sqlite3_clear_bindings(put_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return why;
    };
    // One key alone is its own transaction; several must be one.
    const bool several = unsaved_.size() > 1;
    int rc = SQLITE_OK;
    if (several && (rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != 0)
        return fail(rc);
    for (const std::string& key : unsaved_) {
        const Value& value = cache_.find(key)->second;
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const std::int64_t* i = std::get_if<std::int64_t>(&value))
            sqlite3_bind_int64(put_, 2, *i);
        else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(put_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        rc = sqlite3_step(put_);
        if (rc != SQLITE_DONE) return fail(rc);
        sqlite3_reset(put_);
        sqlite3_clear_bindings(put_);
    }
    if (several && (rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != 0)
        return fail(rc);
    unsaved_.clear();
    return {};
}

} // namespace eng
