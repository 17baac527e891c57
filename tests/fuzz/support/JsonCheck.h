// Whether a text is one JSON value as RFC 8259 has it, in valid UTF-8: what
// the program's machine-readable output (--print-defaults, --status --json)
// must be whatever bytes the store or the battery gave it.
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

namespace zvp::fuzzing {

// Checks a text by recursive descent and builds no values. One cursor moves forward over the text:
// value() picks the rule from the next byte, and members() calls value() again for what a
// container holds. A rule that fails may leave the cursor in the middle of a token, so its callers
// return false at once and try nothing else. isValid() accepts only when the cursor has reached
// the end.
class JsonCheck {
public:
    static bool isValid(std::string_view text) {
        JsonCheck check(text);
        check.blanks();
        if (!check.value(0)) return false;
        check.blanks();
        // Anything left over refuses the text: "1 2" stops with the cursor at 2 of 3.
        return check.at_ == text.size();
    }

private:
    // Bounds the recursion, and so the stack that nested input can use. 257 nested arrays pass
    // only if the innermost is empty, since a value inside it would be at depth 257.
    static constexpr int kDeepest = 256;

    explicit JsonCheck(std::string_view text) : text_(text) {}

    bool more() const { return at_ < text_.size(); }
    // Callers check more() first. The cast keeps bytes from 0x80 up positive for the comparisons
    // and for isxdigit.
    unsigned char peek() const { return static_cast<unsigned char>(text_[at_]); }
    bool take(char c) {
        if (!more() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool word(std::string_view w) {
        // Near the end substr gives a shorter view, which then compares unequal.
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }
    void blanks() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++at_;
    }
    bool digits() {
        const size_t start = at_;
        while (more() && peek() >= '0' && peek() <= '9') ++at_;
        return at_ > start;
    }

    bool value(int depth) {
        if (!more() || depth > kDeepest) return false;
        switch (peek()) {
            case '{': return members(depth + 1, '}', true);
            case '[': return members(depth + 1, ']', false);
            case '"': return string();
            case 't': return word("true");
            case 'f': return word("false");
            case 'n': return word("null");
            default: return number();
        }
    }

    // An object's members or an array's elements, after the opening bracket.
    bool members(int depth, char close, bool named) {
        ++at_;
        blanks();
        // Only an empty container may close here; after a comma the loop demands a value, so
        // "[1,]" fails.
        if (take(close)) return true;
        for (;;) {
            if (named) {
                if (!string()) return false;
                blanks();
                if (!take(':')) return false;
                blanks();
            }
            if (!value(depth)) return false;
            blanks();
            if (take(close)) return true;
            if (!take(',')) return false;
            blanks();
        }
    }

    bool number() {
        take('-');
        if (take('0')) {
            // A zero stands alone before the point or exponent: "0.5" passes, "01" does not.
            if (more() && peek() >= '0' && peek() <= '9') return false;
        } else if (!digits()) {
            return false;
        }
        if (take('.') && !digits()) return false;
        if (take('e') || take('E')) {
            if (!take('+')) take('-');
            if (!digits()) return false;
        }
        return true;
    }

    bool string() {
        if (!take('"')) return false;
        while (more()) {
            const unsigned char c = peek();
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                ++at_;
                if (!more()) return false;
                const char e = text_[at_++];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k, ++at_)
                        if (!more() || !std::isxdigit(peek())) return false;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            } else if (!utf8Character()) {
                return false;
            }
        }
        return false;
    }

    // One character of UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
    bool utf8Character() {
        const unsigned char c = peek();
        int length = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++at_;
            return true;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2, min = 0x80, code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3, min = 0x800, code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a character cut off by the end is
        // refused.
        if (at_ + size_t(length) > text_.size()) return false;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text_[at_ + size_t(k)]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // The bytes C3 A9 give 3 << 6 | 0x29 = 0xE9, which passes; C0 80 gives 0, below the 0x80
        // that two bytes need, and ED A0 80 gives the surrogate 0xD800.
        if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        at_ += size_t(length);
        return true;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace zvp::fuzzing
