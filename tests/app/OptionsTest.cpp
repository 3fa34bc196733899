// The command line: defaults, every option, and the mistakes that must stop with status 2.
#include "app/Options.h"
#include "app/Version.h"

#include <gtest/gtest.h>

#include <array>

#include <initializer_list>
#include <string>
#include <vector>

using app::Options;
using app::parseCommandLine;

namespace {

// The fixed first entry stands where a real argv has the program name, so the given arguments
// start at index 1. Unlike main's argv, this array has no null pointer after its last entry, so
// the parser has to stop by the count.
app::ParsedCommandLine parse(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"lastshot"};
    argv.insert(argv.end(), args.begin(), args.end());
    return parseCommandLine(int(argv.size()), argv.data());
}

} // namespace

TEST(Options, DefaultsOpenLoadingInA1280x720Window) {
    auto r = parse({});
    // An empty exitStatus means the program may go on, while a set one holds the status to stop
    // with. ASSERT ends the test here, since the options mean little after a refused command line.
    ASSERT_FALSE(r.exitStatus) << r.message;
    const Options& o = r.options;
    EXPECT_EQ(o.scene, "Loading");
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    // An option that was not given tests as false, which keeps "not given" apart from a number the
    // user chose.
    EXPECT_FALSE(o.level);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seed);
    EXPECT_TRUE(o.store.empty());
    EXPECT_TRUE(o.log.empty());
    EXPECT_EQ(o.frameTime(), 0.0) << "a window follows the real clock";
}

TEST(Options, EveryOptionIsRead) {
    // Here each value is an argument of its own; the --name=value form is tried in the next test.
    auto r = parse({"--scene",   "DeviceCheck", "--level",    "7",
                    "--store",   "/tmp/s.db",   "--headless", "--frames",
                    "120",       "--fixed-dt",  "0.02",       "--size",
                    "2400x1080", "--seed",      "42",         "--screenshot",
                    "a.png",     "--input",     "in.txt",     "--log",
                    "game.log",  "--dpi",       "438.5",      "--safe-inset",
                    "120,0,96,8"});
    ASSERT_FALSE(r.exitStatus) << r.message;
    const Options& o = r.options;
    EXPECT_EQ(o.scene, "DeviceCheck");
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.store, "/tmp/s.db");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    // --headless is given too, so this also shows that --fixed-dt wins over the headless default
    // of 1/60.
    EXPECT_DOUBLE_EQ(o.frameTime(), 0.02);
    EXPECT_EQ(o.width, 2400);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.input, "in.txt");
    EXPECT_EQ(o.log, "game.log");
    // A missing dpi becomes 0 through value_or and fails the comparison, instead of reading an
    // empty optional.
    EXPECT_DOUBLE_EQ(o.dpi.value_or(0), 438.5);
    // The extra parentheses keep the commas of the template arguments and of the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(o.safeInset, (std::array<int, 4>{120, 0, 96, 8}));
}

TEST(Options, HeadlessDefaultsToSixtyFramesASecond) {
    auto r = parse({"--headless"});
    ASSERT_FALSE(r.exitStatus);
    // frameTime() has three outcomes: the --fixed-dt value if given, otherwise 1/60 when headless,
    // otherwise 0 for a window.
    EXPECT_DOUBLE_EQ(r.options.frameTime(), 1.0 / 60.0);
    auto e = parse({"--scene=Menu", "--fixed-dt=0.5"});
    ASSERT_FALSE(e.exitStatus) << e.message;
    EXPECT_EQ(e.options.scene, "Menu");
    EXPECT_DOUBLE_EQ(e.options.frameTime(), 0.5) << "a window with --fixed-dt steps by it";
}

TEST(Options, HelpExitsZeroWithTheOptions) {
    auto r = parse({"--help"});
    // Must come before the dereference below, which is undefined on an empty optional.
    ASSERT_TRUE(r.exitStatus);
    EXPECT_EQ(*r.exitStatus, 0);
    for (const char* opt : {"--scene", "--level", "--store", "--headless", "--frames", "--fixed-dt",
                            "--size", "--seed", "--screenshot", "--input", "--log"})
        EXPECT_NE(r.message.find(opt), std::string::npos) << opt;
}

TEST(Options, VersionExitsZeroWithTheProjectVersion) {
    // The second command line puts --version between other options, so neither its place nor its
    // neighbours may change the result.
    for (auto r : {parse({"--version"}), parse({"--headless", "--version", "--scene", "Menu"})}) {
        ASSERT_TRUE(r.exitStatus);
        EXPECT_EQ(*r.exitStatus, 0);
        EXPECT_EQ(r.message, app::versionLine());
        // rfind with start position 0 can match only at index 0, so a result of 0 means that the
        // message begins with this prefix.
        EXPECT_EQ(r.message.rfind(std::string("lastshot ") + app::kVersion, 0), 0u) << r.message;
    }
    EXPECT_NE(parse({"--help"}).message.find("--version"), std::string::npos);
}

TEST(Options, MistakesExitWithStatusTwo) {
    // Each row is one command line without the program name. Several rows sit just past a limit:
    // 2147483648 is one more than a 32-bit int holds, and 4294967296 one more than 32 unsigned
    // bits hold. 1e-400 is smaller than any nonzero double, so it would turn into 0. The rows with
    // a line break are there for the one-line check on the message in the loop.
    const std::vector<std::vector<const char*>> bad = {
        {"--frobnicate"},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "-0.1"},
        {"--fixed-dt", "nan"},
        {"--fixed-dt", "2"},
        {"--size", "1280"},
        {"--size", "1280x"},
        {"--size", "0x720"},
        {"--size", "1280x720x3"},
        {"--size", "-5x10"},
        {"--level", "0"},
        {"--level", "x"},
        {"--seed", "-1"},
        {"--scene", ""},
        {"--headless", "extra"},
        // Numbers are decimal and must fit: nothing wraps, nothing is read as hex.
        {"--frames", "99999999999999999999"},
        {"--frames", "2147483648"},
        {"--frames", "0x10"},
        {"--frames", "1e3"},
        {"--frames", " 5"},
        {"--level", "2147483648"},
        {"--level", "-2147483648"},
        {"--seed", "4294967296"},
        {"--fixed-dt", "inf"},
        {"--fixed-dt", "1e-400"},
        {"--fixed-dt", "0x0.1p0"},
        {"--size", "+5x10"},
        {"--dpi", "0"},
        {"--dpi", "nan"},
        {"--dpi", "5000"},
        {"--safe-inset", "1,2,3"},
        {"--safe-inset", "1,2,3,4,5"},
        {"--safe-inset", "1,-2,3,4"},
        {"--safe-inset", "1,,3,4"},
        {"--safe-inset", "1,2,3,5000"},
        {"line\nbreak"},
        {"--scene", "a", "b\nc"},
    };
    for (const auto& args : bad) {
        // Built by hand because parse() takes an initializer_list, which cannot be made from a
        // vector at run time.
        std::vector<const char*> argv{"lastshot"};
        argv.insert(argv.end(), args.begin(), args.end());
        auto r = parseCommandLine(int(argv.size()), argv.data());
        // The joined arguments name the failing row, as the loop would otherwise report the same
        // source line for each of them.
        std::string shown;
        for (auto* a : args)
            shown += std::string(a) + " ";
        ASSERT_TRUE(r.exitStatus) << shown;
        EXPECT_EQ(*r.exitStatus, 2) << shown;
        EXPECT_FALSE(r.message.empty()) << shown;
        // For the row "line\nbreak" this holds only if the raw argument is not copied into the
        // message with its line break.
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line: " << r.message;
    }
}

TEST(Options, NumbersAreDecimalUpToTheirLimits) {
    // Read as octal, 010 would be 8, so the expected 10 tells the two readings apart.
    auto r = parse({"--frames", "010", "--level", "010", "--seed", "010"});
    ASSERT_FALSE(r.exitStatus) << r.message;
    EXPECT_EQ(r.options.frames, 10) << "a leading zero is not octal";
    EXPECT_EQ(r.options.level, 10);
    EXPECT_EQ(r.options.seed, 10u);
    // These are the largest accepted values, 2^31 - 1 and 2^32 - 1; the mistakes test refuses the
    // next number up for each. A --fixed-dt of exactly 1 passes, while 2 is refused there.
    auto top = parse({"--frames", "2147483647", "--level", "2147483647", "--seed", "4294967295",
                      "--fixed-dt", "1"});
    ASSERT_FALSE(top.exitStatus) << top.message;
    EXPECT_EQ(top.options.frames, 2147483647);
    EXPECT_EQ(top.options.level, 2147483647);
    EXPECT_EQ(top.options.seed, 4294967295u);
    EXPECT_DOUBLE_EQ(top.options.frameTime(), 1.0);
}

TEST(Options, SizeParsing) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // 16384 is the largest side accepted and 16385 the first refused. The separator must be a
    // lower-case x with no spaces around it.
    for (auto c : {Case{"1280x720", true, 1280, 720}, Case{"1x1", true, 1, 1},
                   Case{"16384x16384", true, 16384, 16384}, Case{"16385x720", false, 0, 0},
                   Case{"x", false, 0, 0}, Case{"12 x 7", false, 0, 0},
                   Case{"1280X720", false, 0, 0}, Case{"", false, 0, 0}}) {
        int w = 0, h = 0;
        EXPECT_EQ(app::parseSize(c.text, w, h), c.ok) << c.text;
        // The sizes are compared only after a success, so the zeros in the refused rows are
        // fillers and the test leaves open what w and h hold then.
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        }
    }
}

TEST(Options, TimingRunsDrawEveryFrameAndLogFrameTimes) {
    auto r = parse({"--headless", "--draw-all", "--frame-times", "times.txt", "--low-quality"});
    ASSERT_FALSE(r.exitStatus) << r.message;
    EXPECT_TRUE(r.options.drawAll);
    EXPECT_TRUE(r.options.lowQuality);
    EXPECT_EQ(r.options.frameTimes, "times.txt");
    // A second parse with --headless alone shows that the settings above came from their own
    // options and not from headless mode.
    auto d = parse({"--headless"});
    ASSERT_FALSE(d.exitStatus) << d.message;
    EXPECT_FALSE(d.options.drawAll) << "headless runs draw only what a screenshot needs";
    EXPECT_FALSE(d.options.lowQuality);
    EXPECT_TRUE(d.options.frameTimes.empty());
    auto h = parse({"--help"});
    for (const char* opt : {"--draw-all", "--frame-times"})
        EXPECT_NE(h.message.find(opt), std::string::npos) << opt;
    // The option is the last argument, so there is no value left for it to take.
    auto bad = parse({"--frame-times"});
    ASSERT_TRUE(bad.exitStatus);
    EXPECT_EQ(*bad.exitStatus, 2);
}
