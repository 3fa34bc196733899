// Numbers read from text that comes from outside the program: the command line, input
// scripts, scene object names. Decimal only ("010" is ten, "0x10" is refused), the whole text
// must be the number (no blanks, no trailing characters), and a value outside the caller's
// range is refused rather than wrapped or clamped. Real numbers are parsed without the C++
// library's floating-point from_chars, which not every platform's library has.
#pragma once

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace eng {

// A decimal integer in [min, max]; one leading '+' or '-' is allowed.
template <class T>
std::optional<T> parseInteger(std::string_view text, T min = std::numeric_limits<T>::min(),
                              T max = std::numeric_limits<T>::max()) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    // Read as the widest type of the same signedness, so "-1" for an unsigned type and
    // "300" for a char are range errors rather than parse quirks.
    using Wide = std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>;
    if constexpr (std::is_unsigned_v<T>)
        if (text.front() == '-') {
            // "-0" is zero; any other negative number is below an unsigned range.
            if (text.find_first_not_of('0', 1) != std::string_view::npos || text.size() < 2)
                return std::nullopt;
            text.remove_prefix(1);
        }
    Wide value = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value, 10);
    if (ec != std::errc() || end != last) return std::nullopt;
    if (value < static_cast<Wide>(min) || value > static_cast<Wide>(max)) return std::nullopt;
    return static_cast<T>(value);
}

// A finite decimal real number in [min, max] ("1.5", "-2", ".5", "1e-3"); one leading '+' is
// allowed. "inf", "nan", hexadecimal and out-of-range values are refused.
std::optional<double> parseReal(std::string_view text,
                                double min = std::numeric_limits<double>::lowest(),
                                double max = std::numeric_limits<double>::max());

} // namespace eng
