#include "Loading.h"

#include "flow/SceneFlow.h"

#include <cstdio>

void Loading::start() {
    std::string target = LevelToLoad;
    if (!world().hasScene(target)) {
        // A dead end here would leave the player on a screen without a button.
        world().log().info("Loading: no scene named '" + target + "'; loading " +
                           std::string(flow::scene::menu));
        target = std::string(flow::scene::menu);
    }
    begin(target);
}

void Loading::begin(const std::string& name) {
    loader = world().loadSceneAsync(name);
}

void Loading::update() {
    if (!loader) return;
    const float p = loader->progress;
    char number[32];
    std::snprintf(number, sizeof number, "%g", double(p) * 100.0);
    world().log().info(number);
    if (auto* bar = LoadingBar.get()) bar->setFillAmount(p);

    // Another load requested while ours ran replaces it (the last request wins); say so once.
    // If nothing else is on its way, start ours again so the screen does not stall.
    if (loader->failed && !reportedStop_) {
        reportedStop_ = true;
        world().log().info("Loading: the load of '" + loader->sceneName +
                           "' was replaced by another request");
        if (!world().loadingInBackground() && world().hasScene(loader->sceneName))
            begin(loader->sceneName);
    }
}
