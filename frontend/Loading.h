// The loading screen: loads the scene named by `LevelToLoad` in the background and fills the
// bar with the load's progress until the platform switches to the new scene.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/World.h"
#include "flow/SceneFlow.h"

#include <memory>
#include <string>

class Loading : public eng::Behaviour {
public:
    // The next scene to load; one value per process, so it crosses every scene change.
    static inline std::string LevelToLoad{flow::scene::menu};

    std::shared_ptr<eng::AsyncLoad> loader;
    eng::Handle<eng::Image> LoadingBar;

    void start() override;
    void update() override;

private:
    void begin(const std::string& name);
    bool reportedStop_ = false;
};
