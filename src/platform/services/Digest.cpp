#include "platform/services/Digest.h"

#include "platform/foundation/Log.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace zvp {

namespace {

std::string hexOf(const unsigned char* digest, unsigned int length, HexCase hexCase) {
    const char* digits = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace

std::string md5Hex(std::string_view text, HexCase hexCase) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        consoleLog("digest: MD5 unavailable from OpenSSL");
        return {};
    }
    return hexOf(digest, length, hexCase);
}

std::string hmacSha256Hex(std::string_view key, std::string_view text, HexCase hexCase) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
              text.size(), digest, &length)) {
        consoleLog("digest: HMAC-SHA-256 unavailable from OpenSSL");
        return {};
    }
    return hexOf(digest, length, hexCase);
}

}  // namespace zvp
