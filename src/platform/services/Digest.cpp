#include "platform/services/Digest.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/SharedLibrary.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace zvp {

namespace {

// libcrypto, loaded on the first digest rather than at start-up: mapping it
// costs every run some 2 MB, and most runs compute no digest at all.
struct Crypto {
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_md5) md5 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&HMAC) hmac = nullptr;
};

const Crypto* loadCrypto() {
    static Crypto crypto;
    std::string why = "a function is missing";
    void* library = openSharedLibrary("libcrypto.so.3", &why);
    const bool ok = library && resolveSymbol(library, "EVP_Digest", crypto.digest) &&
                    resolveSymbol(library, "EVP_md5", crypto.md5) && resolveSymbol(library, "EVP_sha256", crypto.sha256) &&
                    resolveSymbol(library, "HMAC", crypto.hmac);
    if (!ok) {
        consoleLog("digest: cannot load OpenSSL's libcrypto: " + why);
        return nullptr;
    }
    return &crypto;
}

// Loaded once, by whichever thread asks first (a function-local static is
// thread-safe); OpenSSL sets itself up on first use from any thread.
const Crypto* crypto() {
    static const Crypto* loaded = loadCrypto();
    return loaded;
}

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
    const Crypto* c = crypto();
    if (!c || c->digest(text.data(), text.size(), digest, &length, c->md5(), nullptr) != 1) {
        consoleLog("digest: MD5 unavailable from OpenSSL");
        return {};
    }
    return hexOf(digest, length, hexCase);
}

std::string hmacSha256Hex(std::string_view key, std::string_view text, HexCase hexCase) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const Crypto* c = crypto();
    if (!c || !c->hmac(c->sha256(), key.data(), static_cast<int>(key.size()),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length)) {
        consoleLog("digest: HMAC-SHA-256 unavailable from OpenSSL");
        return {};
    }
    return hexOf(digest, length, hexCase);
}

}  // namespace zvp
