// Where the game finds the files it opens at run time (today the fonts). The places are
// searched in order:
//   1. next to the program, in the install layout: <bin>/../share/lastshot (or wherever the
//      build's install directories put the data relative to the program)
//   2. the XDG data directories: $XDG_DATA_HOME/lastshot, then each of $XDG_DATA_DIRS
//   3. the source tree's data/ folder, in a developer build that was configured with one
// Fonts are looked for in each of those under fonts/, then in the system's font folders under
// the same XDG data directories (Debian's fonts-dejavu-core, and the layouts of other
// distributions), and last in Debian's /usr/share/fonts/truetype/dejavu whatever the
// environment says. On Android the one data folder is the package's assets (paths relative to
// them, which SDL's file streams open from the APK), with the fonts under fonts/.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dev {

class DataPaths {
public:
    static constexpr const char* kRegularFont = "DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";
    static constexpr const char* kDebianFontDir = "/usr/share/fonts/truetype/dejavu";

    // What the search is built from; fromProcess() fills it from the running program.
    struct Sources {
        std::string executableDir; // the folder holding the program; empty when unknown
        std::string home;          // $HOME, or the account's home folder
        std::string xdgDataHome;   // $XDG_DATA_HOME as set (empty: unset)
        std::string xdgDataDirs;   // $XDG_DATA_DIRS as set (empty: unset)
        std::string sourceDataDir; // the source tree's data folder; empty outside a dev build
        std::string lastResortFontDir = kDebianFontDir;
        std::string installedDataDir = "../share/lastshot"; // from the program's folder
        bool packageAssets = false; // Android: data and fonts come from the package alone
    };

    explicit DataPaths(const Sources& sources);
    static DataPaths fromProcess();

    // Folders of the game's own data, in search order, whether or not they exist.
    const std::vector<std::string>& dataDirs() const { return dataDirs_; }
    // Folders a font file is looked for in, in search order.
    const std::vector<std::string>& fontDirs() const { return fontDirs_; }

    // The first existing regular file `relative` under a data folder.
    std::optional<std::string> findData(std::string_view relative) const;
    // The first folder holding both faces the game draws with; otherwise empty, and `error`
    // is one line naming the missing file(s) and every folder looked in.
    std::optional<std::string> findFontDir(std::string& error) const;

private:
    bool exists(const std::string& path) const;

    std::vector<std::string> dataDirs_;
    std::vector<std::string> fontDirs_;
    bool packageAssets_ = false;
};

} // namespace dev
