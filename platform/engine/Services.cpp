// The world's service registry: see Services.h.
#include "Services.h"

#include <cxxabi.h>

#include <cstdlib>

namespace eng {

Services::~Services() {
    releaseOwned();
}

void Services::releaseOwned() {
    // Popping one by one fixes the order, which the vector's own destruction does not promise.
    while (!owned_.empty())
        owned_.pop_back();
}

Services::Entry& Services::entry(const void* k) {
    for (Entry& e : entries_)
        if (e.key == k) return e;
    // This may reallocate, so a reference returned by an earlier call must not be kept across it.
    entries_.push_back(Entry{k, nullptr, {}, false});
    return entries_.back();
}

void Services::reportMissing(const char* mangledName) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    const std::string name = status == 0 && plain ? plain : mangledName;
    // The demangler's buffer comes from malloc; `name` has its own copy.
    std::free(plain);
    log_->info("Service " + name + " is not registered");
}

} // namespace eng
