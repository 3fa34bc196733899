// The one parser for numbers that come from outside: decimal only, whole text, in range.
#include "engine/ParseNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using eng::parseInteger;
using eng::parseReal;

// An empty value means the text must be refused. 2147483648 is one past the largest int and is
// refused, not clamped; "0x10" and "1.0" are refused whole instead of yielding the digits in
// front.
TEST(ParseNumber, Integers) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"010", 10}, // never octal
        {"+7", 7},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", {}},
        {"99999999999999999999", {}},
        {"0x10", {}},
        {"1e3", {}},
        {"1.0", {}},
        {" 1", {}},
        {"1 ", {}},
        {"", {}},
        {"+", {}},
        {"-", {}},
        {"+-1", {}},
        {"++1", {}},
    };
    // The quotes in the message make blanks and the empty text visible when a case fails.
    for (const Case& c : cases)
        EXPECT_EQ(parseInteger<int>(c.text), c.value) << "'" << c.text << "'";
}

// Both bounds are inclusive: with 1 to 5, "5" is accepted while "6" and "0" are refused. Without
// bounds the limits are those of the type.
TEST(ParseNumber, IntegerRangesAreTheCallers) {
    EXPECT_EQ(parseInteger<int>("5", 1, 5), 5);
    EXPECT_EQ(parseInteger<int>("6", 1, 5), std::nullopt);
    EXPECT_EQ(parseInteger<int>("0", 1, 5), std::nullopt);
    EXPECT_EQ(parseInteger<unsigned>("4294967295"), 4294967295u);
    EXPECT_EQ(parseInteger<unsigned>("4294967296"), std::nullopt);
    EXPECT_EQ(parseInteger<unsigned>("-1"), std::nullopt) << "no wrap to the top of the range";
    // For an unsigned type it is the negative value that is refused, not the minus sign, so "-0"
    // reads as 0.
    EXPECT_EQ(parseInteger<unsigned>("-0"), 0u);
    EXPECT_EQ(parseInteger<std::int64_t>("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(parseInteger<std::int64_t>("9223372036854775808"), std::nullopt);
    // An 8-bit type is still read as a number, not as a single character.
    EXPECT_EQ(parseInteger<std::uint8_t>("255"), 255);
    EXPECT_EQ(parseInteger<std::uint8_t>("256"), std::nullopt);
}

TEST(ParseNumber, Reals) {
    // "1e999" is beyond the range of a double and is refused rather than turned into infinity.
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5},   {"+1.5", 1.5}, {"-2", -2.0}, {".5", 0.5},  {"5.", 5.0},
        {"1e-3", 1e-3}, {"010", 10.0}, {"0.1", 0.1}, {"inf", {}},  {"nan", {}},
        {"1e999", {}},  {"0x10", {}},  {"1,5", {}},  {" 1", {}},   {"1 ", {}},
        {"", {}},       {"+", {}},     {"+-1", {}},  {"1.5.", {}}, {"e5", {}},
    };
    // Equality is exact on purpose: the parsed value must be the same double as the literal, even
    // for 0.1, which binary cannot hold exactly.
    for (const Case& c : cases)
        EXPECT_EQ(parseReal(c.text), c.value) << "'" << c.text << "'";
    EXPECT_EQ(parseReal("0.5", 0, 1), 0.5);
    // The bound is applied without tolerance, so a tiny excess is enough to be refused.
    EXPECT_EQ(parseReal("1.0000001", 0, 1), std::nullopt);
    EXPECT_EQ(parseReal("-0.1", 0, 1), std::nullopt);
}
