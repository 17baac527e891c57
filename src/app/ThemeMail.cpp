/*
 * Joins the fixed greeting, link text and instructions into one HTML body, in which only the
 * address of the store page varies.
 */
#include "app/ThemeMail.h"

#include "platform/services/UrlOpener.h"

namespace zvp {

namespace {

constexpr const char* kGreeting =
    "Hi<br><br>I made this theme for you to use with Zelvora PRO for the iPhone/iPod, if you don't already have "
    "Zelvora PRO you can ...<br><br>";
constexpr const char* kLinkText = "Download Zelvora Pro from the App Store.";
constexpr const char* kHowTo =
    "<br><br>To use this theme with Zelvora Pro, just tap and hold your finger on the image in this email until "
    "the 'Save Image' dialog pops up, then tap 'Save Image'. The image is now in your Photo Album and ready to be "
    "imported by Zelvora Pro. Access the image through Zelvora Pro > Customize > Import Image";

}  // namespace

// Works in one pass over the input, so the "&" that begins an entity just written is not escaped a
// second time.
std::string htmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            // themeMailBody puts the address between single quotes, so an apostrophe left as it is
            // would end the attribute early.
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string themeMailBody(const std::optional<std::string>& storePageUrl) {
    std::string body = kGreeting;
    // The test for a value comes first, since an empty optional must not be dereferenced.
    if (storePageUrl && isWebUrl(*storePageUrl))
        body += "<a href='" + htmlEscaped(*storePageUrl) + "'>" + kLinkText + "</a>";
    else
        body += kLinkText;
    return body + kHowTo;
}

}  // namespace zvp
