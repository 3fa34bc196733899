#include "Component.h"

#include "Object.h"
#include "World.h"

#include <array>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <new>
#include <typeinfo>
#include <vector>

namespace eng {

namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kFineLimit = 512; // sizes up to here step by one grain
constexpr std::size_t kBlockBytes = 64 * 1024;

// Size classes: one grain apart up to kFineLimit, then powers of two up to the largest
// component (64 KiB). A component's class is found from its size alone, so deallocate needs
// no header in front of the object.
constexpr std::size_t kFineClasses = kFineLimit / kGrain;
constexpr std::size_t kClassCount = kFineClasses + 7; // 1, 2, 4 ... 64 KiB past the fine ones

std::size_t classOf(std::size_t size) {
    if (size <= kFineLimit) return (std::max<std::size_t>(size, 1) + kGrain - 1) / kGrain - 1;
    std::size_t c = kFineClasses;
    for (std::size_t top = kFineLimit * 2; top < size; top *= 2)
        ++c;
    return c;
}

std::size_t classBytes(std::size_t c) {
    if (c < kFineClasses) return (c + 1) * kGrain;
    return kFineLimit << (c - kFineClasses + 1);
}

} // namespace

// Segregated free lists over bump-allocated blocks: components of one size sit side by side
// in memory, which keeps the per-frame pass over thousands of behaviours cache-friendly, and
// a freed slot goes straight back to its class's list.
class ComponentPool {
public:
    void* allocate(std::size_t size) {
        std::size_t c = classOf(size);
        if (Free* f = free_[c]) {
            free_[c] = f->next;
            return f;
        }
        std::size_t bytes = classBytes(c);
        Bump& b = bump_[c];
        if (b.left < bytes) {
            std::size_t blockBytes = std::max(kBlockBytes, bytes * 4);
            blocks_.push_back(std::make_unique<Slab[]>(blockBytes / sizeof(Slab)));
            b.next = reinterpret_cast<std::byte*>(blocks_.back().get());
            b.left = blockBytes;
        }
        void* p = b.next;
        b.next += bytes;
        b.left -= bytes;
        return p;
    }

    void deallocate(void* p, std::size_t size) {
        std::size_t c = classOf(size);
        auto* f = ::new (p) Free{free_[c]};
        free_[c] = f;
    }

private:
    struct Free {
        Free* next;
    };
    struct alignas(std::max_align_t) Slab {
        std::byte bytes[kGrain];
    };
    struct Bump {
        std::byte* next = nullptr;
        std::size_t left = 0;
    };
    std::array<Free*, kClassCount> free_{};
    std::array<Bump, kClassCount> bump_{};
    std::vector<std::unique_ptr<Slab[]>> blocks_;
};

namespace {
ComponentPool& componentMemory() {
    static auto* pool = new ComponentPool();
    return *pool;
}
} // namespace

void* allocateComponent(std::size_t size) {
    return componentMemory().allocate(size);
}

void releaseComponentMemory(void* mem, std::size_t size) {
    componentMemory().deallocate(mem, size);
}

void Component::release(Component* c) {
    if (!c) return;
    std::size_t size = c->allocSize_;
    void* mem = dynamic_cast<void*>(c); // the start of the whole object
    c->~Component();
    releaseComponentMemory(mem, size);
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
