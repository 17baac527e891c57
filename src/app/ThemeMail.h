// The message that carries a custom theme to a friend: its subject, its
// HTML body and how the picture is attached. The body is the program's own
// text; the one text it takes from outside, the link to the program's store
// page, is escaped, and is linked only when it is an http or https URL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zvp {

inline constexpr const char* kThemeMailSubject = "My Custom Zelvora Pro Theme!";
// The picture is a PNG whatever the name says.
inline constexpr const char* kThemeAttachmentName = "mytheme.jpg";
inline constexpr const char* kThemeAttachmentType = "image/png";

// The body, linking to storePageUrl (none, or not a web URL: the link's text
// stands alone).
std::string themeMailBody(const std::optional<std::string>& storePageUrl);

// text with &, <, >, " and ' written as entities, safe in HTML text and in
// a quoted attribute.
std::string htmlEscaped(std::string_view text);

}  // namespace zvp
