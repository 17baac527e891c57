// Hands an e-mail with an attachment to the desktop's mail program.
//
// send() saves the message first, as a MIME draft, in a folder of its own
// under Outbox/ (Outbox/mail-YYYYMMDD-HHMMSS/message.eml, a number added when
// that name exists), together with a copy of the attachment under the name
// the recipient sees. Then, where xdg-email is installed, it starts it with
// the subject, a plain-text form of the body and --attach that copy (an
// argument vector, no shell, never waited for). Without xdg-email the saved
// message is all, and the caller can say where it is; so it can when
// xdg-email ends with a failure (it does when no mail program is set up),
// told on the loop's thread.
//
// Thread contract: main thread. send() blocks only for writing the two small
// files.
#pragma once

#include "platform/services/ProcessLauncher.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zvp {

class Clock;
class RunLoop;

struct MailDraft {
    std::string subject;
    std::string htmlBody;
    std::filesystem::path attachmentFile;  // read when the mail is sent
    std::string attachmentName;            // the name the recipient sees; empty: the file's own
    std::string attachmentType = "application/octet-stream";
};

class MailHandoff {
public:
    enum class HandOff {
        XdgEmail,   // start xdg-email when it is on PATH
        TraceOnly,  // headless runs with a mail program: saved and traced, nothing started
        None,       // headless runs without one: saved only
    };

    // home: the program's home folder, which holds Outbox/. results: the
    // loop a failed hand-off is told on; none: it is not told.
    MailHandoff(const Clock& clock, std::filesystem::path home, HandOff handOff, RunLoop* results = nullptr);

    // Whether a mail program can take the message: xdg-email is on PATH
    // (XdgEmail), always (TraceOnly), never (None).
    bool canSendMail() const;

    struct Result {
        std::filesystem::path messageFile;  // the saved message; empty when nothing was saved
        bool handedOff = false;             // the mail program was started (or, TraceOnly, would be)
        std::string error;                  // why nothing was saved
        bool saved() const { return !messageFile.empty(); }
    };

    // Told on the results loop when the mail program, once started, exits
    // with a failure, with the saved message; traced as "mail failed FILE:
    // xdg-email exited with N".
    using HandOffFailed = std::function<void(const std::filesystem::path& messageFile)>;

    // Saves the message and hands it on; traced as "mail FILE". An
    // attachment that is missing, not a regular file or over 32 MB saves
    // nothing and says why.
    Result send(const MailDraft& draft, HandOffFailed handOffFailed = {});

private:
    // What the launcher runs when xdg-email ends: a failure is posted.
    ProcessLauncher::ExitHandler whenHandOffFails(const std::filesystem::path& messageFile,
                                                  HandOffFailed handOffFailed);

    const Clock& clock_;
    std::filesystem::path outbox_;
    HandOff handOff_;
    RunLoop* results_;
    // Held by the hand-off alone: failures posted to the loop after it is
    // gone find it gone and do nothing.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    ProcessLauncher launcher_;  // last: its reaper thread ends first
};

// The plain text of a simple HTML body, for mail programs that take only
// text: line breaks and paragraphs become new lines, a link becomes its
// text followed by its address in angle brackets, other tags are dropped and
// the common entities decoded.
std::string plainTextOfHtml(std::string_view html);

}  // namespace zvp
