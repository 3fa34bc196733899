// Handles to scene objects and components that read empty once the target is destroyed.
// Every tracked thing owns a Lifetime; a Handle watches it with a weak reference, so nothing
// dangles and a handle never needs to be cleared by hand.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

// Thrown when code calls through an empty handle. The world catches it around every step and
// logs one line naming the object and behaviour, so the frame goes on.
class EmptyHandleError : public std::runtime_error {
public:
    explicit EmptyHandleError(const std::string& what) : std::runtime_error(what) {}
};

class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    bool alive() const { return token_ != nullptr; }
    std::weak_ptr<char> watch() const { return token_; }
    void end() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

class Tracked {
public:
    bool isAlive() const { return lifetime_.alive(); }
    const Lifetime& lifetime() const { return lifetime_; }

protected:
    void endLifetime() { lifetime_.end(); }

private:
    Lifetime lifetime_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target) watch_ = static_cast<const Tracked*>(target)->lifetime().watch();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return watch_.expired() ? nullptr : ptr_; }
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
        ptr_ = nullptr;
        watch_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> watch_;
};

} // namespace eng
