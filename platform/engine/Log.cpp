#include "Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace eng {

void Log::info(std::string_view line) {
    push(std::string(line));
}
void Log::warning(std::string_view line) {
    push("Warning: " + std::string(line));
}
void Log::error(std::string_view line) {
    push("Error: " + std::string(line));
}

bool Log::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

std::size_t Log::count(std::string_view fragment) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(),
                      [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

bool Log::openFile(const std::string& path) {
    closeFiles();
    return addFile(path);
}

// Each run starts its file afresh: a log that grows across runs mixes them up in a bug report.
bool Log::addFile(const std::string& path) {
    std::FILE* f = path == "-" ? stdout : std::fopen(path.c_str(), "w");
    if (!f) return false;
    if (std::find(files_.begin(), files_.end(), f) == files_.end()) files_.push_back(f);
    return true;
}

void Log::closeFiles() {
    for (std::FILE* f : files_)
        if (f != stdout) std::fclose(f);
    files_.clear();
}

Log::~Log() {
    closeFiles();
}

std::string Log::oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if ((u < 0x20 && c != '\t') || u == 0x7f)
            out += fmt::format("\\x{:02x}", u);
        else
            out += c;
    }
    return out;
}

void Log::push(std::string line) {
    // Messages carry text from outside (stored values, file names): a line break or a control
    // character in it must not start a line of its own or rewrite the terminal.
    if (std::any_of(line.begin(), line.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return (u < 0x20 && c != '\t') || u == 0x7f;
        }))
        line = oneLine(line);
    for (std::FILE* f : files_) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
        std::fflush(f);
    }
    if (sink_) sink_(line);
    lines_.push_back(std::move(line));
    if (limit_ && lines_.size() > limit_ * 2) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(lines_.size() - limit_));
    }
}

} // namespace eng
