// The settings store: integer and text values by key, kept between runs in a SQLite file.
// Reads come from a cache loaded at open; every write goes to the cache and is committed to
// the file before the setter returns, so a process killed right after a write keeps it.
// Nothing here throws or aborts: a bad file is moved aside, an unusable location or a failed
// write is logged once and the values stay readable for the rest of the run.
#pragma once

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
    // Opens or creates the store file, creating its parent directory if missing. A file that
    // is not a readable store is renamed aside ("<path>.corrupt-<unix time>") with one log
    // line and a fresh store starts at the path; a location that cannot be written gives one
    // log line and the store runs in memory. Never returns null.
    static std::unique_ptr<SettingsStore> open(const std::string& path, Log& log);
    static std::unique_ptr<SettingsStore> inMemory();
    // $XDG_DATA_HOME/lastshot/progress.db, else ~/.local/share/lastshot/progress.db
    static std::string defaultPath();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(std::string_view key) const; // 0 when missing (or when stored as text)
    void setInt(std::string_view key, int value);
    std::string getString(std::string_view key) const; // "" when missing (or stored as integer)
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const; // true for a value of either type

    bool isPersistent() const { return db_ != nullptr; } // false when running in memory
    // The file behind the store; empty when running in memory.
    const std::string& path() const { return path_; }

private:
    using Stored = std::variant<int, std::string>;

    SettingsStore() = default;
    void write(std::string_view key, Stored value);
    // Empty on success, else SQLite's reason.
    std::string commit(const std::string& key, const Stored& value);

    std::map<std::string, Stored, std::less<>> cache_;
    // Keys whose last value did not reach the file; retried with the next write that does.
    std::set<std::string, std::less<>> unsaved_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    Log* log_ = nullptr;
};

} // namespace eng
