// The settings store: integer and text values by key, kept between runs in a SQLite file.
// Reads come from a cache loaded at open; every write goes to the cache and is committed to
// the file before the setter returns, so a process killed right after a write keeps it.
// Writes that belong to one event can be committed together, all or none.
// Nothing here throws or aborts: a damaged file is moved aside (what can still be read from
// it is kept), a file that can be read but not written keeps its values for the run, and a
// failed write is said once, kept in memory and tried again later and at exit.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Log;

class SettingsStore {
public:
    using Value = std::variant<std::int64_t, std::string>;

    struct OpenOptions {
        // Which rows read from a damaged store are carried into the fresh one (a game keeps
        // the well-formed rows of the keys it knows). Unset: every row is kept.
        std::function<bool(std::string_view key, const Value& value)> keepRecovered;
        // Which of two different values a damaged store holds for one key is kept. Unset:
        // the first one read.
        std::function<const Value&(std::string_view key, const Value& a, const Value& b)>
            pickRecovered;
        // Another run of the game that has the store open is waited for this long. If it
        // still has it then, the store is refused (open returns null) when `refuseWhenInUse`
        // is set; otherwise its values are read and this run keeps its own in memory.
        std::chrono::milliseconds waitForOtherRun{0};
        bool refuseWhenInUse = false;
        // SQLite VFS to open the file through (tests inject faults with one); empty: default.
        std::string vfs;
    };

    // Opens or creates the store file, creating its parent directory if missing. A file that
    // is not a readable store, or fails its integrity check, is renamed aside
    // ("<path>.corrupt-<unix time>") with one log line, and a fresh store starts at the path
    // holding what could still be read from the old one. A file that can be read but not
    // written, and a location that cannot be used at all, give one log line and the store
    // runs in memory (with the values read, if any). Null only as `refuseWhenInUse` says.
    static std::unique_ptr<SettingsStore> open(const std::string& path, Log& log,
                                               const OpenOptions& options);
    static std::unique_ptr<SettingsStore> open(const std::string& path, Log& log);
    static std::unique_ptr<SettingsStore> inMemory();
    // $XDG_DATA_HOME/lastshot/progress.db, else ~/.local/share/lastshot/progress.db
    static std::string defaultPath();

    // Saves what is still unsaved, if the file now takes it.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // 0 when missing. A text that is a decimal number reads as that number, any other text
    // as 0. A stored integer outside the 32-bit range reads as the nearest end of it, and
    // says so once a key in the log.
    int getInt(std::string_view key) const;
    std::int64_t getInt64(std::string_view key) const; // as getInt, without the 32-bit limit
    void setInt(std::string_view key, int value);
    std::string getString(std::string_view key) const; // "" when missing (or stored as integer)
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const; // true for a value of either type

    // Runs `writes`, whose sets reach the file in one commit: after a crash the file holds
    // all of them or none. Reads inside see the new values at once. Calls may nest; the
    // outermost commits.
    void writeTogether(const std::function<void()>& writes);

    // Tries now to save what could not be saved (reopening the file if it had to be run
    // in memory). True when nothing is left unsaved.
    bool saveNow();
    bool hasUnsaved() const { return !unsaved_.empty(); }

    bool isPersistent() const { return db_ != nullptr; } // false when running in memory
    // The file behind the store; empty when running in memory.
    const std::string& path() const { return path_; }

private:
    SettingsStore() = default;
    void write(std::string_view key, Value value);
    // Commits every unsaved key in one transaction; empty on success, else SQLite's reason.
    std::string commitUnsaved();
    // Reopens the file for writing after a run in memory; false if it still cannot be.
    bool reopen();
    void persist();
    void adopt(sqlite3* db, sqlite3_stmt* put);

    std::map<std::string, Value, std::less<>> cache_;
    // Keys whose last value has not reached the file yet.
    std::set<std::string, std::less<>> unsaved_;
    // Keys whose stored value could not be used as an integer, already said in the log.
    mutable std::set<std::string, std::less<>> warned_;
    std::string path_;   // the file while it is open for writing
    std::string target_; // the file this store belongs to, also while running in memory
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    Log* log_ = nullptr;
    int lockFd_ = -1; // holds the file against a second run of the game
    int batchDepth_ = 0;
    bool saidUnsaved_ = false; // the "will not be saved" line has been written
    bool mayReopen_ = false;   // running in memory on values read from the file
    std::string vfs_;
    std::chrono::steady_clock::time_point nextReopen_{};
};

} // namespace eng
