// RFC 3986 percent-encoding, for query values and for RFC 2231 parameters.
//
// Thread contract: a pure function; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zvp {

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX with
// upper-case hexadecimal digits.
std::string percentEncoded(std::string_view bytes);

}  // namespace zvp
