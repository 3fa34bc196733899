/*
 * Implements the scene tree's node: ownership of children and components, inherited active state,
 * and a lazily cached world pose. Changes push downward, since activity and stale marks recurse
 * from parent to children, while reading a pose pulls upward through the parents that are still
 * stale. World-space setters convert to local values through the parent, so the local pose stays
 * the source and the world pose is derived from it. Tag changes, component registration and
 * teardown are reported to the World, which must therefore outlive its objects.
 */
#include "Object.h"

#include "Behaviour.h"
#include "World.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <utility>

namespace eng {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() {
    // Children first, so their handles go empty before ours.
    children_.clear();
    world_->objectFreed(*this);
    for (Component* c : components_) {
        world_->componentFreed(*c);
        c->endLifetime();
        c->owner_ = nullptr;
        // A retained component keeps its storage here and is left with no owner; the others go
        // back to the pool.
        if (!c->retained_) Component::release(c);
    }
    components_.clear();
    endLifetime();
}

void Object::setTag(std::string t) {
    if (t == tag_) return;
    // The new tag is in place before the world hears of the change, so the old one is passed
    // along.
    std::string from = std::exchange(tag_, std::move(t));
    world_->tagChanged(*this, from);
}

void Object::attach(Component* c) {
    // The owner is set first so that onAttach can reach its object; the world learns of the
    // component only after onAttach returns.
    c->owner_ = this;
    components_.push_back(c);
    c->onAttach();
    world_->registerComponent(*c);
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Copy: a notice may add components to this object.
        // By index: a notice may add components to this object.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (!c->markedForDestroy_) c->onHierarchyActiveChanged(now);
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->refreshActive(activeInHierarchy_);
}

void Object::setParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Either case would make the object its own ancestor, and the upward walks over parent_ would
    // never end.
    if (newParent && (newParent == this || newParent->isDescendantOf(this))) return;
    // The world pose must be read before parent_ changes, because afterwards it would be computed
    // under the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    // Holds ownership between the two lists; without it, erasing the entry would delete this
    // object in the middle of the move.
    std::unique_ptr<Object> self;
    auto takeFrom = [&](std::vector<std::unique_ptr<Object>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                list.erase(it);
                return;
            }
    };
    if (parent_)
        takeFrom(parent_->children_);
    else if (scene_)
        takeFrom(scene_->roots);
    if (!self) return;

    parent_ = newParent;
    poseChanged();
    if (newParent) {
        scene_ = newParent->scene_;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots.push_back(std::move(self));
    }
    // Descendants keep pointing at the scene of their root.
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->scene_ = scene_;
        for (auto& ch : o->children_)
            stack.push_back(ch.get());
    }
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // World scale is the product down the chain, so the local scale is the quotient: world 2
        // under a parent of 4 gives 0.5. A zero parent axis cannot be divided out, so the world
        // value is stored as it is.
        setLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/A//B" finds the same object as "A/B".
        if (part.empty()) continue;
        const Object* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part && !ch->markedForDestroy_) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    // A path with no names in it never leaves this object and counts as not found.
    return cur == this ? nullptr : const_cast<Object*>(cur);
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// Strict: an object is not its own descendant, which is why setParent tests for that separately.
bool Object::isDescendantOf(const Object* other) const {
    for (const Object* p = parent_; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

Vec3 Object::localEulerAngles() const {
    return eulerFromQuat(localRotation_);
}
void Object::setLocalEulerAngles(Vec3 d) {
    localRotation_ = quatFromEuler(d);
    poseChanged();
}

Mat4 Object::localMatrix() const {
    // Scale applies first, then rotation, then translation: with scale 2 and position (1,0,0), the
    // unrotated point (1,0,0) lands at (3,0,0).
    Mat4 m = glm::translate(Mat4(1), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

void Object::poseChanged() {
    if (worldStale_) return;
    worldStale_ = true;
    for (auto& ch : children_)
        ch->poseChanged();
}

void Object::refreshWorld() const {
    if (parent_) {
        // This call also refreshes the parent's other cached fields, so they can be read directly
        // below. It cleans the chain from the root down, so no clean object is left under a stale
        // one, which poseChanged relies on to stop early.
        const Mat4& pw = parent_->worldMatrix();
        worldMatrix_ = pw * localMatrix();
        worldPosition_ = Vec3(pw * Vec4(localPosition_, 1));
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
        worldRigid_ = parent_->worldRigid_ && localScale_ == Vec3(1);
    } else {
        worldMatrix_ = localMatrix();
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldRigid_ = localScale_ == Vec3(1);
    }
    worldStale_ = false;
}

Vec3 Object::toLocal(Vec3 w) const {
    const Mat4& m = worldMatrix();
    // Rotation and translation only: the inverse is the transposed rotation.
    if (worldRigid_) return glm::transpose(glm::mat3(m)) * (w - Vec3(m[3]));
    return Vec3(glm::affineInverse(m) * Vec4(w, 1));
}

void Object::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->toLocal(p) : p;
    poseChanged();
}

void Object::setRotation(Quat q) {
    // Takes the parent's turn off the left: a world yaw of 90 under a parent yaw of 30 leaves 60
    // locally.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    poseChanged();
}

Vec3 Object::eulerAngles() const {
    return eulerFromQuat(rotation());
}
void Object::setEulerAngles(Vec3 d) {
    setRotation(quatFromEuler(d));
}

void Object::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target at the object's own position gives no direction to normalize, so the rotation is
    // kept.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // Within about 0.8 degrees of the up axis the sideways direction is ill-defined, so looking
    // straight up or down takes +z as up instead.
    if (std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f) worldUp = Vec3(0, 0, 1);
    // quatLookAt looks down -z; our forward is +z.
    setRotation(glm::quatLookAtLH(dir, worldUp));
}

Vec3 Object::transformPoint(Vec3 local) const {
    return Vec3(worldMatrix() * Vec4(local, 1));
}
Vec3 Object::inverseTransformPoint(Vec3 w) const {
    return toLocal(w);
}

void Object::sendMessage(std::string_view op, const Value& arg) {
    // The size is read again on each pass, so a behaviour added by an operation also gets the
    // message.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i]);
        if (!b || b->markedForDestroy_ || !b->hasOp(op)) continue;
        world_->guarded(*b, "message", [&] { b->call(op, arg); });
    }
}

void Object::destroy() {
    world_->destroy(*this);
}

} // namespace eng
