// A scene object: name, tag, active flag, transform, parent and children, and the
// components attached to it. Objects are owned by their parent or their scene and are
// always reached from outside through Handle<Object>.
#pragma once

#include "Component.h"
#include "Handle.h"
#include "Math.h"
#include "Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace eng {

namespace detail {

// Finding a component of type T asks, of every component an object holds, whether it is a T.
// A dynamic_cast answers that by walking the class tree and comparing type names, which on a
// miss costs a string comparison per step, many times a frame. The answer depends only on the
// component's concrete type: for a given concrete type the T part, if any, always sits at the
// same distance from the Component part. So each T keeps a small table, keyed by the address
// of the concrete type's type_info, of that distance (or "not a T"), filled by one
// dynamic_cast the first time a concrete type is met; when it is full the rest are answered by
// dynamic_cast as before. Components live on the main thread only (their pool does), and so
// does the table.
template <class T>
T* componentAs(Component* c) {
    constexpr std::size_t kSlots = 32;
    constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    struct Table {
        const std::type_info* type[kSlots];
        std::ptrdiff_t offset[kSlots];
        std::size_t used;
    };
    static Table table{};
    const std::type_info* type = &typeid(*c);
    std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    for (std::size_t probe = 0; probe < kSlots && table.type[i]; ++probe, i = (i + 1) % kSlots) {
        if (table.type[i] != type) continue;
        if (table.offset[i] == kNotA) return nullptr;
        return static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(c) + table.offset[i]));
    }
    T* p = dynamic_cast<T*>(c);
    if (table.used < kSlots - kSlots / 4) {
        while (table.type[i])
            i = (i + 1) % kSlots;
        table.type[i] = type;
        table.offset[i] =
            p ? reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(c) : kNotA;
        ++table.used;
    }
    return p;
}

} // namespace detail

class World;
class Behaviour;
struct SceneData;

class Object : public Tracked {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    World& world() const { return *world_; }

    // --- activity ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- hierarchy ---
    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    // Moves this object under a new parent (nullptr: a root of its scene). With keepWorld the
    // world pose stays where it is.
    void setParent(Object* newParent, bool keepWorld = true);
    // Child by relative path "A/B/C", inactive children included.
    Object* find(std::string_view path) const;
    // Path from the root, "Canvas/PausePanel/Resume".
    std::string path() const;
    bool isDescendantOf(const Object* other) const;

    // --- transform (local values are relative to the parent) ---
    // The world pose (matrix, rotation, scale) is cached and worked out again only after a
    // change: setting a local value or the parent marks this object and every descendant
    // whose cache is still clean, so reading a still object's pose costs nothing, however
    // deep it sits.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        poseChanged();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        poseChanged();
    }
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        poseChanged();
    }

    Mat4 localMatrix() const;
    const Mat4& worldMatrix() const {
        if (worldStale_) refreshWorld();
        return worldMatrix_;
    }
    Vec3 position() const {
        if (worldStale_) refreshWorld();
        return worldPosition_;
    }
    void setPosition(Vec3 p);
    Quat rotation() const {
        if (worldStale_) refreshWorld();
        return worldRotation_;
    }
    void setRotation(Quat q);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    Vec3 lossyScale() const {
        if (worldStale_) refreshWorld();
        return worldScale_;
    }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    void lookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // --- components ---
    template <class T, class... Args>
    T& add(Args&&... args) {
        // Components come from one pool so that those made together lie together in memory,
        // which keeps the per-frame pass over thousands of behaviours cache-friendly.
        T* c = Component::allocate<T>(std::forward<Args>(args)...);
        attach(c);
        return *c;
    }
    template <class T>
    T* get() const {
        for (Component* c : components_)
            if (!c->markedForDestroy_) {
                if (auto p = detail::componentAs<T>(c)) return p;
            }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (!c->markedForDestroy_) {
                if (auto p = detail::componentAs<T>(c)) out.push_back(p);
            }
        return out;
    }
    // First component of type T on this object or its descendants, depth first.
    template <class T>
    T* getInChildren(bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto p = get<T>()) return p;
        for (auto& ch : children_)
            if (auto p = ch->getInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* p : getAll<T>())
            out.push_back(p);
        for (auto& ch : children_)
            ch->collectInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto p = o->get<T>()) return p;
        return nullptr;
    }
    // Every component attached, in the order they were added (owned by this object).
    const std::vector<Component*>& components() const { return components_; }

    // Calls the named operation on every behaviour of this object that has it. A message
    // nobody receives is quiet.
    void sendMessage(std::string_view op, const Value& arg = {});

    // Deferred destruction at the end of the frame, with all children.
    void destroy();
    bool markedForDestroy() const { return markedForDestroy_; }

private:
    friend class World;
    friend class SceneDirector;
    Object(World& world, std::string name);
    void attach(Component* c);
    void refreshActive(bool parentActive);
    // Marks the cached world pose of this object and its descendants out of date.
    void poseChanged();
    void refreshWorld() const;
    // World point to this object's local space, through the rigid inverse when no scale
    // lies on the chain.
    Vec3 toLocal(Vec3 world) const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool markedForDestroy_ = false;
    SceneData* scene_ = nullptr; // scene owning the root of this object's tree
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<Component*> components_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    // Cached world pose, valid while worldStale_ is false. An object whose cache is stale has
    // only stale descendants, so marking stops at the first one already marked.
    mutable Mat4 worldMatrix_{1};
    mutable Vec3 worldPosition_{0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1};
    mutable bool worldStale_ = true;
    mutable bool worldRigid_ = true; // every scale from the root to here is exactly 1
};

} // namespace eng
