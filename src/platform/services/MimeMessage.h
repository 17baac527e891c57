// An e-mail message as RFC 5322 and MIME write it: a multipart/mixed message
// with an HTML body and one attachment, both base64-encoded, CRLF line
// ends, and headers that carry any text safely (RFC 2047 encoded words for
// the subject, RFC 2231 for a file name that is not plain ASCII).
//
// The message is a draft for the user's mail program: it has no sender or
// recipients, and says so with "X-Unsent: 1", which makes mail programs open
// it for editing.
//
// Thread contract: pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zvp {

struct MimeAttachment {
    std::string fileName;  // the name the recipient sees
    std::string mimeType;  // such as "image/png"
    std::string bytes;
};

// unixTime fills the Date header (in the local time zone); boundary
// separates the parts and must not occur in them (base64 text never holds
// "=_", so a boundary starting with it is safe).
std::string composeMimeMessage(std::string_view subject, std::string_view html, const MimeAttachment& attachment,
                               double unixTime, std::string_view boundary);

// A header value: the text as it is when it is short printable ASCII,
// otherwise RFC 2047 encoded words (UTF-8, base64) on folded lines. Line
// breaks and other control characters become spaces first.
std::string encodedHeaderText(std::string_view text);

// Base64 in lines of 76 characters, each ended by CRLF.
std::string base64Lines(std::string_view bytes);

}  // namespace zvp
