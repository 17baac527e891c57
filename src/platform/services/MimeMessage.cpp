/*
 * Builds a whole mail draft as one string, front to back, with no state kept between calls.
 * composeMimeMessage() writes the headers, then the HTML part, then the attachment part, each
 * introduced by the boundary. Text bound for a header first loses its control characters and is
 * then used as it is, quoted or encoded, while both bodies go through base64Lines(). The encoders
 * work on bytes; only the splitting of long header text looks at UTF-8 character borders.
 */
#include "platform/services/MimeMessage.h"

#include "platform/services/PercentEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace zvp {

namespace {

constexpr size_t kBase64LineLength = 76;
// Encoded words may be 75 characters long; 45 bytes of UTF-8 make 60 base64
// characters, which leaves room for "=?UTF-8?B?" and "?=".
constexpr size_t kEncodedWordBytes = 45;
constexpr size_t kPlainHeaderLength = 70;

// Standard base64 (RFC 4648) with padding. Written here rather than taken
// from libcrypto, which would otherwise be mapped for the whole run.
std::string base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes gives four characters: 4 bytes need 4 * ((4 + 2) / 3) =
    // 8.
    out.reserve(4 * ((bytes.size() + 2) / 3));
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts through uint8_t keep a byte of 0x80 or more from being sign-extended over its
        // neighbours. "Man" is 0x4D616E, which splits into 19, 22, 5 and 46, giving "TWFu".
        const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left over gives two characters and "==", two give three and "=". A single "M"
        // becomes 0x4D0000, so the indices are 19 and 16 and the result is "TQ==".
        const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | (rest == 2 ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string withoutControlCharacters(std::string_view text) {
    // Replacing CR and LF keeps a subject or file name from ending its header line and starting
    // another. Bytes from 0x80 up stay untouched, so UTF-8 survives.
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; },
                    ' ');
    return out;
}

bool isPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f;
    });
}

// Splits UTF-8 text into pieces of at most maxBytes that never cut a
// character in two.
std::vector<std::string_view> utf8Pieces(std::string_view text, size_t maxBytes) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        // text[cut] is the first byte of the next piece; while it is a continuation byte
        // (10xxxxxx), the cut moves back. With 23 two-byte characters and a limit of 45, the cut
        // falls inside the last one and moves to 44.
        size_t cut = std::min(maxBytes, text.size());
        while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        // A cut of 0 would remove nothing and the loop would never end.
        if (cut == 0) cut = std::min(maxBytes, text.size());  // not UTF-8: cut anywhere
        pieces.push_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    return pieces;
}

// "Tue, 01 Jul 2025 14:03:09 +0200", with English names whatever the locale.
std::string rfc5322Date(double unixTime) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t seconds = static_cast<time_t>(unixTime);
    tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is in seconds east of UTC. The sign is printed apart from the digits, so that
    // hours and minutes are both formatted from a positive number: -12600 gives -210 minutes and
    // "-0330".
    const long offsetMinutes = local.tm_gmtoff / 60;
    const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday % 7],
                  local.tm_mday, kMonths[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec, offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return text;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The name and filename parameters of the attachment: a quoted string for
// plain ASCII, otherwise RFC 2231's filename* (which Python and every
// current mail program read) beside an encoded-word name for older ones.
std::string fileNameParameters(const std::string& name, std::string* contentTypeName) {
    // The return value belongs to Content-Disposition, *contentTypeName to Content-Type. A name
    // that fails this test is also encoded by encodedHeaderText(), whose base64 words hold no
    // quote or backslash, so they can stand between plain quotes.
    if (isPlainAscii(name)) {
        *contentTypeName = "; name=" + quoted(name);
        return "; filename=" + quoted(name);
    }
    *contentTypeName = "; name=\"" + encodedHeaderText(name) + "\"";
    return ";\r\n filename*=UTF-8''" + percentEncoded(name);
}

}  // namespace

std::string base64Lines(std::string_view bytes) {
    const std::string encoded = base64(bytes);
    std::string out;
    // Two bytes of CRLF for each full line, and two more for a shorter last one: 100 characters
    // need 100 + 2 + 2 = 104.
    out.reserve(encoded.size() + encoded.size() / kBase64LineLength * 2 + 2);
    for (size_t at = 0; at < encoded.size(); at += kBase64LineLength) {
        out.append(encoded, at, kBase64LineLength);
        out += "\r\n";
    }
    return out;
}

std::string encodedHeaderText(std::string_view text) {
    const std::string clean = withoutControlCharacters(text);
    // Text that already contains "=?" is encoded even when short, since a reader could otherwise
    // take it for an encoded word and decode it.
    if (isPlainAscii(clean) && clean.size() <= kPlainHeaderLength && clean.find("=?") == std::string::npos)
        return clean;
    std::string out;
    for (const std::string_view piece : utf8Pieces(clean, kEncodedWordBytes)) {
        // Readers drop the white space between neighbouring encoded words, so the fold adds no
        // space to the decoded text.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(piece) + "?=";
    }
    return out;
}

std::string composeMimeMessage(std::string_view subject, std::string_view html, const MimeAttachment& attachment,
                               double unixTime, std::string_view boundary) {
    const std::string b(boundary);
    std::string typeName;
    // This call also fills typeName, which the attachment's Content-Type line needs further down.
    const std::string fileName = fileNameParameters(withoutControlCharacters(attachment.fileName), &typeName);
    std::string m;
    m += "Date: " + rfc5322Date(unixTime) + "\r\n";
    m += "Subject: " + encodedHeaderText(subject) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "X-Unsent: 1\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n";
    m += "\r\n";
    // Text before the first boundary is ignored by MIME readers; only programs that don't know
    // MIME show it.
    m += "This is a message in MIME format.\r\n";
    m += "\r\n--" + b + "\r\n";
    m += "Content-Type: text/html; charset=utf-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(html);  // its last line end belongs to the boundary line
    m += "--" + b + "\r\n";
    m += "Content-Type: " + withoutControlCharacters(attachment.mimeType) + typeName + "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment" + fileName + "\r\n\r\n";
    m += base64Lines(attachment.bytes);
    // The two hyphens after the boundary mark the end of the last part.
    m += "--" + b + "--\r\n";
    return m;
}

}  // namespace zvp
