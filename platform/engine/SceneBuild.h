// What a scene builder receives. A builder makes its objects directly or in slices; a
// background load runs one slice per frame so the loading screen's progress really moves.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class World;

class SceneBuild {
public:
    SceneBuild(World& world, std::string name) : world_(world), name_(std::move(name)) {}
    World& world() const { return world_; }
    const std::string& sceneName() const { return name_; }
    // Queues a piece of the build; slices run in the order they were queued.
    void slice(std::function<void()> fn) { slices_.push_back(std::move(fn)); }

private:
    friend class SceneDirector;
    World& world_;
    std::string name_;
    std::vector<std::function<void()>> slices_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

} // namespace eng
