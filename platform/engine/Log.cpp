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
    if (file_ && file_ != stdout) std::fclose(file_);
    file_ = nullptr;
    if (path == "-") {
        file_ = stdout;
        return true;
    }
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

Log::~Log() {
    if (file_ && file_ != stdout) std::fclose(file_);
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
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    if (sink_) sink_(line);
    lines_.push_back(std::move(line));
    if (limit_ && lines_.size() > limit_ * 2) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(lines_.size() - limit_));
    }
}

} // namespace eng
