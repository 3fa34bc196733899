// The search order of the game's data and fonts; see DataPaths.h.
#include "DataPaths.h"

#include <SDL.h>

#include <fmt/format.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace dev {

namespace {

// Appended to each XDG data directory only; the install and source folders are used as complete
// paths.
constexpr const char* kGameDir = "lastshot";

// Where distributions put the DejaVu faces, under a data directory: Debian and its
// derivatives, Fedora, Arch, openSUSE.
constexpr const char* kSystemFontDirs[] = {"fonts/truetype/dejavu", "fonts/dejavu-sans-fonts",
                                           "fonts/TTF", "fonts/dejavu"};

// The XDG base directories: a relative value is invalid and ignored, and an unset or empty
// list means the XDG defaults.
std::vector<fs::path> xdgDataDirs(const DataPaths::Sources& s) {
    std::vector<fs::path> out;
    // A relative XDG_DATA_HOME falls through to .local/share under the home folder, as an unset
    // one does. With no home folder either, no per-user entry is added.
    if (!s.xdgDataHome.empty() && s.xdgDataHome.front() == '/')
        out.emplace_back(s.xdgDataHome);
    else if (!s.home.empty())
        out.push_back(fs::path(s.home) / ".local" / "share");
    std::string_view list = s.xdgDataDirs;
    bool any = false;
    // Entries that are empty or relative are skipped one by one: "/a::rel:/b" yields /a and then
    // /b.
    while (!list.empty()) {
        const auto colon = list.find(':');
        const std::string_view item = list.substr(0, colon);
        if (!item.empty() && item.front() == '/') {
            out.emplace_back(std::string(item));
            any = true;
        }
        // The last entry has no colon after it. Without this break npos + 1 would wrap to 0,
        // nothing would be removed, and the loop would never end.
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    // The defaults depend on whether an entry was usable, not on whether the variable was set, so
    // a list of relative paths alone also ends up here.
    if (!any) {
        out.emplace_back("/usr/local/share");
        out.emplace_back("/usr/share");
    }
    return out;
}

// Compares paths by text after lexical normalisation, without touching the disk, so symbolic links
// are not resolved. A repeated path keeps its first, higher-priority place.
void addOnce(std::vector<std::string>& list, const fs::path& p) {
    std::string s = p.lexically_normal().string();
    // Normalising keeps a trailing slash, which would make "/usr/share/" and "/usr/share" two
    // entries. The size test leaves the root "/" intact.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(std::move(s));
}

// The error_code overload turns a missing or unreadable path into false instead of an exception,
// so a search simply moves on.
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& s : list)
        out += (out.empty() ? "" : ", ") + s;
    return out;
}

} // namespace

// The order of the calls below is the search order. No folder is checked here; that happens at
// each lookup.
DataPaths::DataPaths(const Sources& s) : packageAssets_(s.packageAssets) {
    if (packageAssets_) {
        // Joining a name to an empty path gives the bare name, which is the form relative to the
        // package's assets.
        dataDirs_.push_back("");
        fontDirs_.push_back("fonts");
        return;
    }
    const auto xdg = xdgDataDirs(s);
    // With the program in /usr/bin, "../share/lastshot" normalises to /usr/share/lastshot; the
    // same folder coming from the XDG list below is then dropped. An absolute installedDataDir
    // replaces the program's folder altogether.
    if (!s.executableDir.empty())
        addOnce(dataDirs_, fs::path(s.executableDir) / s.installedDataDir);
    for (const auto& d : xdg)
        addOnce(dataDirs_, d / kGameDir);
    if (!s.sourceDataDir.empty()) addOnce(dataDirs_, s.sourceDataDir);

    // Reads dataDirs_, so it must come after the last data folder has been added.
    for (const auto& d : dataDirs_)
        addOnce(fontDirs_, fs::path(d) / "fonts");
    for (const auto& d : xdg)
        for (const char* sub : kSystemFontDirs)
            addOnce(fontDirs_, d / sub);
    if (!s.lastResortFontDir.empty()) addOnce(fontDirs_, s.lastResortFontDir);
}

DataPaths DataPaths::fromProcess() {
    Sources s;
#ifdef __ANDROID__
    s.packageAssets = true;
    return DataPaths(s);
#endif
    // SDL reads /proc/self/exe; it needs no SDL_Init.
    if (char* base = SDL_GetBasePath()) {
        // SDL hands over ownership of this string, so it is copied and then freed with SDL_free.
        // On null the folder stays empty and the constructor skips the install entry.
        s.executableDir = base;
        SDL_free(base);
    }
    // An empty HOME counts as unset, and the account's entry in the password database is used
    // instead.
    if (const char* v = std::getenv("HOME"); v && v[0]) {
        s.home = v;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        s.home = pw->pw_dir;
    }
    if (const char* v = std::getenv("XDG_DATA_HOME")) s.xdgDataHome = v;
    if (const char* v = std::getenv("XDG_DATA_DIRS")) s.xdgDataDirs = v;
#ifdef LASTSHOT_INSTALLED_DATA_DIR
    s.installedDataDir = LASTSHOT_INSTALLED_DATA_DIR;
#endif
#ifdef LASTSHOT_SOURCE_DATA_DIR
    s.sourceDataDir = LASTSHOT_SOURCE_DATA_DIR;
#endif
    return DataPaths(s);
}

bool DataPaths::exists(const std::string& path) const {
    if (!packageAssets_) return isFile(path);
    // An asset has no file-system entry; SDL opens it from the package.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    // Opening is only the test, so the stream is closed at once.
    if (rw) SDL_RWclose(rw);
    return rw != nullptr;
}

std::optional<std::string> DataPaths::findData(std::string_view relative) const {
    for (const auto& d : dataDirs_) {
        const fs::path p = fs::path(d) / relative;
        if (exists(p.string())) return p.string();
    }
    return std::nullopt;
}

std::optional<std::string> DataPaths::findFontDir(std::string& error) const {
    bool sawRegular = false, sawBold = false;
    for (const auto& d : fontDirs_) {
        const bool regular = exists((fs::path(d) / kRegularFont).string());
        const bool bold = exists((fs::path(d) / kBoldFont).string());
        if (regular && bold) return d;
        // A folder with just one face is not accepted, but it is remembered for the message:
        // regular in one folder and bold in another leaves both flags true and gives the "in one
        // folder" wording.
        sawRegular = sawRegular || regular;
        sawBold = sawBold || bold;
    }
    std::string what;
    if (!sawRegular && !sawBold)
        what = fmt::format("the font files {} and {} were not found", kRegularFont, kBoldFont);
    else if (sawRegular != sawBold)
        what = fmt::format("the font file {} was not found", sawRegular ? kBoldFont : kRegularFont);
    else
        what = fmt::format("the font files {} and {} were not found in one folder", kRegularFont,
                           kBoldFont);
    if (packageAssets_)
        error = fmt::format("{}; looked in the package's assets under {} (the package was built "
                            "without its fonts)",
                            what, joined(fontDirs_));
    else
        error = fmt::format("{}; looked in {} (install the fonts-dejavu-core package, or "
                            "reinstall the game with its fonts)",
                            what, joined(fontDirs_));
    return std::nullopt;
}

} // namespace dev
