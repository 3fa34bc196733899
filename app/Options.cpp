// Command-line parsing with CLI11. Every mistake gives one clear line and status 2, so
// scripts and tests can tell a bad invocation from a game that ran.
#include "Options.h"
#include "Version.h"

#include "engine/Log.h"
#include "engine/ParseNumber.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <climits>

namespace app {

// A given step wins in both modes, so a window run with --fixed-dt 0.02 also advances 0.02 s a
// frame; headless matters only without one. The parser refuses a step of 0, so 0 from here can
// only mean the real clock.
double Options::frameTime() const {
    if (fixedDt) return *fixedDt;
    return headless ? 1.0 / 60.0 : 0.0;
}

// Splits at the first 'x' and parses each side on its own. Any further 'x' stays in the height
// part, so "1x2x3" tries "2x3" as a height and fails.
bool parseSize(std::string_view text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view s, int& out) {
        // Signs are not part of a size: "+5x10" is as wrong as "-5x10".
        if (s.empty() || s.front() == '+') return false;
        const auto v = eng::parseInteger<int>(s, 1, 16384);
        if (v) out = *v;
        return v.has_value();
    };
    // Both sides are parsed into locals first, so a size with one bad half, such as "800x0",
    // leaves the caller's width and height as they were.
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

// Cuts three fields off the front at their commas and takes the whole remainder as the fourth. A
// fifth number therefore ends up in the last field: "0,0,120,0,5" leaves "0,5", which is no
// integer, and the text is refused.
bool parseInsets(std::string_view text, std::array<int, 4>& insets) {
    std::array<int, 4> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto comma = text.find(',');
        const std::string_view part = i + 1 < v.size() ? text.substr(0, comma) : text;
        // Without a comma, the substr above has taken the whole rest as this field. Leaving here
        // also keeps npos out of the remove_prefix below.
        if (i + 1 < v.size() && comma == std::string_view::npos) return false;
        if (part.empty() || part.front() == '+') return false;
        const auto n = eng::parseInteger<int>(part, 0, 4096);
        if (!n) return false;
        v[i] = *n;
        if (i + 1 < v.size()) text.remove_prefix(comma + 1);
    }
    // Written only once all four fields have parsed, so a failure leaves the caller's array
    // untouched.
    insets = v;
    return true;
}

namespace {

// CLI11 reads "010" as octal and lets some huge values wrap; every number on our command line
// goes through one decimal, range-checked parser instead, and is held as text until then.
CLI::Validator wholeNumber(long long min, long long max) {
    // For CLI11 an empty string from a validator means accepted, and any other text is the reason
    // it reports. The validators in this file all follow that convention.
    return CLI::Validator(
        [min, max](std::string& s) -> std::string {
            // This asks whether a number came back, not whether it is nonzero, so "--seed 0"
            // passes.
            if (eng::parseInteger<long long>(s, min, max)) return {};
            return fmt::format("must be a whole number from {} to {}, not '{}'", min, max, s);
        },
        "", "number");
}

} // namespace

// Works in two stages: CLI11 fills text, flags and validators' verdicts, then the numeric texts
// are turned into typed options. The early returns for help, errors and --version come before the
// second stage, so the options hold no converted numbers then and the caller must look at
// exitStatus first.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine out;
    Options& o = out.options;
    CLI::App cli("Last Shot: a first-person shooter for touch screens.", "lastshot");

    // CLI11 keeps references to these strings and writes them during parse, so they must outlive
    // that call. The size starts as text because capture_default_str shows it in the help and it
    // is parsed below even when --size is absent.
    std::string size = "1280x720";
    std::string frames, fixedDt, level, seed;
    cli.add_option("--scene", o.scene, "First scene to open")
        ->type_name("NAME")
        ->capture_default_str();
    auto* levelOpt =
        cli.add_option("--level", level, "Store \"SelectedLevel\" = N before the first scene opens")
            ->type_name("N")
            ->check(wholeNumber(1, INT_MAX));
    cli.add_option("--store", o.store, "Settings store file (default: the per-user data directory)")
        ->type_name("PATH");
    cli.add_flag("--headless", o.headless,
                 "No window and no sound device; frames render offscreen");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")
                          ->type_name("N")
                          ->check(wholeNumber(1, kMaxFrames));
    auto* dtOpt =
        cli.add_option("--fixed-dt", fixedDt, "Frame time in seconds (default 1/60 when headless)")
            ->type_name("S")
            ->check(CLI::Validator(
                [](std::string& s) -> std::string {
                    const auto v = eng::parseReal(s, 0, 1);
                    // The range given to parseReal includes 0, so 0 is excluded separately:
                    // frameTime returns 0 for the real clock, and a fixed step of 0 would be
                    // mistaken for it.
                    if (!v || *v <= 0) return "must be a number of seconds above 0 and at most 1";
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
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the game's random generator")
                        ->type_name("N")
                        ->check(wholeNumber(0, UINT_MAX));
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG")
        ->type_name("FILE");
    cli.add_option("--input", o.input, "Play a script of timed input events")->type_name("FILE");
    cli.add_option("--log", o.log,
                   "Write the game log here, afresh each run (default: standard output, and in "
                   "a window also lastshot.log in the per-user state directory)")
        ->type_name("FILE");
    cli.add_flag("--draw-all", o.drawAll, "Headless runs draw every frame, as a window does");
    cli.add_flag("--low-quality", o.lowQuality,
                 "Start at low quality, as the settings panel's Low button sets it");
    cli.add_option("--frame-times", o.frameTimes,
                   "Write one line a frame: index, wall ms, main-thread CPU ms")
        ->type_name("FILE");
    std::string dpi, safeInset;
    auto* dpiOpt =
        cli.add_option("--dpi", dpi, "Pixels per inch of the display, in place of what it reports")
            ->type_name("N")
            ->check(CLI::Validator(
                [](std::string& s) -> std::string {
                    const auto v = eng::parseReal(s, 20, 2000);
                    return v ? std::string() : "must be a number of pixels per inch, 20 to 2000";
                },
                "", "dpi"));
    auto* insetOpt =
        cli.add_option("--safe-inset", safeInset,
                       "Pixels the interface keeps clear at the left, top, right and bottom edges "
                       "(a display cut-out), in place of what the display reports")
            ->type_name("L,T,R,B")
            ->check(CLI::Validator(
                [](std::string& s) -> std::string {
                    std::array<int, 4> v{};
                    return parseInsets(s, v) ? std::string()
                                             : "must be four pixel counts L,T,R,B, e.g. 0,0,120,0";
                },
                "", "insets"));
    bool version = false;
    cli.add_flag("--version", version, "Print the version and exit");

    // CLI11 wants to own argv[0]; give it an empty vector when there is none.
    const char* fallback[] = {"lastshot"};
    // Covers a caller that passes no arguments at all; parsing then sees just a program name and
    // the defaults stand.
    if (argc < 1 || !argv) {
        argc = 1;
        argv = fallback;
    }
    // CLI11's help exceptions derive from ParseError, so their handlers must come first. With the
    // general handler on top, --help would end with status 2 and an error line.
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
        // The reason may quote an argument, which may hold a line break: keep it one line.
        out.message = eng::Log::oneLine(std::string("lastshot: ") + e.what() + " (see --help)");
        return out;
    }
    // Reached only when the whole line parsed, so --version beside an unknown option still ends
    // with status 2.
    if (version) {
        out.exitStatus = 0;
        out.message = versionLine();
        return out;
    }
    // The result can be ignored: the text is either the valid default or one its validator
    // accepted.
    parseSize(size, o.width, o.height);
    // The validators above have accepted these, so they parse.
    if (levelOpt->count()) o.level = eng::parseInteger<int>(level);
    // The validator's upper bound, kMaxFrames, is 2147483647, which fits even where long has 32
    // bits.
    if (framesOpt->count()) o.frames = eng::parseInteger<long>(frames);
    if (dtOpt->count()) o.fixedDt = eng::parseReal(fixedDt);
    if (seedOpt->count()) o.seed = eng::parseInteger<unsigned>(seed);
    if (dpiOpt->count()) o.dpi = eng::parseReal(dpi);
    if (insetOpt->count()) {
        std::array<int, 4> v{};
        parseInsets(safeInset, v);
        o.safeInset = v;
    }
    // The scene has no validator, so an empty name is caught here. Whether a nonempty name exists
    // is for the caller to find out, once the scenes are registered.
    if (o.scene.empty()) {
        out.exitStatus = 2;
        out.message = "lastshot: --scene needs a scene name (see --help)";
    }
    return out;
}

} // namespace app
