// A small JSON value for the program's machine-readable output (view dumps,
// stored settings). Objects keep their insertion order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zvp {

class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() : value_(nullptr) {}
    Json(std::nullptr_t) : value_(nullptr) {}
    Json(bool b) : value_(b) {}
    Json(int i) : value_(static_cast<int64_t>(i)) {}
    Json(int64_t i) : value_(i) {}
    Json(long long i) : value_(static_cast<int64_t>(i)) {}
    Json(double d) : value_(d) {}
    Json(float f) : value_(static_cast<double>(f)) {}
    Json(const char* s) : value_(std::string(s)) {}
    Json(std::string s) : value_(std::move(s)) {}
    Json(Array a) : value_(std::move(a)) {}

    static Json object() {
        Json j;
        j.value_ = Object{};
        return j;
    }
    static Json array() { return Json(Array{}); }

    // Object: sets key (replacing an existing one). Array: appends.
    Json& set(const std::string& key, Json value);
    // Object: adds a member without looking for one of the same key, for
    // keys known to be distinct; building a large object this way is
    // linear, where set() is quadratic.
    Json& add(std::string key, Json value);
    Json& push(Json value);

    std::string dump() const;

private:
    void dumpTo(std::string& out) const;
    std::variant<std::nullptr_t, bool, int64_t, double, std::string, Array, Object> value_;
};

}  // namespace zvp
