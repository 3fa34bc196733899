// Tests of where the game looks for its data and fonts: the search order built from the
// program's folder and the XDG variables, and the one-line error when the fonts are nowhere.
#include "device/DataPaths.h"
#include "device/StorePath.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using dev::DataPaths;

namespace {

// An absent item gives -1 rather than the list's size, so a missing folder can be told from a
// found one and positions compare as signed numbers.
std::ptrdiff_t indexOf(const std::vector<std::string>& list, const std::string& item) {
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : it - list.begin();
}

// The five strings of each case stand in the order of the fields of Sources: the program's folder,
// the home folder, XDG_DATA_HOME, XDG_DATA_DIRS and the source tree's data folder. An empty string
// means the variable or folder is not given.
TEST(DataPaths, SearchOrderFollowsTheInstallLayoutThenXdgThenTheSourceTree) {
    struct Case {
        const char* what;
        DataPaths::Sources sources;
        std::vector<std::string> dataDirs;
    };
    // The second list splits at its colons into "/a", "", "relative" and "/b/". The empty and
    // relative entries drop out and the closing slash goes, which leaves /a/lastshot and
    // /b/lastshot. A list with a usable entry replaces /usr/local/share and /usr/share instead of
    // adding to them.
    const std::vector<Case> cases = {
        {"defaults",
         {"/opt/game/bin/", "/home/p", "", "", ""},
         {"/opt/game/share/lastshot", "/home/p/.local/share/lastshot", "/usr/local/share/lastshot",
          "/usr/share/lastshot"}},
        {"XDG variables set, a relative entry ignored, the source tree last",
         {"/opt/game/bin", "/home/p", "/xdg/home", "/a::relative:/b/", "/src/data"},
         {"/opt/game/share/lastshot", "/xdg/home/lastshot", "/a/lastshot", "/b/lastshot",
          "/src/data"}},
        {"a relative XDG_DATA_HOME falls back to the home folder",
         {"", "/home/p", "rel", "/usr/share", ""},
         {"/home/p/.local/share/lastshot", "/usr/share/lastshot"}},
        // /usr/games/../share/lastshot is /usr/share/lastshot: listed once, first.
        {"a list of only relative entries means the defaults",
         {"/usr/games", "", "", "x:y", ""},
         {"/usr/share/lastshot", "/usr/local/share/lastshot"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole lists are compared, so a folder out of order, listed twice or added at the end
        // fails the case.
        EXPECT_EQ(DataPaths(c.sources).dataDirs(), c.dataDirs);
    }
}

TEST(DataPaths, FontsComeFromTheGameFirstThenTheSystemAndDebianLast) {
    DataPaths paths({"/opt/game/bin", "/home/p", "", "/custom/share", ""});
    const auto& f = paths.fontDirs();
    const auto own = indexOf(f, "/opt/game/share/lastshot/fonts");
    const auto custom = indexOf(f, "/custom/share/fonts/truetype/dejavu");
    const auto debian = indexOf(f, DataPaths::kDebianFontDir);
    // An absent folder has position -1, which would pass as "earlier" in the comparison below, so
    // presence is settled first.
    ASSERT_GE(own, 0);
    ASSERT_GE(custom, 0);
    EXPECT_EQ(own, 0);
    EXPECT_LT(own, custom);
    EXPECT_EQ(debian, std::ptrdiff_t(f.size()) - 1) << "Debian's folder is the last resort";
    EXPECT_EQ(std::count(f.begin(), f.end(), DataPaths::kDebianFontDir), 1);
}

// A small install tree under one temporary root. The program's folder is root/bin, so the game's
// own data is expected in root/share/lastshot. Only bin is made here; the other folders exist once
// a test puts a file in them.
class DataPathsOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folders.
        // Clearing the folder first matters when an earlier run ended before its TearDown.
        root = fs::path(::testing::TempDir()) / ("lastshot-datapaths-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    void TearDown() override { fs::remove_all(root); }
    void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk when touch returns.
        std::ofstream(p) << "x";
    }
    // Only folders under root, the last resort included: nothing on the machine can answer.
    DataPaths paths() const {
        DataPaths::Sources s;
        s.executableDir = (root / "bin").string();
        // XDG_DATA_HOME stays unset, so the user's data folder is derived from this one:
        // root/home/.local/share/lastshot.
        s.home = (root / "home").string();
        s.xdgDataDirs = (root / "sys").string();
        s.lastResortFontDir = (root / "debian").string();
        return DataPaths(s);
    }
    fs::path root;
};

TEST_F(DataPathsOnDisk, TheInstalledCopyWinsOverTheSystemsFonts) {
    const auto installed = root / "share" / "lastshot" / "fonts";
    const auto system = root / "sys" / "fonts" / "truetype" / "dejavu";
    // Both folders get both faces, since a folder holding one face alone does not count. Either
    // could then answer, and only the search order decides.
    for (const auto& d : {installed, system}) {
        touch(d / DataPaths::kRegularFont);
        touch(d / DataPaths::kBoldFont);
    }
    std::string error;
    EXPECT_EQ(paths().findFontDir(error), installed.string());
    // With the first choice gone, the same search has to move on to the next folder that holds the
    // fonts.
    fs::remove_all(installed);
    EXPECT_EQ(paths().findFontDir(error), system.string());

    // The file exists only in the home folder's data, so finding it shows that the search goes on
    // past root/share/lastshot, which comes earlier and lacks it.
    touch(root / "home" / ".local" / "share" / "lastshot" / "levels" / "one.txt");
    EXPECT_EQ(paths().findData("levels/one.txt"),
              (root / "home" / ".local" / "share" / "lastshot" / "levels" / "one.txt").string());
    EXPECT_FALSE(paths().findData("levels/two.txt"));
    EXPECT_FALSE(paths().findData("levels")) << "a folder is not a data file";
}

TEST_F(DataPathsOnDisk, MissingFontsGiveOneLineNamingTheFileAndEveryFolder) {
    struct Case {
        const char* what;
        std::vector<fs::path> files;
        std::vector<std::string> says, saysNot;
    };
    const auto own = root / "share" / "lastshot" / "fonts";
    // In the last case neither file is missing, yet the search must fail: the regular face is in
    // the game's folder and the bold one in the system's, and both have to come from one folder.
    const std::vector<Case> cases = {
        {"no font anywhere", {}, {"DejaVuSans.ttf and DejaVuSans-Bold.ttf were not found"}, {}},
        {"the bold face missing",
         {own / DataPaths::kRegularFont},
         {"font file DejaVuSans-Bold.ttf was not found"},
         {"DejaVuSans.ttf "}},
        {"each face alone in another folder",
         {own / DataPaths::kRegularFont,
          root / "sys" / "fonts" / "truetype" / "dejavu" / DataPaths::kBoldFont},
         {"not found in one folder"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The root lives through the whole loop. Cases put files only under share and sys, so
        // emptying these two keeps one case's fonts from answering for the next.
        fs::remove_all(root / "share");
        fs::remove_all(root / "sys");
        for (const auto& f : c.files)
            touch(f);
        // One object serves the whole case, so the folders checked below are those of the very
        // search that wrote the message.
        const DataPaths search = paths();
        std::string error;
        EXPECT_FALSE(search.findFontDir(error));
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        for (const auto& s : c.says)
            EXPECT_NE(error.find(s), std::string::npos) << error;
        for (const auto& s : c.saysNot)
            EXPECT_EQ(error.find(s), std::string::npos) << error;
        for (const auto& d : search.fontDirs())
            EXPECT_NE(error.find(d), std::string::npos) << d << " not named in: " << error;
        EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    }
}

} // namespace

namespace {

// The package's assets are paths relative to the package, opened through SDL's file streams
// (on Android from the APK; here, relative to the working folder, which stands in for it).
TEST_F(DataPathsOnDisk, PackageAssetsAreFoundThroughSdlStreamsUnderFonts) {
    // The working folder belongs to the whole process, so it is saved here and put back at the
    // end. The checks in between are all EXPECT, which carry on after a failure and so still reach
    // the line that restores it.
    const fs::path before = fs::current_path();
    fs::current_path(root);
    DataPaths::Sources s;
    s.packageAssets = true;
    s.home = (root / "home").string(); // ignored: nothing outside the package counts
    const DataPaths assets(s);
    EXPECT_EQ(assets.fontDirs(), std::vector<std::string>{"fonts"});

    std::string error;
    EXPECT_FALSE(assets.findFontDir(error));
    EXPECT_NE(error.find("DejaVuSans.ttf and DejaVuSans-Bold.ttf were not found"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("package's assets under fonts"), std::string::npos) << error;
    // Installing a system package cannot add a file to the game's own package, so that advice must
    // not appear in this mode.
    EXPECT_EQ(error.find("fonts-dejavu-core"), std::string::npos) << error;

    // The files are added after the same object has already failed to find them, so a search must
    // look again on each call and not remember its failure.
    touch(root / "fonts" / DataPaths::kRegularFont);
    touch(root / "fonts" / DataPaths::kBoldFont);
    touch(root / "levels" / "one.txt");
    EXPECT_EQ(assets.findFontDir(error), "fonts");
    EXPECT_EQ(assets.findData("levels/one.txt"), "levels/one.txt");
    EXPECT_FALSE(assets.findData("levels/two.txt"));
    // This has to come before TearDown, which removes root, the working folder until here.
    fs::current_path(before);
}

} // namespace

namespace {

TEST(StorePath, TheStoreGoesIntoThePlatformsOwnFolder) {
    struct Case {
        const char* pref;
        std::string path;
    };
    // The first two folders differ in the closing slash, and exactly one slash must stand before
    // progress.db either way. With an empty or null folder there is no path at all, not a bare
    // "progress.db".
    for (const Case& c : {Case{"/data/user/0/org.lastshot.game/files/",
                               "/data/user/0/org.lastshot.game/files/progress.db"},
                          Case{"/data/data/org.lastshot.game/files",
                               "/data/data/org.lastshot.game/files/progress.db"},
                          Case{"", ""}, Case{nullptr, ""}}) {
        SCOPED_TRACE(c.pref ? c.pref : "(none)");
        EXPECT_EQ(dev::storePathIn(c.pref), c.path);
    }
    // The desktop keeps the XDG place the engine names.
    EXPECT_EQ(dev::defaultStorePath(), eng::SettingsStore::defaultPath());
    // The equality above would also hold for two empty paths; this check rules that out.
    EXPECT_NE(dev::defaultStorePath().find("lastshot/progress.db"), std::string::npos);
}

} // namespace
