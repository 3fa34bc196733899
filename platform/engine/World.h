// The world runs one game: the open scene and the objects that survive scene changes, the
// frame order, time, the scheduler of delayed calls and routines, tweens, the scene director,
// templates, the log, the seeded random generator, and the models the device layer draws and
// drives (input, audio, interface, requests such as opening a URL).
//
// One frame, in this order:
//   1. the device has written this frame's input state (before advance() is called);
//   2. physics steps at the fixed rate in scaled time: behaviours' physics steps, the
//      physics world step, then trigger notices;
//   3. start steps of behaviours that have not started;
//   4. per-frame steps;
//   5. due delayed calls and routines in scaled time, then tweens;
//   6. end of frame: destroy what was marked, apply the requested scene load (last wins).
// Rendering follows, outside the world.
#pragma once

#include "Behaviour.h"
#include "Log.h"
#include "Object.h"
#include "Random.h"
#include "RenderSettings.h"
#include "SceneBuild.h"
#include "SceneDirector.h"
#include "Services.h"
#include "Time.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Tweens;
class Camera;
class Input;
class Audio;
class Ui;
class SettingsStore;

// The physics world, if any, plugs into the fixed step through this.
class FixedStepHook {
public:
    virtual ~FixedStepHook() = default;
    virtual void fixedStep(float dt) = 0; // world step and trigger notices
};

// Things the device carries out for the game.
struct DeviceRequests {
    std::vector<std::string> urlsToOpen;
    bool keepScreenAwake = false;
    bool quitRequested = false;
};

struct WorldOptions {
    unsigned seed = 1;
    int screenWidth = 1280;
    int screenHeight = 720;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Runs one frame of the given real duration (seconds).
    void advance(float realDt);
    // Runs frames of fixed length until `seconds` of real time have passed.
    void advanceFor(float seconds, float frameDt = 1.f / 60.f);

    // --- objects ---
    // New object as a root of the scene being built (or the open scene), or under parent.
    Object& create(std::string name, Object* parent = nullptr);
    // Deferred to the end of the frame.
    void destroy(Object& o);
    void destroy(Component& c);
    // Moves a root object into the set that survives scene changes.
    void keepAcrossScenes(Object& o);
    // Active object by name or by path of names ("PausePanel/Resume"); nullptr if none.
    Object* find(std::string_view nameOrPath) const;
    // Active objects with the tag, in scene order. Answered from an index the objects keep
    // current as they are tagged and freed, so asking every frame costs no walk of the scene.
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    // Every camera of the open scene and the survivors, active or not, in the order they were
    // added (a scene being built in the background is not included).
    std::vector<Camera*> cameras() const;
    // True when a comes before b in a walk of roots() that visits parents before children.
    bool inSceneOrder(const Object& a, const Object& b) const;
    // Every live root: the open scene's first, then the survivors.
    std::vector<Object*> roots() const;
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Object* r : roots())
            r->collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        for (Object* r : roots())
            if (auto p = r->getInChildren<T>(includeInactive)) return p;
        return nullptr;
    }

    // --- scenes (carried out by the scene director, see SceneDirector.h) ---
    void registerScene(std::string name, SceneBuilder builder) {
        director_.registerScene(std::move(name), std::move(builder));
    }
    bool hasScene(std::string_view name) const { return director_.hasScene(name); }
    std::vector<std::string> sceneNames() const { return director_.sceneNames(); }
    const std::string& sceneName() const { return current_.name; }
    // Requests; applied at the end of the frame, the last request of a frame wins.
    void loadScene(std::string_view name) { director_.loadScene(name); }
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name) {
        return director_.loadSceneAsync(name);
    }
    void reloadScene() { director_.loadScene(current_.name); }
    // Loads at once, outside a frame (start-up and tests).
    bool loadSceneNow(std::string_view name) { return director_.loadSceneNow(name); }
    bool loadingInBackground() const { return director_.loadingInBackground(); }
    // A renderer still preparing for the scene being loaded asks for its opening to wait a
    // frame (bounded: see SceneDirector::holdOpening).
    void holdSceneOpening() { director_.holdOpening(); }
    // The roots built so far of the scene a background load is building (empty when none is),
    // for a renderer that makes ahead what that scene will draw.
    std::vector<Object*> pendingRoots() const {
        std::vector<Object*> out;
        if (const SceneData* s = director_.pendingScene())
            for (const auto& r : s->roots)
                out.push_back(r.get());
        return out;
    }
    // Called whenever a scene has opened (after its wake steps).
    std::function<void(const std::string&)> onSceneOpened;

    // --- templates ---
    using TemplateBuilder = SceneDirector::TemplateBuilder;
    void registerTemplate(std::string name, TemplateBuilder builder) {
        director_.registerTemplate(std::move(name), std::move(builder));
    }
    // A fresh copy of the template with its wake steps run; nullptr (and a log line) if the
    // name is unknown.
    Object* instantiate(std::string_view name, Vec3 position = Vec3(0),
                        Quat rotation = Quat(1, 0, 0, 0), Object* parent = nullptr) {
        return director_.instantiate(name, position, rotation, parent);
    }
    // Builds a tree with wake steps held until the outermost batch ends, as scene loads do.
    void beginWakeBatch();
    void endWakeBatch();

    // --- time ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    float timeScale() const { return time_.timeScale; }
    void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }

    // --- subsystems ---
    Log& log() { return log_; }
    Tweens& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    Audio& audio() { return *audio_; }
    Ui& ui() { return *ui_; }
    SettingsStore& store() { return *store_; }
    void setStore(std::unique_ptr<SettingsStore> store);
    DeviceRequests& requests() { return requests_; }
    RenderSettings& renderSettings() { return renderSettings_; }
    void openURL(std::string url);
    void setFixedStepHook(FixedStepHook* hook) { physics_ = hook; }
    FixedStepHook* fixedStepHook() const { return physics_; }
    // The world keeps the hook and destroys it after every object is gone, so components
    // that use it can still reach it while they are torn down.
    void adoptFixedStepHook(std::unique_ptr<FixedStepHook> hook) {
        ownedFixedStepHook_ = std::move(hook);
        physics_ = ownedFixedStepHook_.get();
    }

    // What the parts of this world share, by type (see Services.h).
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    // The registered T, or nullptr and one log line.
    template <class T>
    T* service() {
        return services_.get<T>();
    }

    // The world's seeded generator; the same seed gives the same numbers on every platform.
    Random& rng() { return rng_; }
    float randomRange(float lo, float hi);    // [lo, hi]
    int randomRange(int lo, int hiExclusive); // [lo, hi)

    // The run's seed (--seed), for parts that keep a random stream of their own apart from
    // the world's.
    unsigned seed() const { return options_.seed; }
    int screenWidth() const { return options_.screenWidth; }
    int screenHeight() const { return options_.screenHeight; }
    void setScreenSize(int w, int h);

    // Runs fn as a step of b: an exception or a call through an empty handle logs one line
    // naming the object and behaviour, and the frame goes on.
    template <class F>
    void guarded(Behaviour& b, const char* step, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            reportStepError(b, step, e.what());
        } catch (...) {
            reportStepError(b, step, "unknown exception");
        }
    }
    class Scheduler& scheduler() {
        return *scheduler_;
    }

    std::size_t behaviourCount() const { return behaviours_.size(); }

private:
    // What objects, components and behaviours tell the world about themselves, and what the
    // scene director does to its scenes.
    friend class Object;
    friend class Behaviour;
    friend class SceneDirector;
    void registerComponent(Component& c);
    // An object's tag changed from `from`; an object or a component is about to be freed.
    void tagChanged(Object& o, std::string_view from);
    void objectFreed(Object& o);
    void componentFreed(Component& c);
    void behaviourActivityChanged(Behaviour& b, bool active);
    void queueStart(Behaviour& b);
    void runningChanged(Behaviour& b);
    void reportStepError(Behaviour& b, const char* step, const char* what);

    void runPhysics();
    void runStarts();
    void runUpdates();
    void endOfFrame();
    void teardown(Object& o);
    void destroyComponentNotices(Component& c);
    void compactBehaviours();
    void compactRunList();
    bool inPass_ = false;
    long long scenesOpened_ = 0;
    void freeObject(Object& o);
    void freeComponent(Component& c);
    void flushDestroyed();
    template <class F>
    Object* walkLive(F&& visit) const;
    void wake(Behaviour& b);
    void wakeHeld();
    SceneData& buildTarget();

    WorldOptions options_;
    Time time_;
    double physicsClock_ = 0; // scaled time not yet covered by physics steps
    Log log_;
    Services services_{log_};
    Random rng_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<class Scheduler> scheduler_;
    DeviceRequests requests_;
    RenderSettings renderSettings_;
    FixedStepHook* physics_ = nullptr;

    // Tagged objects by tag ("Untagged" is left out), and every live camera; both include
    // inactive objects and those of a scene still being built, and are filtered when read.
    // Declared before the scenes so that they outlive every object.
    std::map<std::string, std::vector<Object*>, std::less<>> tagged_;
    std::vector<Camera*> cameras_;
    bool inLiveScene(const Object& o) const;
    bool findable(const Object& o) const;

    SceneData current_;
    SceneData persistent_;
    SceneDirector director_{*this};

    std::vector<Behaviour*> behaviours_; // creation order
    // Behaviours that get physics and per-frame steps: one list per update order (ascending),
    // each in the order its behaviours began running. A behaviour that stops leaves a hole
    // that is closed after the pass, so a pass never skips or repeats anyone; the pass
    // touches only these lists and the behaviours in them.
    struct RunBucket {
        int order = 0;
        std::vector<Behaviour*> list;
        std::size_t holes = 0;
    };
    std::vector<RunBucket> runBuckets_;
    std::vector<Behaviour*> joining_; // began running during a pass
    RunBucket& bucketFor(int order);
    template <class F>
    void runPass(const char* step, F&& fn);
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> wakeQueue_;
    std::vector<Handle<Component>> deferredNotices_;
    int wakeBatch_ = 0;
    std::vector<Handle<Object>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    bool anyBehaviourDead_ = false;
    bool inFrame_ = false;
    // Declared last so it is destroyed first of the members, after the destructor's body has
    // torn down and freed every object.
    std::unique_ptr<FixedStepHook> ownedFixedStepHook_;
};

} // namespace eng
