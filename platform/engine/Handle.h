// Handles to scene objects and components that read empty once the target is destroyed.
// Every tracked thing owns a Lifetime; a Handle watches it with a weak reference, so nothing
// dangles and a handle never needs to be cleared by hand.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace eng {

// Thrown when code calls through an empty handle. The world catches it around every step and
// logs one line naming the object and behaviour, so the frame goes on.
class EmptyHandleError : public std::runtime_error {
public:
    explicit EmptyHandleError(const std::string& what) : std::runtime_error(what) {}
};

// The shared record behind handles: it outlives its target while handles still watch it.
// Handles are used on the main thread only, so the count is plain.
struct LifeBlock {
    std::uint32_t watchers = 0;
    bool alive = true;
};

class Tracked {
public:
    Tracked() : life_(new LifeBlock) {}
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    ~Tracked() { endLifetime(); }

    bool isAlive() const { return life_ != nullptr; }
    LifeBlock* lifeBlock() const { return life_; }

protected:
    // Every handle to this target reads empty from now on.
    void endLifetime() {
        if (!life_) return;
        if (life_->watchers == 0)
            delete life_;
        else
            life_->alive = false;
        life_ = nullptr;
    }

private:
    LifeBlock* life_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            LifeBlock* b = static_cast<const Tracked*>(target)->lifeBlock();
            if (b) {
                ptr_ = target;
                watch(b);
            }
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.get())) {}
    Handle(const Handle& o) : ptr_(o.ptr_) { watch(o.block_); }
    Handle(Handle&& o) noexcept : ptr_(o.ptr_), block_(o.block_) {
        o.ptr_ = nullptr;
        o.block_ = nullptr;
    }
    Handle& operator=(const Handle& o) {
        if (this != &o) {
            LifeBlock* old = block_;
            ptr_ = o.ptr_;
            block_ = nullptr;
            watch(o.block_);
            unwatch(old);
        }
        return *this;
    }
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            unwatch(block_);
            ptr_ = o.ptr_;
            block_ = o.block_;
            o.ptr_ = nullptr;
            o.block_ = nullptr;
        }
        return *this;
    }
    ~Handle() { unwatch(block_); }

    T* get() const { return block_ && block_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }

    T* operator->() const { return require(); }
    T& operator*() const { return *require(); }
    T* require() const {
        T* p = get();
        if (!p) throw EmptyHandleError("call through an empty handle");
        return p;
    }

    // Two handles are equal when they point at the same live target, or are both empty.
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

    void reset() {
        unwatch(block_);
        block_ = nullptr;
        ptr_ = nullptr;
    }

private:
    void watch(LifeBlock* b) {
        block_ = b;
        if (b) ++b->watchers;
    }
    static void unwatch(LifeBlock* b) {
        if (b && --b->watchers == 0 && !b->alive) delete b;
    }
    T* ptr_ = nullptr;
    LifeBlock* block_ = nullptr;
};

} // namespace eng
