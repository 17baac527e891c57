#include "platform/foundation/NumberText.h"

#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace zvp {

namespace {
// from_chars over the whole text: a NUL byte or anything after the number fails.
template <typename T>
std::optional<T> parseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}
}  // namespace

std::optional<double> parseNumber(const std::string& text) {
    // strtod stops at a NUL byte, so the end must be the text's own end.
    if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> parseWholeNumber(const std::string& text) { return parseWhole<long long>(text); }

std::optional<uint64_t> parseUnsignedNumber(const std::string& text) { return parseWhole<uint64_t>(text); }

std::optional<int> truncateToInt(double value) {
    // Compared as doubles: INT_MIN and INT_MAX + 1 are exact there.
    if (!std::isfinite(value) || value <= double(INT_MIN) - 1.0 || value >= double(INT_MAX) + 1.0)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace zvp
