// Odd batteries from sysfs: power-supply folders a broken driver, a hostile
// user or a strange machine could present, read by the sysfs source and by
// the real program (--battery sysfs:DIR). None may crash or hang either;
// each gives the reading the source's rules say (SysfsBatterySource.h).
// The campaign also reports how long the slowest read took, the work the
// watcher does for every change: a figure to read, never a test's bound.
#include "Campaign.h"
#include "ProgramReading.h"
#include "unit/device/FakePowerSupply.h"

#include "platform/device/Device.h"
#include "platform/device/SysfsBatterySource.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace zvp;
using zvp::testing::Attributes;
using zvp::testing::FakePowerSupply;

namespace {

Attributes battery(const std::string& capacity, const std::string& status) {
    return {{"type", "Battery"}, {"capacity", capacity}, {"status", status}};
}
const Attributes kMainsOnline = {{"type", "Mains"}, {"online", "1"}};

using Make = std::function<void(FakePowerSupply&, const fs::path& root)>;

// One battery BAT0 with these attributes.
Make one(Attributes attributes) {
    // The attributes are captured by value because the maker runs long after this call has
    // returned, when the caller's temporary is gone.
    return [attributes](FakePowerSupply& fake, const fs::path&) { fake.add("BAT0", attributes); };
}
// BAT0 with a capacity of 50, discharging, and then its attribute made odd.
Make oddAttribute(const std::string& name, std::function<void(const fs::path&)> make) {
    // The rest of the battery stays sound, so the expected reading shows what the one odd
    // attribute costs: a bad capacity loses the level but keeps Unplugged, a bad status keeps the
    // 0.5, and a bad type leaves no battery at all.
    return [name, make](FakePowerSupply& fake, const fs::path& root) {
        fake.add("BAT0", battery("50", "Discharging"));
        // The regular file has to go first: a FIFO, a link or a folder cannot be made under a name
        // that is already taken.
        fs::remove(root / "BAT0" / name);
        make(root / "BAT0" / name);
    };
}
// Opening a FIFO for reading in the plain blocking way waits for a writer, and none ever comes
// here, so a careless read would hang. A failed assertion leaves only this helper, not the test
// that called it.
void fifo(const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }
// The device never reports an end of file: a read that goes on until the end would neither return
// nor stop taking memory.
void endless(const fs::path& p) { fs::create_symlink("/dev/zero", p); }
void huge(const fs::path& p) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is stretched. The file starts with a valid 50, yet the level is expected to be unknown:
    // its size alone must rule it out.
    std::ofstream(p) << "50\n";
    fs::resize_file(p, 1ull << 30);  // sparse: no disk is used
}
// A folder can be opened for reading; it is the read after it that fails, so this reaches another
// error path than a missing file does.
void folder(const fs::path& p) { fs::create_directory(p); }
// The name is there when the folder is listed, but opening it fails as if there were no file.
void dangling(const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); }
void looping(const fs::path& p) {
    // The two links point at each other, so resolving either of them ends in an error and never in
    // a file.
    fs::create_symlink(p.string() + ".b", p);
    fs::create_symlink(p, p.string() + ".b");
}
// Writes exactly the bytes of the string, zero bytes included, and adds no newline. An existing
// file is emptied first, so a reader at the same moment can find it empty.
void text(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

struct Case {
    const char* what;
    // Run on a fresh fake folder for each case, so cases cannot affect one another and may stand
    // in any order.
    Make make;
    // A level of -1 stands for unknown. Together with Unplugged it means a battery without a
    // usable level, together with Unknown no battery at all.
    BatteryReading expected;
};

std::vector<Case> oddFolders() {
    // The difference between the first two also decides the status command's exit code: 0 for a
    // battery whose level is unknown, 1 for no battery.
    const BatteryReading unknownUnplugged{-1.0f, BatteryState::Unplugged}, none{-1.0f, BatteryState::Unknown},
        half{0.5f, BatteryState::Unplugged};
    // Two kinds of bad number are told apart. One that is merely too high is cut, so 150 gives
    // 1.0, while a negative one, text after the digits, hexadecimal, nan, inf or an overflow such
    // as 1e400 gives an unknown level and never 0. Blanks around the number are allowed, and of
    // two lines only the first counts, so 42 and 43 give 0.42.
    return {
        {"capacity 150", one(battery("150", "Discharging")), {1.0f, BatteryState::Unplugged}},
        {"capacity -1", one(battery("-1", "Discharging")), unknownUnplugged},
        {"empty capacity", one(battery("", "Discharging")), unknownUnplugged},
        {"capacity abc", one(battery("abc", "Discharging")), unknownUnplugged},
        {"capacity 42abc", one(battery("42abc", "Discharging")), unknownUnplugged},
        {"capacity with blanks around it", one(battery("  42\t", "Discharging")), {0.42f, BatteryState::Unplugged}},
        {"capacity 4.2e1", one(battery("4.2e1", "Discharging")), {0.42f, BatteryState::Unplugged}},
        {"capacity 0x2a", one(battery("0x2a", "Discharging")), unknownUnplugged},
        {"capacity nan", one(battery("nan", "Discharging")), unknownUnplugged},
        {"capacity inf", one(battery("inf", "Discharging")), unknownUnplugged},
        {"capacity 1e400", one(battery("1e400", "Discharging")), unknownUnplugged},
        {"capacity of two lines", one(battery("42\n43", "Discharging")), {0.42f, BatteryState::Unplugged}},
        {"capacity of binary junk", oddAttribute("capacity", [](auto p) { text(p, std::string("\0\xff\x01", 3)); }),
         unknownUnplugged},
        {"capacity longer than a page", oddAttribute("capacity", [](auto p) { text(p, std::string(5000, '4')); }),
         unknownUnplugged},
        {"capacity a FIFO", oddAttribute("capacity", fifo), unknownUnplugged},
        {"capacity an endless device", oddAttribute("capacity", endless), unknownUnplugged},
        {"capacity a 1 GB file", oddAttribute("capacity", huge), unknownUnplugged},
        {"capacity a folder", oddAttribute("capacity", folder), unknownUnplugged},
        {"capacity a dangling link", oddAttribute("capacity", dangling), unknownUnplugged},
        {"capacity a link loop", oddAttribute("capacity", looping), unknownUnplugged},
        {"status a FIFO", oddAttribute("status", fifo), half},
        {"status an endless device", oddAttribute("status", endless), half},
        {"type a FIFO", oddAttribute("type", fifo), none},
        {"type a 1 GB file", oddAttribute("type", huge), none},
        {"Not charging at 80 % on mains",
         [](FakePowerSupply& f, const fs::path&) {
             // Paired with the next case, which has no mains: both expect Full, so for this status
             // mains makes no difference.
             f.add("AC", kMainsOnline);
             f.add("BAT0", battery("80", "Not charging"));
         },
         {0.8f, BatteryState::Full}},
        {"Not charging at 80 % without mains", one(battery("80", "Not charging")), {0.8f, BatteryState::Full}},
        {"Full at 30 %", one(battery("30", "Full")), {0.3f, BatteryState::Full}},
        {"a status in lower case", one(battery("50", "charging")), half},
        {"Discharging while mains is online",
         [](FakePowerSupply& f, const fs::path&) {
             // The battery's own word wins: mains being online must not turn Discharging into
             // anything else.
             f.add("AC", kMainsOnline);
             f.add("BAT0", battery("60", "Discharging"));
         },
         {0.6f, BatteryState::Unplugged}},
        {"Unknown at 100 % on mains",
         [](FakePowerSupply& f, const fs::path&) {
             // With the status Unknown it is mains that decides: online at 100 % gives Full, where
             // without mains the state would be Unplugged.
             f.add("AC", kMainsOnline);
             f.add("BAT0", battery("100", "Unknown"));
         },
         {1.0f, BatteryState::Full}},
        {"mains online a FIFO, status Unknown",
         [](FakePowerSupply& f, const fs::path& root) {
             f.add("AC", {{"type", "Mains"}});
             // Made by hand, because the other attributes are regular files. An online that cannot
             // be read counts as not online, hence Unplugged.
             fifo(root / "AC" / "online");
             f.add("BAT0", battery("60", "Unknown"));
         },
         {0.6f, BatteryState::Unplugged}},
        {"two batteries, one dead without any reading",
         [](FakePowerSupply& f, const fs::path&) {
             f.add("BAT0", battery("42", "Discharging"));
             // A battery without any level is left out of the mean; counted as 0 it would pull 42
             // % down to 21 %.
             f.add("BAT1", {{"type", "Battery"}});
         },
         {0.42f, BatteryState::Unplugged}},
        {"two batteries, one dead at 0 % with no full energy",
         [](FakePowerSupply& f, const fs::path&) {
             f.add("BAT0", {{"type", "Battery"}, {"capacity", "80"}, {"status", "Discharging"},
                            {"energy_full", "50000000"}});
             // Here the second battery does have a level, so it counts. Its full energy of 0
             // cannot serve as a weight: weighting would give 0.8, as if it were not there, while
             // the plain mean of 80 and 0 gives the expected 0.4.
             f.add("BAT1", {{"type", "Battery"}, {"capacity", "0"}, {"status", "Discharging"}, {"energy_full", "0"}});
         },
         {0.4f, BatteryState::Unplugged}},
        {"two batteries, one removed",
         [](FakePowerSupply& f, const fs::path&) {
             f.add("BAT0", battery("42", "Discharging"));
             // A present of 0 takes the battery out although it has a capacity; with that 0 in the
             // mean the level would be 0.21.
             f.add("BAT1", {{"type", "Battery"}, {"present", "0"}, {"capacity", "0"}, {"status", "Unknown"}});
         },
         {0.42f, BatteryState::Unplugged}},
        {"two batteries, one charging, one full",
         [](FakePowerSupply& f, const fs::path&) {
             f.add("BAT0", battery("100", "Full"));
             // The mean of 100 and 60 is 0.8, and one battery that charges outweighs one that is
             // full.
             f.add("BAT1", battery("60", "Charging"));
         },
         {0.8f, BatteryState::Charging}},
        {"a supply that is a file, not a folder",
         [](FakePowerSupply& f, const fs::path& root) {
             f.add("BAT0", battery("42", "Discharging"));
             text(root / "BAT1", "Battery\n");
         },
         {0.42f, BatteryState::Unplugged}},
        {"a supply linked from elsewhere, as sysfs does",
         [](FakePowerSupply& f, const fs::path& root) {
             // The real folder lies one level down, under a name that is no supply itself, so the
             // battery is found only through the link made next.
             f.add(".devices/BAT0", battery("42", "Discharging"));
             fs::create_symlink(root / ".devices/BAT0", root / "BAT0");
         },
         {0.42f, BatteryState::Unplugged}},
        {"a supply link that dangles",
         [](FakePowerSupply& f, const fs::path& root) {
             f.add("BAT0", battery("42", "Discharging"));
             fs::create_symlink(root / "gone", root / "BAT1");
         },
         {0.42f, BatteryState::Unplugged}},
        {"a supply link back to the folder itself",
         [](FakePowerSupply& f, const fs::path& root) {
             f.add("BAT0", battery("42", "Discharging"));
             // Seen through this link the folder has no type of its own, so it is no battery. A
             // search that went down through links would go round for ever.
             fs::create_symlink(root, root / "BAT1");
         },
         {0.42f, BatteryState::Unplugged}},
        {"energy now above energy full", one({{"type", "Battery"}, {"energy_now", "70000000"},
                                              {"energy_full", "50000000"}, {"status", "Discharging"}}),
         {1.0f, BatteryState::Unplugged}},
        {"no full energy, design 0", one({{"type", "Battery"}, {"energy_now", "5000000"}, {"energy_full", "0"},
                                          {"energy_full_design", "0"}, {"status", "Discharging"}}),
         unknownUnplugged},
        {"a negative energy now", one({{"type", "Battery"}, {"energy_now", "-5000"}, {"energy_full", "50000000"},
                                       {"status", "Discharging"}}),
         unknownUnplugged},
        {"charges with a voltage that is no number",
         one({{"type", "Battery"}, {"charge_now", "1500000"}, {"charge_full", "3000000"},
              {"voltage_min_design", "abc"}, {"status", "Discharging"}}),
         half},
        {"type in lower case", one({{"type", "battery"}, {"capacity", "50"}, {"status", "Discharging"}}), none},
        {"type with a trailing blank", one({{"type", "Battery "}, {"capacity", "50"}, {"status", "Discharging"}}),
         half},
        {"scope Device", one({{"type", "Battery"}, {"scope", "Device"}, {"capacity", "50"}}), none},
        {"scope System", one({{"type", "Battery"}, {"scope", "System"}, {"capacity", "50"}, {"status", "Discharging"}}),
         half},
        {"thirty-two batteries",
         [](FakePowerSupply& f, const fs::path&) {
             // All have the same level, so the mean is 0.5 however many of them are read; the case
             // is about their number.
             for (int n = 0; n < 32; ++n) f.add("BAT" + std::to_string(n), battery("50", "Discharging"));
         },
         half},
        {"an empty folder", [](FakePowerSupply&, const fs::path&) {}, none},
    };
}

}  // namespace

TEST(OddSysfsBatteries, EachFolderGivesTheReadingOfTheRulesInTheSourceAndTheProgram) {
    const std::vector<Case> cases = oddFolders();
    auto slowest = std::chrono::microseconds(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePowerSupply fake;
        // The folder is complete before anything reads it, so the three readings below see the
        // same files.
        c.make(fake, fake.folder());
        const std::string product = fake.productNameFile("");

        // The clock starts after the product name file has been made, so the figure covers the
        // read alone.
        const auto start = std::chrono::steady_clock::now();
        const BatteryReading read = SysfsBatterySource::read(fake.folder(), product);
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        slowest = std::max(slowest, took);
        // A tolerance, since the level may come out of a division or a mean; the state has to
        // match exactly.
        EXPECT_NEAR(read.level, c.expected.level, 1e-6);
        EXPECT_EQ(read.state, c.expected.state);

        // The program reads the folder through the same source (this
        // machine's product name is its own: no case depends on it).
        const zvp::testing::ProgramReading program =
            zvp::testing::readingOfProgram({"--battery", "sysfs:" + fake.folder()}, fake.folder() + ".home");
        // The program exits with 0 even where there is no battery, unlike the status further down.
        EXPECT_EQ(program.status, 0) << program.errors;
        // An assertion and not an expectation, because the next lines dereference the optional
        // reading.
        ASSERT_TRUE(program.reading) << program.errors;
        EXPECT_NEAR(program.reading->level, c.expected.level, 1e-6);
        EXPECT_EQ(program.reading->state, c.expected.state);
        // So does the status; a folder without a battery (no state at all) is exit 1.
        const zvp::testing::ProgramReading status =
            zvp::testing::readingOfStatus({"--battery", "sysfs:" + fake.folder()}, fake.folder() + ".home");
        EXPECT_EQ(status.status, c.expected.state == BatteryState::Unknown ? 1 : 0) << status.errors;
        if (c.expected.state != BatteryState::Unknown) {
            ASSERT_TRUE(status.reading) << status.errors;
            // Coarser than the check of the program, yet still far finer than one percent, which
            // is 0.01 of a level.
            EXPECT_NEAR(status.reading->level, c.expected.level, 1e-4);
            EXPECT_EQ(status.reading->state, c.expected.state);
        }
        // The home lies beside the fake folder and not in it, so that it is never listed as a
        // supply; for the same reason it has to be removed separately.
        fs::remove_all(fake.folder() + ".home");
    }
    zvp::testing::reportFigure("sysfs folders tried", std::to_string(cases.size()));
    zvp::testing::reportFigure("slowest sysfs read", std::to_string(slowest.count()) + " us");
}

TEST(OddSysfsBatteries, AFolderThatIsNotThereOrNotAFolderIsNoBattery) {
    FakePowerSupply fake;
    // The file lies in the fake folder, but it is the file's own path that is given as the battery
    // folder.
    const std::string file = fake.folder() + "/not-a-folder";
    std::ofstream(file) << "Battery\n";
    for (const std::string& folder : {fake.folder() + "/missing", file}) {
        SCOPED_TRACE(folder);
        // Compared exactly, since no arithmetic stands behind this reading.
        EXPECT_EQ(SysfsBatterySource::read(folder, fake.productNameFile("")), BatteryReading{});
        // The home may lie inside the fake folder here, because the folder being read is another
        // path.
        const auto program = zvp::testing::readingOfProgram({"--battery", "sysfs:" + folder}, fake.folder() + "/home");
        EXPECT_EQ(program.status, 0) << program.errors;
        ASSERT_TRUE(program.reading) << program.errors;
        EXPECT_EQ(*program.reading, BatteryReading{});
    }
}

namespace {

// The sysfs source behind the device object on a virtual clock, with a
// one-second tick beside it as the program has; readings arrive from the
// watcher thread when the fallback timer asks for them.
struct RunningSource : ::testing::Test {
    // The order of these members matters: they are destroyed from the last to the first, so the
    // timer and the device go while the loop, the clock and the folder they were built on still
    // exist.
    FakePowerSupply fake;
    VirtualClock clock{1'766'000'000.0};
    RunLoop loop{clock};
    NotificationCenter center{loop};
    std::unique_ptr<Device> device;
    std::shared_ptr<Timer> tick;
    int ticks = 0;

    // Not done in SetUp, so that a test can prepare the folder before the source first looks at
    // it.
    void start() {
        device = std::make_unique<Device>(
            loop, center, std::make_unique<SysfsBatterySource>(fake.folder(), fake.productNameFile("")),
            DeviceInfo{"iPad", "12", "iPad2,1", "ID"});
        device->setBatteryMonitoringEnabled(true);
        // The timer's block holds a bare pointer to this fixture, so the timer must be invalidated
        // before the fixture goes; TearDown does that.
        tick = Timer::scheduled(loop, 1.0, TimerRepeat::Repeating, [this](Timer&) {
            ++ticks;
            (void)device->batteryLevel();
        });
    }
    // Both checks allow for a test that ended before start was called.
    void TearDown() override {
        if (tick) tick->invalidate();
        if (device) device->setBatteryMonitoringEnabled(false);
    }

    // The program's seconds until the fallback read has come in and the
    // device reports `expected` (a guard of a few seconds of real time
    // against a hang, never a bound on how long it takes).
    bool reaches(BatteryReading expected) {
        // Real time, while the loop runs on the virtual clock. With a pause of a millisecond in
        // each turn, five seconds allow at most about 5000 turns, which is 5000 seconds of the
        // program's time.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < giveUp) {
            loop.advanceBy(1.0);
            if (BatteryReading{device->batteryLevel(), device->batteryState()} == expected) return true;
            // The read happens on another thread in real time, which advancing the virtual clock
            // does not provide; the pause lets it finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

}  // namespace

TEST_F(RunningSource, FollowsABatteryThatComesLateChangesShapeAndGoes) {
    start();
    EXPECT_EQ(device->batteryLevel(), -1.0f);
    EXPECT_EQ(device->batteryState(), BatteryState::Unknown);
    const fs::path capacity = fs::path(fake.folder()) / "BAT0" / "capacity";
    // The steps build on one another, each changing the folder the one before has left, so their
    // order cannot be changed freely.
    const struct {
        const char* what;
        std::function<void()> change;
        BatteryReading expected;
    } steps[] = {
        {"a battery appears late", [&] { fake.add("BAT0", battery("50", "Discharging")); },
         {0.5f, BatteryState::Unplugged}},
        {"its capacity vanishes", [&] { fs::remove(capacity); }, {-1.0f, BatteryState::Unplugged}},
        {"a FIFO takes its place", [&] { fifo(capacity); }, {-1.0f, BatteryState::Unplugged}},
        {"a capacity again, plugged in",
         [&] {
             // The FIFO is removed first, since opening it for writing would wait for a reader.
             // Between the two writes the watcher may see 51 % still discharging; that does no
             // harm, as the wait goes on until both have arrived.
             fs::remove(capacity);
             fake.set("BAT0", "capacity", "51");
             fake.set("BAT0", "status", "Charging");
         },
         {0.51f, BatteryState::Charging}},
        {"a second battery, dead", [&] { fake.add("BAT1", {{"type", "Battery"}, {"status", "Unknown"}}); },
         {0.51f, BatteryState::Charging}},
        {"the first battery is removed", [&] { fs::remove_all(fs::path(fake.folder()) / "BAT0"); },
         {-1.0f, BatteryState::Unplugged}},
        {"every battery goes", [&] { fs::remove_all(fs::path(fake.folder()) / "BAT1"); },
         {-1.0f, BatteryState::Unknown}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Where a step expects the same reading as the one before, as the FIFO does, this can hold
        // at once. The next step with a new reading then shows that the watcher still answers.
        EXPECT_TRUE(reaches(step.expected)) << "the device reports " << device->batteryLevel() << "/"
                                            << batteryStateName(device->batteryState());
    }
    // The tick ran on the same loop all along, so waiting for the battery did not keep other
    // timers from firing.
    EXPECT_GT(ticks, 0);
}

// Files that vanish and come back while the watcher reads them: every read
// gives one of the readings the folder could have had, none hangs or crashes.
TEST(OddSysfsBatteries, FilesThatVanishWhileTheyAreReadGiveAReadingOfOneOfTheirStates) {
    FakePowerSupply fake;
    fake.add("BAT0", battery("50", "Discharging"));
    const fs::path dir = fs::path(fake.folder()) / "BAT0";
    std::atomic<bool> stop{false};
    // The thread uses the folder path and the flag by reference, so it must be joined before they
    // go out of scope.
    std::thread churn([&] {
        for (unsigned n = 0; !stop; ++n) {
            // Errors go into this value because files are often missing here, and an exception
            // leaving the thread would end the whole process.
            std::error_code ec;
            fs::remove(dir / "capacity", ec);
            // The capacity goes round in threes: a whole 50 moved into place by a rename, so never
            // seen half written; then a bare 5; then none, as the third round only removes it.
            if (n % 3 == 0) text(dir / "capacity.new", "50\n"), fs::rename(dir / "capacity.new", dir / "capacity", ec);
            if (n % 3 == 1) text(dir / "capacity", "5");  // a write caught half way
            // Of every seven rounds the status is missing in the first three and back from the
            // fourth on.
            if (n % 7 == 0) fs::remove(dir / "status", ec);
            if (n % 7 == 3) text(dir / "status", "Discharging\n");
        }
    });
    const int reads = zvp::testing::campaignSize(2000, 50000);
    auto slowest = std::chrono::microseconds(0);
    int odd = 0;
    for (int k = 0; k < reads; ++k) {
        const auto start = std::chrono::steady_clock::now();
        const BatteryReading r = SysfsBatterySource::read(fake.folder(), fake.productNameFile(""));
        slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - start));
        // The levels the folder can give: -1 while the capacity is missing or empty, 0.5 for the
        // whole 50 and 0.05 for the bare 5.
        const bool levelOk = r.level == -1.0f || r.level == 0.5f || r.level == 0.05f;
        const bool stateOk = r.state == BatteryState::Unplugged;  // Discharging, or unknown without mains
        // Counted and checked once after the loop, so a fault does not print thousands of lines.
        // An assertion in the loop could return while the thread is still running, and destroying
        // a running thread ends the process.
        if (!levelOk || !stateOk) ++odd;
    }
    stop = true;
    churn.join();
    EXPECT_EQ(odd, 0);
    zvp::testing::reportFigure("reads of a churning folder", std::to_string(reads) + ", slowest " +
                                                                std::to_string(slowest.count()) + " us");
}
