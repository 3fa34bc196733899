// Animation-controller parameters of a character: named booleans and one-shot triggers. The
// game's walkers set them; the kit's pose driver reads them.
#pragma once

#include "engine/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace kits {

class AnimatorParams : public eng::Component {
public:
    void setBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool getBool(std::string_view name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    void setTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
    void resetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }
    bool triggerSet(std::string_view name) const { return triggers_.count(name) > 0; }
    // True once per setTrigger: the reader that acts on it consumes it.
    bool consumeTrigger(std::string_view name) {
        auto it = triggers_.find(name);
        if (it == triggers_.end()) return false;
        triggers_.erase(it);
        return true;
    }

private:
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
};

} // namespace kits
