/*
 * Builds a JSON value in place and writes it out as a single line of text. The calls that add to a
 * value first turn it into the container they need, dropping whatever it held before, and return
 * the value itself so that they can be chained. Writing walks the tree recursively and appends to
 * one shared string.
 */
#include "platform/foundation/Json.h"

#include "platform/foundation/Utf8.h"

#include <cmath>
#include <cstdio>

namespace zvp {

Json& Json::set(const std::string& key, Json value) {
    if (!std::holds_alternative<Object>(value_)) value_ = Object{};
    auto& object = std::get<Object>(value_);
    for (auto& [k, v] : object)
        if (k == key) {
            // The member keeps its place in the order; only its value changes.
            v = std::move(value);
            return *this;
        }
    object.emplace_back(key, std::move(value));
    return *this;
}

// Two calls with the same key leave two members, and both are written.
Json& Json::add(std::string key, Json value) {
    if (!std::holds_alternative<Object>(value_)) value_ = Object{};
    std::get<Object>(value_).emplace_back(std::move(key), std::move(value));
    return *this;
}

Json& Json::push(Json value) {
    if (!std::holds_alternative<Array>(value_)) value_ = Array{};
    std::get<Array>(value_).push_back(std::move(value));
    return *this;
}

std::string Json::dump() const {
    std::string out;
    dumpTo(out);
    return out;
}

namespace {
// Text of any bytes as a JSON string: control characters escaped, and bytes
// that are not UTF-8 replaced by U+FFFD, so the output is always valid JSON.
void writeString(std::string& out, const std::string& s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            if (size_t length = utf8SequenceLength(s, i)) {
                out.append(s, i, length);
                i += length;
            } else {
                out += "\\ufffd";
                // Stepping over one byte only lets a valid sequence right after a bad byte
                // survive; two bad bytes in a row give two replacement characters.
                ++i;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
        ++i;
    }
    out += '"';
}
}  // namespace

void Json::dumpTo(std::string& out) const {
    if (std::holds_alternative<std::nullptr_t>(value_)) {
        out += "null";
    } else if (auto* b = std::get_if<bool>(&value_)) {
        out += *b ? "true" : "false";
    } else if (auto* i = std::get_if<int64_t>(&value_)) {
        out += std::to_string(*i);
    } else if (auto* d = std::get_if<double>(&value_)) {
        // JSON has no notation for NaN or the infinities.
        if (!std::isfinite(*d)) {
            out += "null";
        } else {
            char buf[32];
            // Nine significant digits are enough to restore a float but not every double:
            // 1234567890.5 is written as 1.23456789e+09. A whole value such as 2.0 comes out as 2.
            std::snprintf(buf, sizeof buf, "%.9g", *d);
            out += buf;
        }
    } else if (auto* s = std::get_if<std::string>(&value_)) {
        writeString(out, *s);
    } else if (auto* a = std::get_if<Array>(&value_)) {
        out += '[';
        for (size_t k = 0; k < a->size(); ++k) {
            if (k) out += ", ";
            (*a)[k].dumpTo(out);
        }
        out += ']';
    } else if (auto* o = std::get_if<Object>(&value_)) {
        out += '{';
        for (size_t k = 0; k < o->size(); ++k) {
            if (k) out += ", ";
            writeString(out, (*o)[k].first);
            out += ": ";
            (*o)[k].second.dumpTo(out);
        }
        out += '}';
    }
}

}  // namespace zvp
