// The store loader fed arbitrary file bytes as its database. Whatever the bytes, opening must
// not crash, and the store it gives must keep what it acknowledges: values written after the
// open (and the values it recovered) are all there when the file is opened again.
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path& workDir() {
    static const fs::path dir = [] {
        fs::path d =
            fs::temp_directory_path() / ("lastshot-fuzz-store-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

[[noreturn]] void lost(const std::string& what) {
    std::fprintf(stderr, "acknowledged write lost: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = workDir();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        fs::remove_all(e.path(), ec);
    const std::string path = (dir / "progress.db").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), long(size));

    std::map<std::string, std::string> texts;
    std::map<std::string, std::int64_t> ints;
    {
        eng::Log log;
        auto store = eng::SettingsStore::open(path, log);
        if (!store) std::abort(); // only a refusal asked for may give no store
        // Exercise the reads on whatever came out of the file.
        for (const char* key : {"TotalMoney", "LevelsUnlocked", "PWepStatus1", "StoryShown"}) {
            (void)store->getInt(key);
            (void)store->getString(key);
        }
        if (!store->isPersistent()) return 0; // nothing is acknowledged as saved
        store->setInt("TotalMoney", 4150);
        store->writeTogether([&] {
            store->setString("PWepStatus2", "Unlocked");
            store->setInt("SelWeapon1", 2);
        });
        if (store->hasUnsaved()) return 0;
        ints = {{"TotalMoney", 4150}, {"SelWeapon1", 2}};
        texts = {{"PWepStatus2", "Unlocked"}};
    }
    eng::Log log;
    auto again = eng::SettingsStore::open(path, log);
    for (const auto& [k, v] : ints)
        if (again->getInt64(k) != v) lost(k);
    for (const auto& [k, v] : texts)
        if (again->getString(k) != v) lost(k);
    if (!log.lines().empty()) lost("a store the game wrote reopens as damaged: " + log.lines()[0]);
    return 0;
}
