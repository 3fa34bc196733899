// The game log: one plain-text line per message. Lines are kept in memory so tests can read
// them, and are mirrored to a sink (a file or standard output) when one is set.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    void info(std::string_view line);
    void warning(std::string_view line); // "Warning: ..." prefix
    void error(std::string_view line);   // "Error: ..." prefix

    // `text` with line breaks and other control characters written as escapes ("\n",
    // "\x1b"), so that it stays on one line. Every message passes through this.
    static std::string oneLine(std::string_view text);

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

    // Keep at most this many lines in memory (oldest dropped); 0 means unbounded.
    void setMemoryLimit(std::size_t n) { limit_ = n; }
    void setSink(Sink sink) { sink_ = std::move(sink); }
    // Write to a file, started afresh, or to stdout when path is "-", instead of any output
    // opened before. Returns false if the file cannot be opened; the log then stays in memory
    // only.
    bool openFile(const std::string& path);
    // Write to this file too (started afresh), besides the outputs already open.
    bool addFile(const std::string& path);
    ~Log();

private:
    void push(std::string line);
    std::vector<std::string> lines_;
    std::size_t limit_ = 0;
    Sink sink_;
    void closeFiles();
    std::vector<std::FILE*> files_; // stdout among them is not closed
};

} // namespace eng
