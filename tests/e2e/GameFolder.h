// A work folder with the game's store and log in it: runs the real binary headless on them and
// reads back the log's lines and the store the run left.
#pragma once

#include "GameRun.h"
#include "RunFolder.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <memory>
#include <string>
#include <vector>

namespace e2e {

class GameFolder : public RunFolder {
protected:
    GameRun run(std::vector<std::string> args) {
        std::vector<std::string> all{"--headless", "--store", dir + "/store.db", "--log",
                                     dir + "/game.log"};
        all.insert(all.end(), args.begin(), args.end());
        return runGame(all, dir);
    }
    std::vector<std::string> log() const { return lines(readFile(dir + "/game.log")); }
    // The scenes the run opened, in order.
    std::vector<std::string> scenesOpened() const {
        std::vector<std::string> out;
        const std::string prefix = "Scene opened: ";
        for (const auto& l : log())
            if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
        return out;
    }
    std::unique_ptr<eng::SettingsStore> store() {
        static eng::Log quiet;
        return eng::SettingsStore::open(dir + "/store.db", quiet);
    }
};

} // namespace e2e
