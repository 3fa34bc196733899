// The scene director of a world: the named scenes and object templates it can build, and the
// requests to change scene. A request is applied at the end of the frame and the last request
// of a frame wins; a background load builds its scene one slice per frame beside the open one
// and replaces it once every slice has run, unless a newer request overrides it. Opening a
// scene closes the open one (everything but the survivors), builds the new one with its wake
// steps held, then runs every wake step before any start step.
#pragma once

#include "Math.h"
#include "SceneBuild.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;
class World;

struct SceneData {
    std::string name;
    std::vector<std::unique_ptr<Object>> roots;
};

// Progress of a background scene load.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0.f; // fraction of the build done, 1 once the scene is open
    bool isDone = false;
    bool failed = false;
};

class SceneDirector {
public:
    using TemplateBuilder = std::function<Object&(World&)>;

    explicit SceneDirector(World& world);
    ~SceneDirector();
    SceneDirector(const SceneDirector&) = delete;
    SceneDirector& operator=(const SceneDirector&) = delete;

    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;
    void loadScene(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    bool loadSceneNow(std::string_view name);
    bool loadingInBackground() const { return static_cast<bool>(pending_); }
    // Asks a background load whose slices are all done to open its scene a frame later; what
    // draws the frames calls it while it still prepares for that scene during the load. It
    // holds for the end of the frame that comes next, and a load is held at most
    // kMaxHeldFrames frames, whatever is asked.
    void holdOpening() { holdOpening_ = true; }
    static constexpr int kMaxHeldFrames = 12;

    void registerTemplate(std::string name, TemplateBuilder builder);
    Object* instantiate(std::string_view name, Vec3 position, Quat rotation, Object* parent);

    // --- for the world ---
    // End of frame: one more slice of a background load, then the request of this frame.
    void endOfFrame();
    // Where new roots go while a build slice runs, or nullptr outside a build.
    SceneData* building() const { return building_; }
    // True for the scene a background load is building (its wake steps wait for it to open).
    bool isPending(const SceneData* scene) const { return pending_ && scene == &pending_->scene; }
    // The scene a background load is building, or nullptr when none is.
    const SceneData* pendingScene() const { return pending_ ? &pending_->scene : nullptr; }
    // Drops a background load without its destruction notices (the world is ending).
    void forgetPending() { pending_.reset(); }

private:
    void applyRequest();
    void continueBackgroundLoad();
    void discardPending();
    void openScene(const std::string& name, SceneData* prebuilt);

    World& world_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;

    // Scene requested this frame (applied at the end of it), and the background load.
    struct Request {
        std::string name;
        bool async = false;
        std::shared_ptr<AsyncLoad> handle;
    };
    std::unique_ptr<Request> request_;
    struct Pending {
        std::unique_ptr<SceneBuild> build;
        SceneData scene;
        std::size_t nextSlice = 0;
        std::shared_ptr<AsyncLoad> handle;
    };
    std::unique_ptr<Pending> pending_;
    SceneData* building_ = nullptr;
    bool holdOpening_ = false;
    int heldFrames_ = 0;
};

} // namespace eng
