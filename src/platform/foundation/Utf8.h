// UTF-8 checks for text that comes from outside the program (file contents,
// firmware strings), which may hold any bytes.
#pragma once

#include <cstddef>
#include <string>

namespace zvp {

// Length of the well-formed UTF-8 sequence of a character past ASCII at
// s[i], or 0 when the bytes there are not one (a stray continuation byte, an
// overlong form, a surrogate, a code point beyond U+10FFFF or a cut-off sequence).
size_t utf8SequenceLength(const std::string& s, size_t i);

// Whether every byte of s belongs to a well-formed UTF-8 character.
bool isValidUtf8(const std::string& s);

}  // namespace zvp
