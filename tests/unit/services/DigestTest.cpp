/*
 * Compares the MD5 and HMAC-SHA-256 helpers with published reference values, and checks letter
 * case and input that holds a NUL.
 */
#include "platform/services/Digest.h"

#include <gtest/gtest.h>

using namespace zvp;

TEST(Digest, Md5MatchesTheReferenceValuesOfRfc1321) {
    const struct {
        const char* text;
        const char* md5;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(md5Hex(c.text), c.md5) << c.text;
}

TEST(Digest, UpperCaseHexAndBytesPastANul) {
    EXPECT_EQ(md5Hex("abc", HexCase::Upper), "900150983CD24FB0D6963F7D28E17F72");
    // The length is given because a view made from the literal alone would end at the NUL. Hashing
    // must go on to the third byte, or this input would give the digest of "a".
    EXPECT_NE(md5Hex(std::string_view("a\0b", 3)), md5Hex("a"));
}

TEST(Digest, HmacSha256MatchesTheReferenceValuesOfRfc4231) {
    EXPECT_EQ(hmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // The key is twenty bytes of 0x0b, built by count since it is not text.
    EXPECT_EQ(hmacSha256Hex(std::string(20, '\x0b'), "Hi There"),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
}
