/*
 * Escapes a byte string in one pass, without regard to characters or to escapes already present:
 * UTF-8 "é" (C3 A9) becomes "%C3%A9", and "%" becomes "%25".
 */
#include "platform/services/PercentEncoding.h"

namespace zvp {

std::string percentEncoded(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(bytes.size());
    for (const char c : bytes) {
        // Unsigned, so that u >> 4 stays within kDigits for bytes from 0x80 up.
        const unsigned char u = static_cast<unsigned char>(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                u == '-' || u == '.' || u == '_' || u == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kDigits[u >> 4];
            encoded += kDigits[u & 0x0f];
        }
    }
    return encoded;
}

}  // namespace zvp
