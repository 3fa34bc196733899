// The world's services: the one way for the parts of a world to reach a thing they share (its
// physics, the open mission's hooks, the audio manager, the touchpads of its scenes, ...),
// keyed by the type asked for. Each world has its own set, so two worlds in one process never
// see each other's services.
//
// An entry follows the lifetime of the object that registered it: it reads empty once that
// object is gone (or once it withdraws), so a lookup never hands out a stale pointer. Asking
// for a service that is not there gives nullptr and one log line until it is registered again;
// find() asks quietly, for callers to whom an absent service is an ordinary answer.
#pragma once

#include "Handle.h"
#include "Log.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace eng {

class Services {
public:
    explicit Services(Log& log) : log_(&log) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services();

    // `service` is reachable as T until `owner` is destroyed or withdraws it. A later
    // registration of the same type replaces an earlier one.
    template <class T>
    void provide(T& service, const Tracked& owner) {
        Entry& e = entry(key<T>());
        e.ptr = &service;
        e.owner = Handle<Tracked>(const_cast<Tracked*>(&owner));
        e.reported = false;
    }
    // Empties T's entry if `owner` holds it.
    template <class T>
    void withdraw(const Tracked& owner) {
        for (Entry& e : entries_)
            if (e.key == key<T>() && e.owner.get() == &owner) {
                e.ptr = nullptr;
                e.owner.reset();
            }
    }
    // The service, or nullptr and one log line (the first miss since it was last there).
    template <class T>
    T* get() {
        Entry& e = entry(key<T>());
        if (void* p = live(e)) return static_cast<T*>(p);
        if (!e.reported) {
            e.reported = true;
            reportMissing(typeid(T).name());
        }
        return nullptr;
    }
    // The service, or nullptr; never logs.
    template <class T>
    T* find() const {
        for (const Entry& e : entries_)
            if (e.key == key<T>()) return static_cast<T*>(live(e));
        return nullptr;
    }

    // Keeps `service` until the world ends (after every object is gone) and registers it.
    template <class T>
    T& adopt(std::unique_ptr<T> service) {
        T& ref = *service;
        owned_.push_back(std::shared_ptr<void>(std::move(service)));
        provide<T>(ref, ref);
        return ref;
    }
    // Destroys adopted services, last adopted first.
    void releaseOwned();

private:
    template <class T>
    static const void* key() {
        static const char id = 0;
        return &id;
    }
    struct Entry {
        const void* key = nullptr;
        void* ptr = nullptr;
        Handle<Tracked> owner;
        bool reported = false;
    };
    static void* live(const Entry& e) { return e.owner ? e.ptr : nullptr; }
    Entry& entry(const void* k);
    void reportMissing(const char* mangledName);

    Log* log_;
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<void>> owned_;
};

} // namespace eng
