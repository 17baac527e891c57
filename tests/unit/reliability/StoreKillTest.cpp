// Kill -9 of the settings store: child processes change the settings of a
// home through every registered writer (HomeWriter.h) and are killed with
// SIGKILL at random moments of their run. After each run the store must open
// cleanly, nothing may be set aside, and every acknowledged write must be
// there (a write cut short may or may not have landed, but all of one
// transaction or none of it).
#include "Campaign.h"
#include "ChildProcess.h"
#include "HomeWriter.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace zvp;
using namespace zvp::testing;

namespace {

// One home's result. Each worker thread fills a Tally of its own and the test body adds them up
// after the join, so the counters need no lock.
struct Tally {
    int kills = 0;             // runs killed while they ran
    int completed = 0;         // runs that ended by themselves before the kill
    int acknowledgedChecked = 0;
    int lost = 0;              // acknowledged writes not found
    std::vector<std::string> failures;  // lost writes, unclean stores, crashed writers
};

// A file that cannot be opened gives an empty string, so a failure message can still be built from
// it.
std::string fileText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class KillRun {
public:
    KillRun(fs::path home, unsigned seed) : home_(std::move(home)), random_(seed) {
        fs::create_directories(home_);
        for (const auto& make : homeWriterFactories()) writers_.push_back(make());
    }

    // How long each writer takes when left alone: the kills fall within it.
    void calibrate() {
        // These unkilled runs change the home like the later ones, so they are settled too;
        // otherwise the model would lag behind the store. The longer of two runs is kept for each
        // writer.
        for (auto& writer : writers_) {
            std::chrono::microseconds longest{0};
            for (int k = 0; k < 2; ++k) {
                const Attempt attempt = writer->plan(model_, random_);
                const auto start = std::chrono::steady_clock::now();
                ChildProcess child(ZVP_TEST_BINARY, withHome(attempt.args), attempt.input, errors().string());
                const ChildProcess::End end = child.wait();
                longest = std::max(longest, std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::steady_clock::now() - start));
                settle(*writer, attempt, end, child);
            }
            duration_.push_back(longest);
        }
    }

    Tally run(int kills) {
        // A run that ends before its kill does not count towards the target, so the loop may start
        // more children than kills. One settle() can add several failures, so the list may pass
        // five.
        while (tally_.kills < kills && tally_.failures.size() < 5) {
            const size_t w = random_() % writers_.size();
            HomeWriter& writer = *writers_[w];
            const Attempt attempt = writer.plan(model_, random_);
            // Any moment of the run, and half of the time its last part,
            // where the writes are (the start is mostly loading the binary).
            const int64_t d = duration_[w].count();
            // With d = 1,000,000 microseconds the kill falls in 0 to 1,250,000 or in 500,000 to
            // 1,100,000. Both ranges reach past d, so some runs end by themselves.
            std::uniform_int_distribution<int64_t> moment =
                random_() % 2 ? std::uniform_int_distribution<int64_t>(0, d * 5 / 4)
                              : std::uniform_int_distribution<int64_t>(d / 2, d * 11 / 10);
            ChildProcess child(ZVP_TEST_BINARY, withHome(attempt.args), attempt.input, errors().string());
            if (!child.started()) {
                tally_.failures.push_back("cannot start " ZVP_TEST_BINARY);
                break;
            }
            const ChildProcess::End end = child.killAfter(std::chrono::microseconds(moment(random_)));
            settle(writer, attempt, end, child);
        }
        return tally_;
    }

private:
    std::vector<std::string> withHome(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--home", home_.string()});
        return args;
    }
    // The file lies beside the home, not inside it, so the scan of the home never meets it.
    fs::path errors() const { return home_.string() + ".stderr"; }

    // Books the run's outcome in the model and checks the home.
    void settle(HomeWriter& writer, const Attempt& attempt, ChildProcess::End end, const ChildProcess& child) {
        const std::string what = writer.name() + " (run " + std::to_string(tally_.kills + tally_.completed) + ")";
        model_.mayHoldAnyValue(attempt.anyValue);
        if (end == ChildProcess::End::Exited && child.exitStatus() == 0) {
            ++tally_.completed;
            for (const Changes& step : attempt.steps) model_.acknowledge(step);
        } else if (end == ChildProcess::End::Killed) {
            ++tally_.kills;
            size_t done = 0;
            if (!attempt.stepDone.empty()) {
                std::istringstream lines(child.output());
                for (std::string line; std::getline(lines, line);)
                    if (line.rfind(attempt.stepDone, 0) == 0) ++done;
            }
            for (size_t k = 0; k < attempt.steps.size(); ++k) {
                if (k < done)
                    model_.acknowledge(attempt.steps[k]);
                else
                    model_.mayHave(attempt.steps[k]);
            }
        } else {
            tally_.failures.push_back(what + " ended by itself with status " + std::to_string(child.exitStatus()) +
                                      " or a signal: " + fileText(errors()));
            for (const Changes& step : attempt.steps) model_.mayHave(step);
        }

        auto store = UserDefaults::open(home_ / "settings.sqlite");
        if (store->condition() != StoreCondition::Durable)
            tally_.failures.push_back(what + ": the store does not open cleanly: " + store->problem());
        const SettingsModel::Check check = model_.checkAndSettle(store->entries());
        tally_.acknowledgedChecked += check.acknowledgedChecked;
        tally_.lost += int(check.lost.size());
        for (const std::string& lost : check.lost) tally_.failures.push_back(what + " lost " + lost);
        for (const auto& entry : fs::directory_iterator(home_))
            if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
                tally_.failures.push_back(what + ": the store was set aside as " + entry.path().string());
        for (const std::string& problem : writer.checkHome(home_)) tally_.failures.push_back(what + ": " + problem);
        checkNoDraftOutlivesAStart(what, end == ChildProcess::End::Exited && writer.startsTheProgram());
    }

    // A kill during an import may leave its hidden draft of a theme; a start
    // removes the drafts that are a minute old. Every draft seen after a run
    // is made a minute old here, so the next run that starts the program and
    // ends by itself must leave none of them.
    void checkNoDraftOutlivesAStart(const std::string& what, bool ranAStart) {
        std::error_code ec;
        if (ranAStart)
            for (const fs::path& draft : agedDrafts_)
                if (fs::exists(draft, ec))
                    tally_.failures.push_back(what + ": the stale draft " + draft.string() + " outlived a start");
        agedDrafts_.clear();
        for (fs::directory_iterator it(home_ / "Documents", ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().filename().string().rfind(".IMAGE.", 0) != 0) continue;
            fs::last_write_time(it->path(), fs::file_time_type::clock::now() - std::chrono::minutes(2), ec);
            agedDrafts_.push_back(it->path());
        }
    }

    fs::path home_;
    std::mt19937 random_;
    std::vector<std::unique_ptr<HomeWriter>> writers_;
    std::vector<std::chrono::microseconds> duration_;
    SettingsModel model_;
    Tally tally_;
    std::vector<fs::path> agedDrafts_;  // drafts of themes made stale after the last run
};

// The seed of every choice the runs make (writer, plan, moment of the kill):
// ZVP_KILL_SEED when set, so that a failing run can be tried again with the
// same choices (given the same number of homes; the moments stay fractions of
// each writer's measured run), else a fresh one.
unsigned killSeed() {
    const char* given = std::getenv("ZVP_KILL_SEED");
    if (!given) return std::random_device{}();
    unsigned seed = 0;
    const char* end = given + std::strlen(given);
    const auto [ptr, ec] = std::from_chars(given, end, seed);
    if (ec != std::errc() || ptr != end) {
        ADD_FAILURE() << "ZVP_KILL_SEED is not a whole number from 0 to " << UINT_MAX << ": \"" << given
                      << "\"; a fresh seed is used";
        return std::random_device{}();
    }
    return seed;
}

}  // namespace

TEST(StoreKill, EveryAcknowledgedWriteSurvivesAKillAtAnyMoment) {
    ASSERT_FALSE(homeWriterFactories().empty());
    const int kills = campaignSize(40, 1000);
    const int homes = campaignSize(2, int(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u)));
    const unsigned seed = killSeed();
    // Said first, so that a run that crashes or hangs can be replayed too.
    std::printf("kill seed %u (replay with ZVP_KILL_SEED=%u)\n", seed, seed);
    std::fflush(stdout);
    SCOPED_TRACE("replay with ZVP_KILL_SEED=" + std::to_string(seed));
    char pattern[] = "/tmp/zvp-kill-XXXXXX";
    const fs::path root = mkdtemp(pattern);

    std::vector<Tally> tallies(static_cast<size_t>(homes));
    std::vector<std::thread> workers;
    for (int h = 0; h < homes; ++h) {
        workers.emplace_back([&, h] {
            KillRun run(root / ("home" + std::to_string(h)), seed + unsigned(h));
            run.calibrate();
            tallies[size_t(h)] = run.run(kills / homes + (h < kills % homes ? 1 : 0));
        });
    }
    for (std::thread& worker : workers) worker.join();

    Tally total;
    for (const Tally& t : tallies) {
        total.kills += t.kills;
        total.completed += t.completed;
        total.acknowledgedChecked += t.acknowledgedChecked;
        total.lost += t.lost;
        total.failures.insert(total.failures.end(), t.failures.begin(), t.failures.end());
    }
    for (const std::string& failure : total.failures) ADD_FAILURE() << failure;
    if (total.failures.empty()) fs::remove_all(root);
    reportFigure("store kills", std::to_string(total.kills) + " (seed " + std::to_string(seed) + ", " +
                                    std::to_string(homeWriterFactories().size()) + " writers)");
    reportFigure("store runs completed", std::to_string(total.completed));
    reportFigure("store writes checked", std::to_string(total.acknowledgedChecked));
    reportFigure("store writes lost", std::to_string(total.lost));
    EXPECT_EQ(total.kills, kills);
}
