// The scene director: see SceneDirector.h. It works on the world's scenes and its frame
// bookkeeping (teardown, wake batches) as the world's friend.
#include "SceneDirector.h"

#include "Object.h"
#include "World.h"

namespace eng {

SceneDirector::SceneDirector(World& world) : world_(world) {}
SceneDirector::~SceneDirector() = default;

// ---------------------------------------------------------------- scenes

void SceneDirector::registerScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneDirector::hasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

std::vector<std::string> SceneDirector::sceneNames() const {
    std::vector<std::string> out;
    for (auto& [n, b] : builders_)
        out.push_back(n);
    return out;
}

void SceneDirector::loadScene(std::string_view name) {
    request_ = std::make_unique<Request>(Request{std::string(name), false, nullptr});
}

std::shared_ptr<AsyncLoad> SceneDirector::loadSceneAsync(std::string_view name) {
    auto h = std::make_shared<AsyncLoad>();
    h->sceneName = std::string(name);
    request_ = std::make_unique<Request>(Request{std::string(name), true, h});
    return h;
}

bool SceneDirector::loadSceneNow(std::string_view name) {
    if (!hasScene(name)) {
        world_.log_.error("Scene '" + std::string(name) + "' is not a known scene");
        return false;
    }
    if (world_.inFrame_) { // never free the scene under a running step
        loadScene(name);
        return true;
    }
    request_.reset();
    discardPending();
    openScene(std::string(name), nullptr);
    return true;
}

void SceneDirector::endOfFrame() {
    continueBackgroundLoad();
    holdOpening_ = false; // asked for this frame only
    applyRequest();
}

void SceneDirector::applyRequest() {
    if (!request_) return;
    auto req = std::move(request_);
    request_.reset();
    if (!hasScene(req->name)) {
        world_.log_.error("Scene '" + req->name + "' is not a known scene; staying in '" +
                          world_.current_.name + "'");
        if (req->handle) {
            req->handle->failed = true;
            req->handle->isDone = true;
        }
        return;
    }
    discardPending();
    if (!req->async) {
        openScene(req->name, nullptr);
        return;
    }
    // A background load: the builder queues its slices now, one slice runs per frame.
    pending_ = std::make_unique<Pending>();
    heldFrames_ = 0;
    pending_->scene.name = req->name;
    pending_->handle = req->handle;
    pending_->build = std::make_unique<SceneBuild>(world_, req->name);
    building_ = &pending_->scene;
    try {
        builders_.find(req->name)->second(*pending_->build);
    } catch (const std::exception& e) {
        world_.log_.error("Scene '" + req->name + "' builder failed: " + e.what());
    }
    building_ = nullptr;
    pending_->handle->progress = 1.f / float(pending_->build->slices_.size() + 2);
}

void SceneDirector::continueBackgroundLoad() {
    if (!pending_) return;
    auto& slices = pending_->build->slices_;
    if (pending_->nextSlice < slices.size()) {
        building_ = &pending_->scene;
        try {
            slices[pending_->nextSlice]();
        } catch (const std::exception& e) {
            world_.log_.error("Scene '" + pending_->scene.name + "' slice failed: " + e.what());
        }
        building_ = nullptr;
        ++pending_->nextSlice;
        pending_->handle->progress = float(pending_->nextSlice + 1) / float(slices.size() + 2);
        return;
    }
    // Every slice is done: the new scene replaces the open one at the end of this frame,
    // unless a request made this frame overrides it (last request wins) or the frames ask
    // for a little longer.
    if (request_) return;
    if (holdOpening_ && heldFrames_ < kMaxHeldFrames) {
        ++heldFrames_;
        return;
    }
    heldFrames_ = 0;
    auto p = std::move(pending_);
    pending_.reset();
    std::string name = p->scene.name;
    openScene(name, &p->scene);
    p->handle->progress = 1.f;
    p->handle->isDone = true;
}

void SceneDirector::discardPending() {
    if (!pending_) return;
    auto p = std::move(pending_);
    pending_.reset();
    std::vector<Object*> roots;
    for (auto& r : p->scene.roots)
        roots.push_back(r.get());
    for (Object* r : roots)
        world_.teardown(*r);
    world_.compactBehaviours();
    // Behaviours of the discarded scene must not wake later.
    std::erase_if(world_.wakeQueue_, [](Behaviour* b) { return b->dead_; });
    p->handle->failed = true;
    p->handle->isDone = true;
    p->scene.roots.clear();
}

void SceneDirector::openScene(const std::string& name, SceneData* prebuilt) {
    World& w = world_;
    SceneData& current = w.current_;
    // Close the open scene: everything but the survivors.
    std::vector<Object*> old;
    for (auto& r : current.roots)
        old.push_back(r.get());
    for (Object* r : old)
        w.teardown(*r);
    w.flushDestroyed();
    w.compactBehaviours();
    current.roots.clear();
    current.name = name;

    if (prebuilt) {
        for (auto& r : prebuilt->roots) {
            std::vector<Object*> stack{r.get()};
            while (!stack.empty()) {
                Object* x = stack.back();
                stack.pop_back();
                x->scene_ = &current;
                for (auto& ch : x->children_)
                    stack.push_back(ch.get());
            }
            current.roots.push_back(std::move(r));
        }
        prebuilt->roots.clear();
    } else {
        SceneBuild build(w, name);
        w.beginWakeBatch();
        building_ = &current;
        try {
            builders_.find(name)->second(build);
            for (auto& s : build.slices_)
                s();
        } catch (const std::exception& e) {
            w.log_.error("Scene '" + name + "' builder failed: " + e.what());
        }
        building_ = nullptr;
        // The batch ends below, after the scene is complete.
        --w.wakeBatch_;
    }
    // Every wake step of the new scene runs before any of its start steps.
    w.wakeHeld();
    ++w.scenesOpened_;
    if (w.onSceneOpened) w.onSceneOpened(name);
}

// ---------------------------------------------------------------- templates

void SceneDirector::registerTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

Object* SceneDirector::instantiate(std::string_view name, Vec3 position, Quat rotation,
                                   Object* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        world_.log_.error("Template '" + std::string(name) + "' is not known");
        return nullptr;
    }
    world_.beginWakeBatch();
    Object* root = nullptr;
    try {
        root = &it->second(world_);
        if (parent) root->setParent(parent, false);
        root->setPosition(position);
        root->setRotation(rotation);
    } catch (const std::exception& e) {
        world_.log_.error("Template '" + std::string(name) + "' failed: " + e.what());
    }
    world_.endWakeBatch();
    return root;
}

} // namespace eng
