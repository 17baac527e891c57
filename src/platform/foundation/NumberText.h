// Strict parsing of numbers typed by a user (options, script lines, setting
// values), and range-checked conversion of floating values to whole ones.
// The whole text must be the number, or there is none: an embedded NUL byte
// or trailing junk makes it no number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zvp {

// A finite decimal number such as "0.42", "-3" or "1e3".
std::optional<double> parseNumber(const std::string& text);
// A whole decimal number that fits a long long.
std::optional<long long> parseWholeNumber(const std::string& text);
// A whole decimal number from 0 to 2^64 - 1.
std::optional<uint64_t> parseUnsignedNumber(const std::string& text);

// value truncated toward zero, when it is finite and the result fits an int.
std::optional<int> truncateToInt(double value);

}  // namespace zvp
