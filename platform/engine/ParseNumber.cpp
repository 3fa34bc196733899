// Real numbers through fast_float: correctly rounded like from_chars, header-only, and the
// same on every platform the game builds for.
#include "ParseNumber.h"

#include <fast_float/fast_float.h>

#include <cmath>

namespace eng {

std::optional<double> parseReal(std::string_view text, double min, double max) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = fast_float::from_chars(text.data(), last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

} // namespace eng
