#include "ServicesTestSupport.h"
#include "unit/TraceCapture.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/ProcessLauncher.h"
#include "platform/services/UrlOpener.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

using namespace zvp;
using namespace zvp::testing;

namespace {

// Whether pid is gone for good: reaped, not a zombie.
bool reaped(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

TEST(ProcessLauncher, StartsProgramsFromPathAndReapsEveryOne) {
    FakePrograms programs;
    programs.add("helper");
    ProcessLauncher launcher;
    std::vector<pid_t> pids;
    for (int i = 0; i < 5; ++i) {
        const std::optional<pid_t> pid = launcher.spawn({"helper", "run " + std::to_string(i)});
        ASSERT_TRUE(pid);
        pids.push_back(*pid);
    }
    // The pids may be probed only after this wait: kill with signal 0 also succeeds on a zombie,
    // so reaped() would be false for a child that has exited but not yet been collected.
    EXPECT_TRUE(waitFor([&] { return launcher.unreaped() == 0; }));
    for (const pid_t pid : pids) EXPECT_TRUE(reaped(pid)) << pid;
    EXPECT_EQ(programs.calls("helper").size(), 5u);

    // A failed spawn gives an empty optional, both for a name that is nowhere on PATH and for an
    // argument list without even a program name.
    EXPECT_FALSE(launcher.spawn({"no-such-helper"}));
    EXPECT_FALSE(launcher.spawn({}));
}

TEST(ProcessLauncher, TellsHowEachChildEndedFromItsReaperThread) {
    TempFolder folder;
    const struct {
        const char* script;
        // The status expected by the callback: the exit code itself, or 128 plus the signal number
        // for a killed child. SIGTERM is 15, so the last case gives 143.
        int status;
    } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -TERM $$", 128 + SIGTERM}};
    ProcessLauncher launcher;
    std::mutex mutex;
    // -2 marks a slot whose callback has not run yet. It must differ from every expected status,
    // here 0, 3 and 143, or the wait below would not end.
    std::vector<int> statuses(std::size(cases), -2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::filesystem::path program = folder / ("child" + std::to_string(i));
        writeFile(program, std::string("#!/bin/sh\n") + cases[i].script + "\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        // The index is captured by value because the loop has usually moved on by the time a child
        // ends. The vector and its mutex are shared by reference, as callbacks come from another
        // thread.
        ASSERT_TRUE(launcher.spawn({program.string()}, [&, i](int status) {
            std::lock_guard lock(mutex);
            statuses[i] = status;
        }));
    }
    // The lock is held only for one count and let go between polls, so that the callbacks can get
    // in to store their statuses.
    EXPECT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return std::count(statuses.begin(), statuses.end(), -2) == 0;
    }));
    std::lock_guard lock(mutex);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(statuses[i], cases[i].status) << cases[i].script;
}

TEST(ProcessLauncher, LooksOnlyInAbsolutePathFolders) {
    TempFolder folder;
    writeFile(folder / "tool", "#!/bin/sh\n");
    std::filesystem::permissions(folder / "tool", std::filesystem::perms::owner_all);
    writeFile(folder / "plain", "not executable");
    // The working directory belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    {
        // This PATH has three entries: an empty one, which by convention means the current folder,
        // then ".", then the absolute folder. All three lead to the same tool, so it is the
        // absolute result that shows which entry was used.
        ScopedEnv path("PATH", std::string(":.:") + folder.path().string());
        EXPECT_EQ(ProcessLauncher::findProgram("tool"), folder / "tool");
        // This file lies in a searched folder but was not given the execute permission that "tool"
        // got, so being present is not enough.
        EXPECT_EQ(ProcessLauncher::findProgram("plain"), std::nullopt);
    }
    {
        // Only the empty entry and "." are left. The tool is executable and in the current folder,
        // so finding nothing means that both entries were skipped.
        ScopedEnv path("PATH", std::string(":."));
        EXPECT_EQ(ProcessLauncher::findProgram("tool"), std::nullopt) << "the current folder is never searched";
    }
    std::filesystem::current_path(old);
}

TEST(UrlOpener, AcceptsWebLinksAndTheSchemesItIsGiven) {
    const UrlOpener web(UrlOpener::Mode::TraceOnly);
    // The extra scheme is given in mixed case while the table's link is in lower case, so the
    // match must ignore case. It adds to http and https and does not replace them.
    const UrlOpener store(UrlOpener::Mode::TraceOnly, {"ITMS-Apps"});
    const struct {
        const char* url;
        bool web;
        bool store;
    } cases[] = {
        {"https://example.com/reviews?id=1&type=Purple+Software", true, true},
        {"http://example.com", true, true},
        {"HTTPS://Example.com:8443/", true, true},
        {"https://user@example.com/", true, true},
        {"itms-apps://store.example/app/id1", false, true},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"ftp://example.com/", false, false},
        {"https://", false, false},
        {"https:///path", false, false},
        {"https://:80/", false, false},
        {"https:example.com", false, false},
        {"https://exa mple.com/", false, false},
        {"https://example.com/\nsecond line", false, false},
        {"https://example.com/caf\xC3\xA9", false, false},  // not encoded
        {"example.com", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(web.accepts(c.url), c.web) << c.url;
        EXPECT_EQ(store.accepts(c.url), c.store) << c.url;
    }
}

TEST(UrlOpener, HandsTheUrlToXdgOpenAsOneArgument) {
    FakePrograms programs;
    programs.add("xdg-open");
    UrlOpener opener(UrlOpener::Mode::Launch);
    // The semicolon, "$(", quotes, "&" and backquotes would all mean something to a shell. The URL
    // arriving unchanged as one argument shows that none of them was interpreted.
    const std::string url = "https://example.com/a;b$(touch%20x)'c'&d=`e`";
    std::string traced;
    traced = traceOf([&] {
        EXPECT_TRUE(opener.open(url));
        EXPECT_FALSE(opener.open("file:///etc/passwd"));
    });
    // The single line also proves that the refused file URL left no trace.
    EXPECT_EQ(traced, "trace open-url " + url + "\n");
    // The child runs on its own after open returns. The wait is an ASSERT because the next line
    // reads the first call.
    ASSERT_TRUE(waitFor([&] { return programs.calls("xdg-open").size() == 1; }));
    EXPECT_EQ(programs.calls("xdg-open")[0], std::vector<std::string>{url});
}

TEST(UrlOpener, TraceOnlyStartsNothingAndAMissingXdgOpenIsHarmless) {
    FakePrograms programs;
    programs.add("xdg-open");
    UrlOpener tracing(UrlOpener::Mode::TraceOnly);
    // In this mode open reports success for an accepted URL although no program is started.
    EXPECT_EQ(traceOf([&] { EXPECT_TRUE(tracing.open("https://example.com/")); }),
              "trace open-url https://example.com/\n");

    // PATH now names a folder that does not exist, so xdg-open cannot be found and open must
    // return false.
    ScopedEnv emptyPath("PATH", programs.folder().string() + "/nothing-here");
    UrlOpener launching(UrlOpener::Mode::Launch);
    EXPECT_FALSE(launching.open("https://example.com/"));
    // This covers both openers: neither the tracing one nor the launching one reached the fake.
    EXPECT_TRUE(programs.calls("xdg-open").empty());
}

TEST(UrlOpener, TellsOnTheLoopWhetherXdgOpenOpenedALinkOrAFolder) {
    FakePrograms programs;
    VirtualClock clock{0};
    RunLoop loop(clock);
    UrlOpener opener(UrlOpener::Mode::Launch, {}, &loop);
    TempFolder folder;
    std::vector<bool> outcomes;
    // No lock is needed here, unlike in the launcher's test: the outcomes arrive while this thread
    // pumps the loop.
    const auto record = [&](bool opened) { outcomes.push_back(opened); };

    programs.add("xdg-open");
    ASSERT_TRUE(opener.open("https://example.com/", record));
    ASSERT_TRUE(pumpUntil(loop, [&] { return outcomes.size() == 1; }));
    EXPECT_TRUE(outcomes[0]);

    programs.add("xdg-open", 4);  // xdg-open's "the action failed"
    const std::string traced = traceOf([&] {
        ASSERT_TRUE(opener.openFolder(folder.path(), record));
        ASSERT_TRUE(pumpUntil(loop, [&] { return outcomes.size() == 2; }));
    });
    EXPECT_FALSE(outcomes[1]);
    // The request is traced when it is made and the failure when the exit status comes back, so
    // both lines need the pumping inside traceOf.
    EXPECT_EQ(traced, "trace open-folder " + folder.path().string() + "\ntrace open-folder failed " +
                          folder.path().string() + ": xdg-open exited with 4\n");
    EXPECT_EQ(programs.calls("xdg-open").size(), 2u);

    // Only a folder, named in full, is handed on.
    EXPECT_FALSE(opener.openFolder(folder / "missing", record));
    EXPECT_FALSE(opener.openFolder("relative/folder", record));
    writeFile(folder / "file", "x");
    EXPECT_FALSE(opener.openFolder(folder / "file", record));
    // Runs whatever is queued, so that a callback made for one of the refused folders would show
    // up as a third outcome.
    loop.runPending();
    EXPECT_EQ(outcomes.size(), 2u);
}
