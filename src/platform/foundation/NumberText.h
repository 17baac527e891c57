// Strict parsing of numbers typed by a user (options, script lines, setting
// values): the whole text must be the number, or there is none.
#pragma once

#include <optional>
#include <string>

namespace zvp {

// A finite decimal number such as "0.42", "-3" or "1e3".
std::optional<double> parseNumber(const std::string& text);
// A whole decimal number that fits a long long.
std::optional<long long> parseWholeNumber(const std::string& text);

}  // namespace zvp
