/*
 * Saves a mail draft as a message on disk and, if so set up, passes it to the desktop's mail
 * program. send() reads the attachment, makes a fresh folder in the Outbox, writes a copy of the
 * attachment and the composed message there, and then launches xdg-email with the subject, a
 * plain-text body and the copy. The folder comes before the hand-off, so the message stays on disk
 * whether or not a mail program takes it. Failures up to that point come back in the result; a
 * failing exit of xdg-email arrives later through the handler from whenHandOffFails().
 */
#include "platform/services/MailHandoff.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/services/MimeMessage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <system_error>

namespace zvp {

namespace {

constexpr off_t kMaxAttachmentBytes = 32 * 1024 * 1024;
constexpr const char* kMessageFileName = "message.eml";
constexpr int kMaxFoldersPerSecond = 1000;

// The whole of a regular file of at most 32 MB; a FIFO or a device is
// refused without a byte read from it.
bool readRegularFile(const std::filesystem::path& file, std::string* bytes, std::string* error) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the program's controlling one. Both matter because the file's type is
    // known only after the open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asked of the descriptor, not the path, so the file checked is the very one read below even
    // if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) *error = file.string() + " is not a regular file";
    if (ok && st.st_size > kMaxAttachmentBytes) {
        *error = file.string() + " is larger than 32 MB";
        ok = false;
    }
    if (ok) {
        bytes->resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        // One read may return less than asked, so it goes on until the size fstat gave is reached.
        // Bytes added to the file after that are left out.
        while (done < bytes->size()) {
            const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        bytes->resize(done);  // a file that shrank meanwhile gives what it has
    }
    ::close(fd);
    return ok;
}

// A plain file name of the attachment: no folders, no control characters.
std::string attachmentFileName(const MailDraft& draft) {
    std::string name = draft.attachmentName.empty() ? draft.attachmentFile.filename().string() : draft.attachmentName;
    // "a/b.csv" becomes "a_b.csv". The cast to unsigned keeps the bytes of UTF-8 letters, negative
    // as a signed char, from counting as control characters.
    std::replace_if(name.begin(), name.end(),
                    [](char c) { return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '_');
    // The attachment is written beside the message, so it may not take the message's name:
    // "message.eml" becomes "attachment-message.eml". The prefix also turns ".." into an ordinary
    // name.
    if (name.empty() || name == "." || name == ".." || name == kMessageFileName) name = "attachment-" + name;
    return name;
}

// Local time to the second, 20 characters with a four-digit year. Two messages within one second
// get the same stamp, which makeMessageFolder() tells apart by a number.
std::string folderStamp(double unixTime) {
    const time_t seconds = static_cast<time_t>(unixTime);
    tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "mail-%Y%m%d-%H%M%S", &local);
    return text;
}

std::string randomBoundary() {
    std::random_device device;
    char text[40];
    std::snprintf(text, sizeof text, "=_zelvora_%08x%08x", device(), device());
    return text;
}

// A new folder for one message: the stamp, or the stamp and a number. The
// Outbox must be a folder of the home itself, never a link: the message
// would be written wherever it points. The new folder is made in the Outbox
// that was checked, and nothing in it can be a link.
bool makeMessageFolder(const std::filesystem::path& outbox, const std::string& stamp,
                       std::filesystem::path* folder, std::string* error) {
    // Makes one level only, so the home must exist already. EEXIST says just that something has
    // this name; the open below finds out whether it is a folder.
    if (::mkdir(outbox.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot create " + outbox.string() + ": " + std::strerror(errno);
        return false;
    }
    const int outboxFd = ::open(outbox.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (outboxFd < 0) {
        // Saved at once, since lstat may overwrite errno. The link test comes before ENOTDIR
        // because the open can report a link with that same code.
        const int code = errno;
        struct stat found {};
        if (lstat(outbox.c_str(), &found) == 0 && S_ISLNK(found.st_mode))
            *error = outbox.string() + " is a symbolic link, not a folder of the home";
        else if (code == ENOTDIR)
            *error = outbox.string() + " is not a folder";
        else
            *error = "cannot open " + outbox.string() + ": " + std::strerror(code);
        return false;
    }
    // The bare stamp is tried first, then stamp-2 up to stamp-1000. mkdirat fails on an existing
    // name, so a folder is never shared by two messages, even with another process creating them
    // too.
    for (int n = 1; n <= kMaxFoldersPerSecond; ++n) {
        const std::string name = n == 1 ? stamp : stamp + "-" + std::to_string(n);
        *folder = outbox / name;
        if (::mkdirat(outboxFd, name.c_str(), 0700) == 0) {
            ::close(outboxFd);
            return true;
        }
        // Only a taken name is worth another number; an error such as a full disk would repeat for
        // each one.
        if (errno != EEXIST) break;
    }
    *error = "cannot create a folder in " + outbox.string() + ": " + std::strerror(errno);
    ::close(outboxFd);
    return false;
}

// Changes byte for byte, so a position found in the result is valid in the original too; hrefOf()
// relies on this.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The href value of an <a ...> tag's inside, quoted or bare.
std::string hrefOf(std::string_view tag) {
    const std::string lower = lowered(tag);
    size_t at = lower.find("href");
    if (at == std::string::npos) return {};
    at = lower.find('=', at);
    if (at == std::string::npos) return {};
    at = tag.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string::npos) return {};
    if (tag[at] == '\'' || tag[at] == '"') {
        // Ends at the same kind of quote that opened it, so the other kind may stand inside.
        // Without a closing quote the rest of the tag is taken.
        const size_t end = tag.find(tag[at], at + 1);
        return std::string(tag.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
    }
    const size_t end = tag.find_first_of(" \t\r\n", at);
    return std::string(tag.substr(at, end == std::string::npos ? std::string::npos : end - at));
}

// An empty result means the name is unknown. Names are matched in lower case only, and a
// non-breaking space becomes a plain one.
std::string decodedEntity(std::string_view name) {
    if (name == "amp") return "&";
    if (name == "lt") return "<";
    if (name == "gt") return ">";
    if (name == "quot") return "\"";
    if (name == "apos" || name == "#39") return "'";
    if (name == "nbsp") return " ";
    return {};
}

// Appends the character at html[i], an entity decoded; returns the index
// after it. An unknown entity stays as it is.
size_t appendCharacter(std::string_view html, size_t i, std::string& out) {
    if (html[i] == '&') {
        const size_t semicolon = html.find(';', i);
        // Allows names of up to five characters: in "&quot;" the semicolon is 5 after the
        // ampersand. A semicolon further on belongs to the text, as in "you & me; then".
        if (semicolon != std::string_view::npos && semicolon - i <= 6) {
            if (const std::string decoded = decodedEntity(html.substr(i + 1, semicolon - i - 1)); !decoded.empty()) {
                out += decoded;
                return semicolon + 1;
            }
        }
    }
    out += html[i];
    return i + 1;
}

std::string withEntitiesDecoded(std::string_view html) {
    std::string out;
    for (size_t i = 0; i < html.size();) i = appendCharacter(html, i, out);
    return out;
}

}  // namespace

// Keeps the text between tags, turns line and block tags into newlines and drops the other tags. A
// link's address follows its text in angle brackets, so that it survives in a plain body. A tag
// that is never closed ends the text.
std::string plainTextOfHtml(std::string_view html) {
    std::string text;
    std::string href;  // of the link being read
    for (size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            i = appendCharacter(html, i, text);
            continue;
        }
        const size_t end = html.find('>', i);
        if (end == std::string_view::npos) break;
        const std::string_view inside = html.substr(i + 1, end - i - 1);
        // The search starts at 1 so that a closing tag keeps its leading slash, while "br/" is
        // still cut to "br".
        const std::string tag = lowered(inside.substr(0, inside.find_first_of(" \t\r\n/", 1)));
        if (tag == "br" || tag == "p" || tag == "/p" || tag == "div" || tag == "/div") {
            text += '\n';
        } else if (tag == "a") {
            // Attribute values carry entities as well: "a=1&amp;b=2" must become "a=1&b=2" to work
            // as an address.
            href = withEntitiesDecoded(hrefOf(inside));
        } else if (tag == "/a" && !href.empty()) {
            text += " <" + href + ">";
            href.clear();
        }
        i = end + 1;
    }
    return text;
}

MailHandoff::MailHandoff(const Clock& clock, std::filesystem::path home, HandOff handOff, RunLoop* results)
    : clock_(clock), outbox_(std::move(home) / "Outbox"), handOff_(handOff), results_(results) {}

// Without a results loop the handler is empty and a failing exit goes unreported. The path is
// captured by value, since the exit comes after send() may have returned.
ProcessLauncher::ExitHandler MailHandoff::whenHandOffFails(const std::filesystem::path& messageFile,
                                                            HandOffFailed handOffFailed) {
    if (!results_) return {};
    return ProcessLauncher::onLoop(*results_, lifetime_, [messageFile, handOffFailed](int exitStatus) {
        // An unknown exit status is not taken for a failure, so the caller hears only of a
        // definite one.
        if (exitStatus == 0 || exitStatus == ProcessLauncher::kExitUnknown) return;
        trace::emit("mail failed " + messageFile.string() + ": xdg-email exited with " + std::to_string(exitStatus));
        if (handOffFailed) handOffFailed(messageFile);
    });
}

bool MailHandoff::canSendMail() const {
    switch (handOff_) {
    case HandOff::XdgEmail: return ProcessLauncher::findProgram("xdg-email").has_value();
    case HandOff::TraceOnly: return true;
    case HandOff::None: return false;
    }
    return false;
}

MailHandoff::Result MailHandoff::send(const MailDraft& draft, HandOffFailed handOffFailed) {
    Result result;
    MimeAttachment attachment{attachmentFileName(draft), draft.attachmentType, {}};
    // Read before any folder is made, so an unreadable attachment leaves nothing in the Outbox.
    if (!readRegularFile(draft.attachmentFile, &attachment.bytes, &result.error)) {
        consoleLog("mail: " + result.error);
        return result;
    }

    // Read once, so the folder's stamp and the time given to the message agree.
    const double now = clock_.wallSeconds();
    std::filesystem::path folder;
    if (!makeMessageFolder(outbox_, folderStamp(now), &folder, &result.error)) {
        consoleLog("mail: " + result.error);
        return result;
    }
    const std::filesystem::path attachmentCopy = folder / attachment.fileName;
    const std::filesystem::path messageFile = folder / kMessageFileName;
    const std::string message = composeMimeMessage(draft.subject, draft.htmlBody, attachment, now, randomBoundary());
    if (!writeFileAtomically(attachmentCopy, attachment.bytes, ExistingFile::Keep, &result.error) ||
        !writeFileAtomically(messageFile, message, ExistingFile::Keep, &result.error)) {
        consoleLog("mail: " + result.error);
        std::error_code ignored;
        // A half-written message is not left behind. The removal's own error goes to a separate
        // variable, so the caller still gets the reason the write failed.
        std::filesystem::remove_all(folder, ignored);
        return result;
    }
    // Set only once both files are written. With HandOff::None the result ends here: a saved
    // message, not handed off.
    result.messageFile = messageFile;
    trace::emit("mail " + messageFile.string());

    if (handOff_ == HandOff::TraceOnly) {
        result.handedOff = true;
    } else if (handOff_ == HandOff::XdgEmail) {
        std::error_code ec;
        // An absolute path does not depend on the folder the mail program resolves it from. If it
        // cannot be worked out, the path as built is passed.
        const std::filesystem::path absoluteCopy = std::filesystem::absolute(attachmentCopy, ec);
        // True here means that xdg-email was launched, not that the mail was sent.
        result.handedOff = launcher_
                               .spawn({"xdg-email", "--utf8", "--subject", draft.subject, "--body",
                                       plainTextOfHtml(draft.htmlBody), "--attach",
                                       ec ? attachmentCopy.string() : absoluteCopy.string()},
                                      whenHandOffFails(messageFile, std::move(handOffFailed)))
                               .has_value();
    }
    return result;
}

}  // namespace zvp
