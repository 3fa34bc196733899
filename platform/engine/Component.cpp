#include "Component.h"

#include "Object.h"
#include "World.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace eng {

std::pmr::memory_resource* componentMemory() {
    static auto* pool = new std::pmr::unsynchronized_pool_resource();
    return pool;
}

void Component::release(Component* c) {
    if (!c) return;
    std::size_t size = c->allocSize_;
    void* mem = dynamic_cast<void*>(c); // the start of the whole object
    c->~Component();
    componentMemory()->deallocate(mem, size, alignof(std::max_align_t));
}

Object& Component::object() const {
    if (!owner_) throw EmptyHandleError("component is no longer attached to an object");
    return *owner_;
}

World& Component::world() const {
    return object().world();
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop namespaces: log lines name the class as the game knows it.
    auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

void Component::destroy() {
    if (owner_) owner_->world().destroy(*this);
}

} // namespace eng
