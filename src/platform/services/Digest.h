// Message digests through OpenSSL's EVP interface. libcrypto is loaded on
// the first call, so a run that computes none never maps it.
//
// Thread contract: pure functions, safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace zvp {

enum class HexCase { Lower, Upper };

// The MD5 digest (RFC 1321) of the bytes of text, as 32 hexadecimal digits,
// most significant first. Empty only if OpenSSL cannot compute it.
std::string md5Hex(std::string_view text, HexCase hexCase = HexCase::Lower);

// The HMAC-SHA-256 (RFC 2104) of text under key, as 64 hexadecimal digits.
// Empty only if OpenSSL cannot compute it.
std::string hmacSha256Hex(std::string_view key, std::string_view text, HexCase hexCase = HexCase::Lower);

}  // namespace zvp
