// Starts the real game binary as a child process with chosen arguments and environment,
// waits for it (with a time limit), and keeps what it wrote; plus PNG reading for checks of
// its screenshots.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct GameRun {
    int status = -1;     // exit status; -1 if it did not exit normally
    std::string out;     // standard output
    std::string err;     // standard error
    bool killed = false; // ended by killWhen
};

// Environment changes: a value sets the variable, nullopt removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// `killWhen`, asked every few milliseconds while the game runs, ends it with SIGKILL as soon
// as it returns true: the way a phone's system ends an app it has sent to the background.
GameRun runGame(const std::vector<std::string>& args, const std::string& workDir,
                const EnvChanges& env = {}, const std::function<bool()>& killWhen = {});

std::string readFile(const std::string& path);
std::vector<std::string> lines(const std::string& text);

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // 3 bytes a pixel, rows from the top
    struct Pixel {
        int r, g, b;
    };
    Pixel at(int x, int y) const; // top-left origin, as script coordinates
};
std::optional<Png> readPng(const std::string& path);

std::string scriptPath(const std::string& name);

} // namespace e2e
