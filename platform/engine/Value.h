// The argument of a by-name operation: a delayed call, a by-name message, or an interface
// control bound to a behaviour's public operation. Operations take at most one argument.
#pragma once

#include <string>
#include <variant>

namespace eng {

using Value = std::variant<std::monostate, bool, int, float, std::string>;

inline bool valueAsBool(const Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto i = std::get_if<int>(&v)) return *i != 0;
    if (auto f = std::get_if<float>(&v)) return *f != 0.f;
    if (auto s = std::get_if<std::string>(&v)) return !s->empty();
    return false;
}
inline int valueAsInt(const Value& v) {
    if (auto i = std::get_if<int>(&v)) return *i;
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto f = std::get_if<float>(&v)) return static_cast<int>(*f);
    return 0;
}
inline float valueAsFloat(const Value& v) {
    if (auto f = std::get_if<float>(&v)) return *f;
    if (auto i = std::get_if<int>(&v)) return static_cast<float>(*i);
    if (auto b = std::get_if<bool>(&v)) return *b ? 1.f : 0.f;
    return 0.f;
}
inline std::string valueAsString(const Value& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return {};
}

template <class T>
T valueAs(const Value& v) {
    if constexpr (std::is_same_v<T, bool>)
        return valueAsBool(v);
    else if constexpr (std::is_same_v<T, int>)
        return valueAsInt(v);
    else if constexpr (std::is_same_v<T, float>)
        return valueAsFloat(v);
    else
        return valueAsString(v);
}

} // namespace eng
