// Command-line parsing with CLI11. Every mistake gives one clear line and status 2, so
// scripts and tests can tell a bad invocation from a game that ran.
#include "Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>

namespace app {

double Options::frameTime() const {
    if (fixedDt) return *fixedDt;
    return headless ? 1.0 / 60.0 : 0.0;
}

bool parseSize(std::string_view text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view s, int& out) {
        if (s.empty()) return false;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && out >= 1 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine out;
    Options& o = out.options;
    CLI::App cli("Last Shot: a first-person shooter for touch screens.", "lastshot");

    std::string size = "1280x720";
    long frames = 0;
    double fixedDt = 0;
    int level = 0;
    unsigned seed = 0;
    cli.add_option("--scene", o.scene, "First scene to open")
        ->type_name("NAME")
        ->capture_default_str();
    auto* levelOpt =
        cli.add_option("--level", level, "Store \"SelectedLevel\" = N before the first scene opens")
            ->type_name("N")
            ->check(CLI::PositiveNumber);
    cli.add_option("--store", o.store, "Settings store file (default: the per-user data directory)")
        ->type_name("PATH");
    cli.add_flag("--headless", o.headless,
                 "No window and no sound device; frames render offscreen");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")
                          ->type_name("N")
                          ->check(CLI::PositiveNumber);
    auto* dtOpt =
        cli.add_option("--fixed-dt", fixedDt, "Frame time in seconds (default 1/60 when headless)")
            ->type_name("S")
            ->check(CLI::Validator(
                [](std::string& s) -> std::string {
                    double v = 0;
                    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
                    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) ||
                        v <= 0 || v > 1)
                        return "must be a number of seconds above 0 and at most 1";
                    return {};
                },
                "", "seconds"));
    cli.add_option("--size", size, "Window or frame size in pixels, WxH")
        ->type_name("WxH")
        ->capture_default_str()
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                int w = 0, h = 0;
                return parseSize(s, w, h) ? std::string() : "must be WIDTHxHEIGHT, e.g. 1280x720";
            },
            "", "size"));
    auto* seedOpt =
        cli.add_option("--seed", seed, "Seed of the game's random generator")->type_name("N");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG")
        ->type_name("FILE");
    cli.add_option("--input", o.input, "Play a script of timed input events")->type_name("FILE");
    cli.add_option("--log", o.log, "Write the game log here (default: standard output)")
        ->type_name("FILE");

    // CLI11 wants to own argv[0]; give it an empty vector when there is none.
    const char* fallback[] = {"lastshot"};
    if (argc < 1 || !argv) {
        argc = 1;
        argv = fallback;
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out.exitStatus = 0;
        out.message = cli.help();
        return out;
    } catch (const CLI::CallForAllHelp&) {
        out.exitStatus = 0;
        out.message = cli.help();
        return out;
    } catch (const CLI::ParseError& e) {
        out.exitStatus = 2;
        out.message = std::string("lastshot: ") + e.what() + " (see --help)";
        return out;
    }
    parseSize(size, o.width, o.height);
    if (levelOpt->count()) o.level = level;
    if (framesOpt->count()) o.frames = frames;
    if (dtOpt->count()) o.fixedDt = fixedDt;
    if (seedOpt->count()) o.seed = seed;
    if (o.scene.empty()) {
        out.exitStatus = 2;
        out.message = "lastshot: --scene needs a scene name (see --help)";
    }
    return out;
}

} // namespace app
