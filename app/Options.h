// The command line of the game binary: what to open, how to run (window or headless, frame
// time, size, seed), and where to read and write (store, input script, log, screenshot).
#pragma once

#include "flow/SceneNames.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The most --frames accepts: over a year of frames at 60 a second.
inline constexpr long kMaxFrames = 2147483647;

struct Options {
    std::string scene{flow::scene::loading};
    std::optional<int> level; // stored as "SelectedLevel" before the first scene opens
    std::string store;        // empty: the store's default location
    bool headless = false;
    std::optional<long> frames; // stop after this many frames
    std::optional<double> fixedDt;
    int width = 1280;
    int height = 720;
    std::optional<unsigned> seed;
    std::string screenshot;  // PNG of the last frame
    std::string input;       // script of timed input
    std::string log;         // empty: standard output
    bool drawAll = false;    // headless: draw every frame, not only those a screenshot needs
    bool lowQuality = false; // start at the low quality of the settings panel
    std::string frameTimes;  // one line a frame: index, wall ms, main-thread CPU ms
    // The display's density and the pixels its interface keeps clear at the left, top, right
    // and bottom edges, in place of what the display reports (tests, screenshots).
    std::optional<double> dpi;
    std::optional<std::array<int, 4>> safeInset;

    // Seconds per frame, or 0 to follow the real clock (a window without --fixed-dt).
    double frameTime() const;
};

struct ParsedCommandLine {
    Options options;
    // Set when the program should stop at once with this status: 0 after --help or
    // --version, 2 after a bad command line. `message` is the help text, the version or the
    // reason.
    std::optional<int> exitStatus;
    std::string message;
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

// "1280x720" -> 1280, 720. False for anything else, or a side outside 1..16384.
bool parseSize(std::string_view text, int& width, int& height);
// "0,0,120,0" -> left, top, right, bottom pixels. False for anything else, or a number outside
// 0..4096.
bool parseInsets(std::string_view text, std::array<int, 4>& insets);

} // namespace app
