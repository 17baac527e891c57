/*
 * Checks how a mail draft becomes a message file in the home's Outbox and, where asked, a call of
 * xdg-email. The fixture writes a theme into a temporary home and sets up a recording xdg-email;
 * the tests send drafts and look at the Result, the files on disk and the recorded calls. A Python
 * script reads saved messages back, so that check does not rest on the code that wrote them. The
 * last test covers the plain text made from HTML.
 */
#include "ServicesTestSupport.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/services/MailHandoff.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zvp;
using namespace zvp::testing;

namespace {

constexpr const char* kSubject = "My Custom Zelvora Pro Theme!";
constexpr const char* kHtml =
    "Hi<br><br>I made this theme for you &amp; your friends.<br><br>"
    "<a href='https://store.example/app?id=1&amp;x=2'>Download Zelvora Pro from the App Store.</a>"
    "<br><br>Access the image through Zelvora Pro > Customize > Import Image";

// Bytes a text encoding would break: every byte value, line ends, a NUL.
std::string pngLikeBytes() {
    // The NULs come from the loop, not from this literal: 8 + 40 * 256 = 10,248 bytes in all.
    std::string bytes = "\x89PNG\r\n\x1a\n";
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

class MailHandoffTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This also brings home into being, which the symbolic link test needs before it can put a
        // link at home/Outbox.
        writeFile(theme, pngLikeBytes());
        programs.add("xdg-email");
    }

    // The default name differs from the file's own, IMAGE_0001.PNG, so a test can tell that the
    // draft names the attachment.
    MailDraft draft(const std::string& subject = kSubject, const std::string& name = "mytheme.jpg") const {
        return {subject, kHtml, theme, name, "image/png"};
    }

    // Runs the Python check; its complaints, or "" when the message is right.
    std::string problemsOf(const MailHandoff::Result& result, const std::string& subject, const std::string& name) {
        writeFile(folder / "expected.html", kHtml);
        ChildProcess check({"python3", testScript("check_mail.py"), result.messageFile.string(), subject,
                            (folder / "expected.html").string(), name, "image/png", theme.string()});
        EXPECT_TRUE(check.started()) << "python3 is needed to check the message";
        // Reads to the end of the output before waiting, so the script cannot block on a full
        // pipe.
        std::string problems;
        while (const std::optional<std::string> line = check.readLine()) problems += *line;
        // Ties the exit status to the output: a script that fails without a complaint fails the
        // test instead of passing for a right message.
        EXPECT_EQ(check.wait(), problems.empty() ? 0 : 1) << problems;
        return problems;
    }

    TempFolder folder;
    std::filesystem::path home = folder / "home";
    std::filesystem::path theme = home / "Documents" / "IMAGE_0001.PNG";
    FakePrograms programs;
    VirtualClock clock{1'751'371'389.0};  // 2025-07-01
};

}  // namespace

TEST_F(MailHandoffTest, SavesAMessageThatMailProgramsReadAndHandsItToXdgEmail) {
    MailHandoff mail(clock, home, MailHandoff::HandOff::XdgEmail);
    EXPECT_TRUE(mail.canSendMail());
    trace::setEnabled(true);
    ::testing::internal::CaptureStdout();
    const MailHandoff::Result result = mail.send(draft());
    const std::string traced = ::testing::internal::GetCapturedStdout();
    trace::setEnabled(false);

    ASSERT_TRUE(result.saved()) << result.error;
    EXPECT_TRUE(result.handedOff);
    EXPECT_EQ(result.messageFile.parent_path().parent_path(), home / "Outbox");
    EXPECT_EQ(traced, "trace mail " + result.messageFile.string() + "\n");
    EXPECT_EQ(problemsOf(result, kSubject, "mytheme.jpg"), "");

    const std::filesystem::path copy = result.messageFile.parent_path() / "mytheme.jpg";
    EXPECT_EQ(readFile(copy), pngLikeBytes());
    // xdg-email is a process of its own, so its call may be recorded only after send() has
    // returned.
    ASSERT_TRUE(waitFor([&] { return programs.calls("xdg-email").size() == 1; }));
    EXPECT_EQ(programs.calls("xdg-email")[0],
              (std::vector<std::string>{"--utf8", "--subject", kSubject, "--body",
                                        "Hi\n\nI made this theme for you & your friends.\n\n"
                                        "Download Zelvora Pro from the App Store. <https://store.example/app?id=1&x=2>"
                                        "\n\nAccess the image through Zelvora Pro > Customize > Import Image",
                                        "--attach", std::filesystem::absolute(copy).string()}));
}

TEST_F(MailHandoffTest, HeadersCarryAnyTextAndNoLineBreakGetsIntoThem) {
    MailHandoff mail(clock, home, MailHandoff::HandOff::None);
    std::string longSubject;
    // Each round is 25 bytes, 150 in all: more than a single RFC 2047 encoded word, at most 75
    // characters long, can hold.
    for (int i = 0; i < 6; ++i) longSubject += "Th\xC3\xA8me personnalis\xC3\xA9 \xE2\x9C\x93 ";
    // CR and LF each turn into a space, which keeps the Bcc text inside the subject. A subject
    // that already looks like an encoded word must come back letter for letter. Each slash of a
    // name turns into an underscore, so the file stays in the message's folder.
    const struct {
        std::string subject;
        std::string name;
        std::string seenSubject;
        std::string seenName;
    } cases[] = {
        {longSubject, "th\xC3\xA8me \xE2\x9C\x93.png", longSubject, "th\xC3\xA8me \xE2\x9C\x93.png"},
        {"Hi\r\nBcc: someone@example.com", "a\"b\\c.png", "Hi  Bcc: someone@example.com", "a\"b\\c.png"},
        {"=?UTF-8?B?Zm9v?=", "../../escape.png", "=?UTF-8?B?Zm9v?=", ".._.._escape.png"},
    };
    for (const auto& c : cases) {
        const MailHandoff::Result result = mail.send(draft(c.subject, c.name));
        ASSERT_TRUE(result.saved()) << result.error;
        EXPECT_FALSE(result.handedOff);
        EXPECT_EQ(problemsOf(result, c.seenSubject, c.seenName), "") << c.subject;
        EXPECT_TRUE(std::filesystem::exists(result.messageFile.parent_path() / c.seenName)) << c.name;
    }
}

TEST_F(MailHandoffTest, WithoutXdgEmailTheMessageIsOnlySavedEachInAFolderOfItsOwn) {
    ScopedEnv noPrograms("PATH", (folder / "empty").string());
    MailHandoff mail(clock, home, MailHandoff::HandOff::XdgEmail);
    EXPECT_FALSE(mail.canSendMail());
    const MailHandoff::Result first = mail.send(draft());
    const MailHandoff::Result second = mail.send(draft());  // in the same second
    ASSERT_TRUE(first.saved() && second.saved());
    EXPECT_FALSE(first.handedOff);
    EXPECT_EQ(first.messageFile.parent_path().filename().string().substr(0, 5), "mail-");
    // No test moves the clock, so both sends want the same folder name, and the second gets "-2"
    // added.
    EXPECT_EQ(second.messageFile.parent_path().filename(), first.messageFile.parent_path().filename().string() + "-2");
    EXPECT_TRUE(programs.calls("xdg-email").empty());

    // TraceOnly counts as able to send even with no program on the PATH; None does not.
    EXPECT_TRUE(MailHandoff(clock, home, MailHandoff::HandOff::TraceOnly).canSendMail());
    EXPECT_FALSE(MailHandoff(clock, home, MailHandoff::HandOff::None).canSendMail());
}

TEST_F(MailHandoffTest, AnAttachmentThatIsNoRegularFileSavesNothing) {
    // Nobody writes to this FIFO, so a plain open for reading would block the test.
    ASSERT_EQ(mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    writeFile(folder / "home-is-a-file" , "x");
    const struct {
        std::filesystem::path home;
        std::filesystem::path attachment;
        const char* what;
    } cases[] = {
        {home, folder / "missing.png", "missing"},
        {home, folder / "pipe.png", "a FIFO, refused without blocking"},
        {home, "/dev/zero", "a device"},
        {home, home, "a folder"},
        {folder / "home-is-a-file", theme, "no Outbox can be made"},
    };
    for (const auto& c : cases) {
        MailHandoff mail(clock, c.home, MailHandoff::HandOff::XdgEmail);
        MailDraft d = draft();
        d.attachmentFile = c.attachment;
        const MailHandoff::Result result = mail.send(d);
        EXPECT_FALSE(result.saved()) << c.what;
        EXPECT_FALSE(result.error.empty()) << c.what;
        EXPECT_FALSE(result.handedOff) << c.what;
    }
    // An Outbox may be left behind, but only an empty one. is_empty() throws on a missing folder,
    // so exists() is asked first.
    EXPECT_FALSE(std::filesystem::exists(home / "Outbox") && !std::filesystem::is_empty(home / "Outbox"));
    EXPECT_TRUE(programs.calls("xdg-email").empty());
}

// An Outbox that is a link, to a folder elsewhere or to nothing, is not
// written through: the mail is not saved, and the error says why.
TEST_F(MailHandoffTest, AnOutboxThatIsALinkSavesNothingThroughIt) {
    const std::filesystem::path elsewhere = folder / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    for (const std::filesystem::path& target : {elsewhere, folder / "nothing-there"}) {
        SCOPED_TRACE(target);
        std::filesystem::create_symlink(target, home / "Outbox");
        MailHandoff mail(clock, home, MailHandoff::HandOff::XdgEmail);
        const MailHandoff::Result result = mail.send(draft());
        EXPECT_FALSE(result.saved());
        EXPECT_EQ(result.error, (home / "Outbox").string() + " is a symbolic link, not a folder of the home");
        // Removes the link and not its target, so the next round can put its own link there.
        std::filesystem::remove(home / "Outbox");
    }
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    EXPECT_FALSE(std::filesystem::exists(folder / "nothing-there"));
    EXPECT_TRUE(programs.calls("xdg-email").empty());
}

TEST(PlainTextOfHtml, KeepsTheTextLineBreaksAndLinkAddresses) {
    // Each p or div tag, opening or closing, gives one line break. An escaped tag ends up as
    // visible text rather than being dropped as markup, an unknown entity stays as written, and a
    // tag left open to the end is dropped.
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"a<br>b<BR/>c<br />d", "a\nb\nc\nd"},
        {"<p>one</p><div>two</div>", "\none\n\ntwo\n"},
        {"<a href=\"https://x.example/\">X</a> and <a href='http://y.example/'>Y</a>",
         "X <https://x.example/> and Y <http://y.example/>"},
        {"<a name=top>no link</a> <a href=/a?b=1&amp;c=2>bare</a>", "no link bare </a?b=1&c=2>"},
        {"&lt;b&gt; &amp; &quot;q&quot; &#39;s&#39; &unknown; & alone", "<b> & \"q\" 's' &unknown; & alone"},
        {"<b>bold</b> <i>italic", "bold italic"},
        {"unclosed <tag", "unclosed "},
    };
    for (const auto& c : cases) EXPECT_EQ(plainTextOfHtml(c.html), c.text) << c.html;
}
