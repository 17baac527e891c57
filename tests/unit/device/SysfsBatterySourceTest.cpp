/*
 * Checks how SysfsBatterySource turns a power supply folder into a level, a state, a time left and
 * a measurement. The table tests build a FakePowerSupply for each row, write its supplies as
 * attribute files and compare what the static read(), available() or sample() makes of them. The
 * other tests start a source on a RunLoop with a virtual clock, change an attribute and advance
 * the clock by the fallback interval. Where a watcher thread takes the reading, they must also
 * wait in real time for it to reach the loop; where the loop reads the folder itself, the result
 * is there when advanceBy returns.
 */
#include "FakePowerSupply.h"
#include "LoopWaits.h"
#include "unit/ProcessState.h"

#include "platform/device/SysfsBatterySource.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

using namespace zvp;
using zvp::testing::Attributes;
using zvp::testing::FakePowerSupply;

namespace {

// One supply of the fake folder: the name of its subfolder and the attributes in it, by file name.
struct Supply {
    std::string name;
    Attributes attributes;
};

// One row of the read() table. An expected level of -1 means no reading, which differs from no
// battery: a battery with an unreadable level still has a state and leaves available true.
struct Case {
    const char* what;
    std::vector<Supply> supplies;
    BatteryReading expected;
    bool available = true;
    const char* productName = "";  // what the firmware calls the machine
};

// Values are passed as text, so a row can also give what a driver might write but no parser should
// accept, such as "n/a" or an empty string.
Attributes battery(const std::string& capacity, const std::string& status) {
    return {{"type", "Battery"}, {"capacity", capacity}, {"status", status}};
}

// Entries of more win over those of base. The base is taken by value, so the shared attribute sets
// the rows start from stay as they are.
Attributes with(Attributes base, const Attributes& more) {
    for (const auto& [k, v] : more) base[k] = v;
    return base;
}

// Leaves the attribute out altogether, which is another case than an empty value. A name that is
// not in base changes nothing.
Attributes without(Attributes base, const std::string& name) {
    base.erase(name);
    return base;
}

// The mains supply decides how a battery status of "Unknown" is read: at 60 % it means charging
// with the mains online and unplugged with them offline.
const Attributes kMains = {{"type", "Mains"}, {"online", "1"}};
const Attributes kMainsOff = {{"type", "Mains"}, {"online", "0"}};

// A battery that reports energies (µWh) or charges (µAh) and no capacity.
Attributes energyBattery(const std::string& now, const std::string& full, const std::string& status) {
    // The values are in millionths, so "10000000" is 10 Wh.
    return {{"type", "Battery"}, {"energy_now", now}, {"energy_full", full}, {"status", status}};
}
// A charge becomes an energy only through a voltage: 4000000 µAh at 3.8 V are 15.2 Wh.
Attributes chargeBattery(const std::string& now, const std::string& full, const std::string& status) {
    return {{"type", "Battery"}, {"charge_now", now}, {"charge_full", full}, {"status", status}};
}

}  // namespace

// Covers the order in which the sources of a level are tried, the weights of several batteries,
// the joint state, and which supplies count as batteries at all.
TEST(SysfsBatterySource, ReadsAndCombinesTheBatteriesOfTheFolder) {
    // Levels are weighted by full capacity: 80 % of 30 Wh and 20 % of 10 Wh give (24 + 2) / 40 =
    // 0.65. If one battery has no usable weight, all count the same: (80 + 20) / 2 = 50 %. In
    // these rows one charging battery makes the whole charging, and a discharging one beside a
    // full one makes it unplugged. The assumed 10 V turn 2400000 µAh into 24 Wh, equal to the
    // other battery's, hence 0.5. Two weights of 1e308 would overflow a double if simply added,
    // yet must still average to 0.5.
    const Case cases[] = {
        {"one discharging", {{"BAT0", battery("42", "Discharging")}}, {0.42f, BatteryState::Unplugged}},
        {"mains supply ignored", {{"AC", kMains}, {"BAT0", battery("57", "Charging")}},
         {0.57f, BatteryState::Charging}},
        {"weighted by energy_full",
         {{"BAT0", with(battery("80", "Charging"), {{"energy_full", "30000000"}})},
          {"BAT1", with(battery("20", "Discharging"), {{"energy_full", "10000000"}})}},
         {0.65f, BatteryState::Charging}},
        {"weighted by charge_full",
         {{"BAT0", with(battery("90", "Full"), {{"charge_full", "1000"}})},
          {"BAT1", with(battery("30", "Not charging"), {{"charge_full", "3000"}})}},
         {0.45f, BatteryState::Full}},
        {"equal weights when one lacks energy_full",
         {{"BAT0", with(battery("80", "Full"), {{"energy_full", "30000000"}})},
          {"BAT1", battery("20", "Discharging")}},
         {0.5f, BatteryState::Unplugged}},
        {"full and an unknown status without mains: unplugged",
         {{"BAT0", battery("100", "Full")}, {"BAT1", battery("60", "Unknown")}},
         {0.8f, BatteryState::Unplugged}},
        {"Unknown status without mains: unplugged", {{"BAT0", battery("33", "Unknown")}},
         {0.33f, BatteryState::Unplugged}},
        {"Unknown status on mains: charging", {{"AC", kMains}, {"BAT0", battery("60", "Unknown")}},
         {0.6f, BatteryState::Charging}},
        {"Unknown status on mains at 100 %: full", {{"AC", kMains}, {"BAT0", battery("100", "Unknown")}},
         {1.0f, BatteryState::Full}},
        {"Unknown status with mains offline: unplugged",
         {{"AC", kMainsOff}, {"BAT0", battery("60", "Unknown")}},
         {0.6f, BatteryState::Unplugged}},
        {"Not charging at a charge threshold stays full",
         {{"AC", kMains}, {"BAT0", battery("80", "Not charging")}},
         {0.8f, BatteryState::Full}},
        {"an energy and a charge battery weighted by energy through the design voltage",
         {{"BAT0", energyBattery("10000000", "50000000", "Discharging")},  // 10 of 50 Wh
          {"BAT1", with(chargeBattery("3000000", "4000000", "Discharging"),
                        {{"voltage_min_design", "3800000"}})}},  // 11.4 of 15.2 Wh
         {float(21.4 / 65.2), BatteryState::Unplugged}},
        {"the maximum design voltage comes before the minimum",
         {{"BAT0", with(battery("100", "Full"), {{"charge_full", "2000000"}, {"voltage_max_design", "12000000"},
                                                 {"voltage_min_design", "10000000"}})},  // 24 Wh
          {"BAT1", with(battery("0", "Discharging"), {{"energy_full", "24000000"}})}},
         {0.5f, BatteryState::Unplugged}},
        {"without a design voltage the present one",
         {{"BAT0", with(battery("100", "Full"), {{"charge_full", "2000000"}, {"voltage_now", "12000000"}})},
          {"BAT1", with(battery("0", "Discharging"), {{"energy_full", "24000000"}})}},
         {0.5f, BatteryState::Unplugged}},
        {"without any voltage above 1 V an assumed 10 V",
         {{"BAT0", with(battery("100", "Full"), {{"charge_full", "2400000"}, {"voltage_now", "900000"}})},
          {"BAT1", with(battery("0", "Discharging"), {{"energy_full", "24000000"}})}},
         {0.5f, BatteryState::Unplugged}},
        {"energy_now with only charge_full",
         {{"BAT0", with(without(energyBattery("12000000", "", "Discharging"), "energy_full"),
                        {{"charge_full", "2000000"}, {"voltage_min_design", "12000000"}})}},
         {0.5f, BatteryState::Unplugged}},
        {"the design capacity before any full charge is learnt",
         {{"BAT0", with(without(energyBattery("48000000", "", "Discharging"), "energy_full"),
                        {{"energy_full_design", "80000000"}})}},
         {0.6f, BatteryState::Unplugged}},
        {"capacity counts before the energy ratio",
         {{"BAT0", with(energyBattery("30000000", "60000000", "Discharging"), {{"capacity", "90"}})}},
         {0.9f, BatteryState::Unplugged}},
        {"on a MacBook the energy ratio counts, not capacity",
         {{"BAT0", with(energyBattery("30000000", "60000000", "Discharging"), {{"capacity", "90"}})}},
         {0.5f, BatteryState::Unplugged},
         true,
         "MacBookPro11,1"},
        {"a BMS and a charge pump are no batteries",
         {{"bms", {{"type", "BMS"}, {"capacity", "50"}}}, {"pump", {{"type", "Charge_Pump"}, {"capacity", "50"}}}},
         {-1.0f, BatteryState::Unknown},
         false},
        {"an infinite full energy is no reading",
         {{"BAT0", energyBattery("5000000", "inf", "Discharging")}},
         {-1.0f, BatteryState::Unplugged}},
        {"a capacity that is not a number is no reading", {{"BAT0", battery("nan", "Discharging")}},
         {-1.0f, BatteryState::Unplugged}},
        {"energies at the edge of a double still average",
         {{"BAT0", with(battery("40", "Discharging"), {{"energy_full", "1e308"}})},
          {"BAT1", with(battery("60", "Discharging"), {{"energy_full", "1e308"}})}},
         {0.5f, BatteryState::Unplugged}},
        {"a charge too large to convert leaves equal weights",
         {{"BAT0", with(battery("40", "Discharging"), {{"charge_full", "1e308"}})},
          {"BAT1", with(battery("60", "Discharging"), {{"energy_full", "1000"}})}},
         {0.5f, BatteryState::Unplugged}},
        {"capacity above 100", {{"BAT0", battery("150", "Full")}}, {1.0f, BatteryState::Full}},
        {"empty capacity", {{"BAT0", battery("", "Discharging")}}, {-1.0f, BatteryState::Unplugged}},
        {"non-numeric capacity", {{"BAT0", battery("n/a", "Discharging")}}, {-1.0f, BatteryState::Unplugged}},
        {"capacity from energy_now",
         {{"BAT0", with(without(battery("", "Charging"), "capacity"),
                        {{"energy_now", "5000000"}, {"energy_full", "20000000"}})}},
         {0.25f, BatteryState::Charging}},
        {"capacity from charge_now",
         {{"BAT0", with(without(battery("", "Discharging"), "capacity"),
                        {{"charge_now", "2700"}, {"charge_full", "3000"}})}},
         {0.9f, BatteryState::Unplugged}},
        {"battery with only a type", {{"BAT0", {{"type", "Battery"}}}}, {-1.0f, BatteryState::Unplugged}},
        {"unknown level left out of the mix",
         {{"BAT0", battery("70", "Discharging")}, {"BAT1", battery("", "Discharging")}},
         {0.7f, BatteryState::Unplugged}},
        {"a mouse's battery ignored",
         {{"hidpp_battery_0", with(battery("10", "Discharging"), {{"scope", "Device"}})}},
         {-1.0f, BatteryState::Unknown},
         false},
        {"removed battery ignored", {{"BAT1", with(battery("0", "Unknown"), {{"present", "0"}})}},
         {-1.0f, BatteryState::Unknown},
         false},
        {"mains only", {{"AC", kMains}}, {-1.0f, BatteryState::Unknown}, false},
        {"empty folder", {}, {-1.0f, BatteryState::Unknown}, false},
    };
    // Each row gets a folder of its own, so no supply of an earlier row can enter the mix.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePowerSupply fake;
        for (const Supply& s : c.supplies) fake.add(s.name, s.attributes);
        // The product name comes from a file of the fake too; otherwise the machine running the
        // test would decide whether capacity or the energy ratio counts.
        const BatteryReading r = SysfsBatterySource::read(fake.folder(), fake.productNameFile(c.productName));
        // A tolerance is needed because weighted means such as 21.4 / 65.2 have no exact float
        // value.
        EXPECT_NEAR(r.level, c.expected.level, 1e-6);
        EXPECT_EQ(r.state, c.expected.state);
        // Asked apart from the level: a battery whose capacity reads "n/a" is available although
        // its level is -1.
        EXPECT_EQ(SysfsBatterySource::available(fake.folder()), c.available);
    }
}

// Attribute files a hostile user or a broken driver could put in place: each
// must give "no reading" at once, never block in open() or be read whole.
TEST(SysfsBatterySource, AnAttributeThatIsNotASmallRegularFileIsNoReading) {
    // Each entry puts something other than a small regular file where the capacity attribute
    // belongs.
    const struct {
        const char* what;
        // Receives the full path of the missing capacity file. It returns void, which ASSERT_EQ
        // needs in the function it is used in.
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"an endless device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a 1 GB file",
         [](const std::filesystem::path& p) {
             // The file starts with a valid "50", so a reader that took just the first bytes would
             // report 50 %. The expected -1 shows that the size alone rules it out. The temporary
             // stream is closed at the end of this statement, before the file is resized.
             std::ofstream(p) << "50\n";
             std::filesystem::resize_file(p, 1ull << 30);  // sparse: no disk is used
         }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePowerSupply fake;
        // The capacity is left out here because mkfifo and the creation of a symlink fail on a
        // path that already exists.
        fake.add("BAT0", without(battery("", "Discharging"), "capacity"));
        c.make(std::filesystem::path(fake.folder()) / "BAT0" / "capacity");
        // The state still comes from the status file: one bad attribute costs the level, not the
        // whole battery.
        EXPECT_EQ(SysfsBatterySource::read(fake.folder(), fake.productNameFile("")),
                  (BatteryReading{-1.0f, BatteryState::Unplugged}));
    }
}

// A folder that does not exist gives a default reading rather than an error.
TEST(SysfsBatterySource, MissingFolderIsNoBattery) {
    EXPECT_EQ(SysfsBatterySource::read("/nonexistent/power_supply"), BatteryReading{});
    EXPECT_FALSE(SysfsBatterySource::available("/nonexistent/power_supply"));
}

// The slow timer catches capacity changes that came without a uevent; the
// reading is taken on the watcher thread and arrives through the loop.
TEST(SysfsBatterySource, FallbackTimerPicksUpChangesUntilStopped) {
    // The source is declared after the folder and the loop it uses, so it is destroyed before
    // them.
    FakePowerSupply fake;
    fake.add("BAT0", battery("80", "Discharging"));
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
    // Counts what is posted to the loop, which tells a reading the watcher has taken from one the
    // loop has delivered.
    zvp::testing::LoopPosts posts(loop);
    SysfsBatterySource source(fake.folder(), fake.productNameFile(""));
    std::vector<BatteryReading> readings;
    // start() takes the first reading itself and does not hand it to the callback; the count of
    // one further down relies on that.
    source.start(loop, [&](BatteryReading r) { readings.push_back(r); });
    // Holds before the loop has run at all, so the first reading is ready when start() returns.
    EXPECT_EQ(source.current(), (BatteryReading{0.8f, BatteryState::Unplugged}));

    fake.set("BAT0", "capacity", "79");
    // Moves virtual time only. The watcher is a real thread, so its reading may come after this
    // returns and has to be waited for.
    loop.advanceBy(SysfsBatterySource::kFallbackIntervalSeconds);
    zvp::testing::runLoopUntil(loop, [&] { return !readings.empty(); });
    // Exactly one: neither the reading taken by start() nor a repeat of the new one is delivered.
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0], (BatteryReading{0.79f, BatteryState::Unplugged}));
    EXPECT_EQ(source.current(), readings[0]);

    // A reading the watcher has posted must not arrive after stop(). (The
    // loop may already have delivered it while advanceBy ran, before stop:
    // what counts is that nothing comes after it.)
    fake.set("BAT0", "capacity", "78");
    // Taken before the timer fires; taken later, it might already include the new post, and the
    // wait below would have nothing to wait for.
    const int postedBefore = posts.count();
    loop.advanceBy(SysfsBatterySource::kFallbackIntervalSeconds);
    // Makes sure the reading of 78 % has been posted before stop() is called, otherwise the test
    // could pass without a pending reading.
    ASSERT_TRUE(posts.waitBeyond(postedBefore)) << "the watcher posted no new reading";
    const size_t deliveredBeforeStop = readings.size();
    source.stop();
    // Time for three more ticks, each of which would ask for a reading if the timer had outlived
    // stop().
    loop.advanceBy(3 * SysfsBatterySource::kFallbackIntervalSeconds);
    EXPECT_EQ(readings.size(), deliveredBeforeStop);
    // The one post allowed is the reading of 78 % made before the stop.
    EXPECT_EQ(posts.count(), postedBefore + 1) << "a stopped source went on reading";
}

namespace {

// Starts the source on a thread of its own whose poll() fails, as a poll can
// (without memory, say). The source's watcher thread inherits that thread's
// seccomp filter; the test's own thread, and the rest of the process, keep
// theirs. False where the kernel takes no filter.
bool startWithFailingPoll(SysfsBatterySource& source, RunLoop& loop, std::function<void(BatteryReading)> onReading) {
    // The filter loads the system call number and compares it. A jump counts the instructions to
    // skip: a match on poll skips two, a match on ppoll one, and both land on the last line, which
    // returns ENOMEM; any other call falls through to ALLOW. The #ifdef is there because some
    // architectures have only ppoll. Anyone adding an instruction between the jumps and the last
    // line must adjust these offsets.
    sock_filter failPoll[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_poll
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_poll, 2, 0),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ppoll, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOMEM & SECCOMP_RET_DATA)),
    };
    // The length is taken from the array because the #ifdef changes it.
    const sock_fprog program{static_cast<unsigned short>(std::size(failPoll)), failPoll};
    bool filtered = false;
    // A seccomp filter cannot be removed once installed, so it goes on a thread that ends here.
    // The join also keeps the captured references and the filter array valid while the thread uses
    // them.
    std::thread([&] {
        // The order matters: without privileges the kernel accepts a filter only after
        // no_new_privs has been set.
        filtered = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
        // Without the filter the source is not started at all, so the caller can skip the test
        // with nothing to stop.
        if (filtered) source.start(loop, std::move(onReading));
    }).join();
    return filtered;
}

}  // namespace

// A watcher whose poll fails ends; the slow timer then reads the folder
// itself, so the readings go on.
TEST(SysfsBatterySource, ReadingsGoOnAfterTheWatcherHasEnded) {
    FakePowerSupply fake;
    fake.add("BAT0", battery("80", "Discharging"));
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
    SysfsBatterySource source(fake.folder(), fake.productNameFile(""));
    std::vector<BatteryReading> readings;
    // Counted before the start, so that the watcher's thread shows up as one above this number.
    const int threadsBefore = zvp::testing::threadCount();
    if (!startWithFailingPoll(source, loop, [&](BatteryReading r) { readings.push_back(r); }))
        GTEST_SKIP() << "no seccomp filter to make poll() fail";
    // The first reading does not depend on poll(), so it is there even though the watcher fails.
    EXPECT_EQ(source.current(), (BatteryReading{0.8f, BatteryState::Unplugged}));
    // The watcher's end is the event: its thread is gone.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits on the real clock, since the virtual one does not move by itself. The limit turns a
    // watcher that never ends into a failure instead of a hang.
    while (zvp::testing::threadCount() > threadsBefore && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(zvp::testing::threadCount(), threadsBefore) << "the watcher did not end";

    fake.set("BAT0", "capacity", "70");
    // No wait follows, unlike with a live watcher: the loop reads the folder within this call.
    loop.advanceBy(SysfsBatterySource::kFallbackIntervalSeconds);
    // Must stop the test, as back() on an empty vector is undefined.
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(readings.back(), (BatteryReading{0.7f, BatteryState::Unplugged}));
    // Changes the state and leaves the level, so a new state alone must also bring a reading.
    fake.set("BAT0", "status", "Charging");
    loop.advanceBy(SysfsBatterySource::kFallbackIntervalSeconds);
    EXPECT_EQ(readings.back(), (BatteryReading{0.7f, BatteryState::Charging}));
    source.stop();
}

// The time left: one battery's own estimate, else energy (or charge) over
// power (or current) of all the batteries, kept only where it fits the state
// and is believable.
TEST(SysfsBatterySource, SampleGivesTheTimeLeftWhereTheBatteriesTellIt) {
    const Attributes discharging = energyBattery("30000000", "60000000", "Discharging");  // 30 of 60 Wh
    const Attributes charging = energyBattery("20000000", "50000000", "Charging");        // 20 of 50 Wh
    // Worked in hours, then seconds: 30 Wh at 10 W last 3 h, or 10800 s; the 30 Wh missing at 15 W
    // take 2 h, or 7200 s; two batteries with 30 + 15 Wh at 6 W last 7.5 h, or 27000 s. At 10 µW,
    // 30 Wh would last 3 million hours, so no time is given.
    const struct {
        const char* what;
        std::vector<Supply> supplies;
        // Seconds to empty, then seconds to full; at most one is set in these rows, and an empty
        // pair means no time is known.
        BatteryTime expected;
    } cases[] = {
        {"its own estimate to empty", {{"BAT0", with(discharging, {{"time_to_empty_now", "3600"}})}}, {3600, {}}},
        {"its own estimate to full", {{"BAT0", with(charging, {{"time_to_full_now", "1800"}})}}, {{}, 1800}},
        {"energy over power to empty", {{"BAT0", with(discharging, {{"power_now", "10000000"}})}}, {10800, {}}},
        {"the energy missing over power to full", {{"BAT0", with(charging, {{"power_now", "15000000"}})}}, {{}, 7200}},
        {"charge over a current given a sign for its direction",
         {{"BAT0", with(chargeBattery("2000000", "4000000", "Discharging"), {{"current_now", "-1000000"}})}},
         {7200, {}}},
        {"an own estimate that is no number leaves energy over power",
         {{"BAT0", with(discharging, {{"time_to_empty_now", "abc"}, {"power_now", "10000000"}})}},
         {10800, {}}},
        {"two batteries: their energy over their power",
         {{"BAT0", with(discharging, {{"power_now", "6000000"}})},
          {"BAT1", with(energyBattery("15000000", "30000000", "Discharging"), {{"power_now", "0"}})}},
         {27000, {}}},
        {"an estimate to empty while charging is not the time to full",
         {{"BAT0", with(charging, {{"time_to_empty_now", "3600"}})}},
         {}},
        {"no power drawn: at rest", {{"BAT0", with(discharging, {{"power_now", "0"}})}}, {}},
        {"a power near zero: beyond ten days", {{"BAT0", with(discharging, {{"power_now", "10"}})}}, {}},
        {"full", {{"BAT0", with(energyBattery("60000000", "60000000", "Full"), {{"power_now", "5000000"}})}}, {}},
        {"a capacity alone", {{"BAT0", battery("50", "Discharging")}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePowerSupply fake;
        for (const Supply& s : c.supplies) fake.add(s.name, s.attributes);
        EXPECT_EQ(SysfsBatterySource::sample(fake.folder(), fake.productNameFile("")).time, c.expected);
    }
}

// What a battery that reports its capacity measures, in watt-hours and
// watts; a battery without one (or with a charge but no design voltage to
// put it in watt-hours) measures nothing.
TEST(SysfsBatterySource, SampleMeasuresTheBatteryWhenItReportsItsCapacity) {
    // The level follows from the learnt full energy, 30 / 50 = 60 %, and not from the design
    // value, which would give 50 %.
    const Attributes energy = with(energyBattery("30000000", "50000000", "Discharging"),
                                   {{"energy_full_design", "60000000"}, {"voltage_now", "11400000"}});
    // At the design voltage of 11 V, the 2, 4 and 5 Ah become 22, 44 and 55 Wh.
    const Attributes charge = with(chargeBattery("2000000", "4000000", "Charging"),
                                   {{"charge_full_design", "5000000"}, {"voltage_min_design", "11000000"}});
    // Fields left unset here, such as the rate and the cycle count, are expected to be absent and
    // not zero.
    BatteryMeasurement energyFigures;
    energyFigures.energyFullWh = 50;
    energyFigures.energyFullDesignWh = 60;
    energyFigures.energyNowWh = 30;
    energyFigures.voltageV = 11.4;
    energyFigures.levelPercent = 60;
    // No voltage is set: the design voltage serves to convert the charges but is not reported as a
    // measured one.
    BatteryMeasurement chargeFigures;
    chargeFigures.energyFullWh = 44;
    chargeFigures.energyFullDesignWh = 55;
    chargeFigures.energyNowWh = 22;
    chargeFigures.levelPercent = 50;
    // Works on a copy, so the rows can share the base figures and state just what differs.
    auto plus = [](BatteryMeasurement m, auto change) {
        change(m);
        return m;
    };
    // An empty expected value means nothing is measured. With two batteries, one without a
    // capacity empties the whole result, since a sum over the other alone would pass for the
    // total.
    const struct {
        const char* what;
        std::vector<Supply> supplies;
        BatteryMeasurement expected;
    } cases[] = {
        {"energies", {{"BAT0", energy}}, energyFigures},
        {"energies with power, cycles and its own estimate",
         {{"BAT0", with(energy, {{"power_now", "9500000"}, {"cycle_count", "312"}, {"time_to_empty_now", "11368"}})}},
         plus(energyFigures, [](BatteryMeasurement& m) {
             m.rateW = 9.5;
             m.cycleCount = 312;
             // The battery's own estimate is passed on as it is; here it agrees with 30 Wh over
             // 9.5 W.
             m.ownTime.toEmptySeconds = 11368;
         })},
        {"charges through the design voltage, current as power",
         {{"BAT0", with(charge, {{"current_now", "-2000000"}, {"time_to_full_now", "3600"}})}},
         plus(chargeFigures, [](BatteryMeasurement& m) {
             // 2 A at 11 V; the minus sign of the current gives its direction and is dropped.
             m.rateW = 22;
             m.ownTime.toFullSeconds = 3600;
         })},
        {"a charge without a design voltage", {{"BAT0", without(charge, "voltage_min_design")}}, {}},
        {"a capacity of 0", {{"BAT0", with(energy, {{"energy_full", "0"}})}}, {}},
        {"a capacity percent alone", {{"BAT0", battery("50", "Discharging")}}, {}},
        {"a design capacity of 0, a negative cycle count, a voltage that is no number",
         {{"BAT0", with(energy, {{"energy_full_design", "0"}, {"cycle_count", "-1"}, {"voltage_now", "nan"}})}},
         plus(energyFigures, [](BatteryMeasurement& m) {
             // A bad value costs its own field and leaves the others. The negative cycle count
             // needs no line here, as the base figures have no count.
             m.energyFullDesignWh.reset();
             m.voltageV.reset();
         })},
        {"two batteries: sums, the most cycles, no one battery's voltage",
         {{"BAT0", with(energy, {{"power_now", "6000000"}, {"cycle_count", "100"}})},
          {"BAT1", with(energyBattery("10000000", "30000000", "Discharging"),
                        {{"energy_full_design", "40000000"}, {"cycle_count", "250"}})}},
         plus({}, [](BatteryMeasurement& m) {
             m.energyFullWh = 80;
             m.energyFullDesignWh = 100;
             m.energyNowWh = 40;
             // Only the first battery reports a power, so the sum is that one figure.
             m.rateW = 6;
             m.cycleCount = 250;
             // From the sums, 40 of 80 Wh; the mean of the two levels, 60 % and 33 %, would be
             // lower.
             m.levelPercent = 50;
         })},
        {"two batteries, one without a capacity",
         {{"BAT0", energy}, {"BAT1", battery("40", "Discharging")}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePowerSupply fake;
        for (const Supply& s : c.supplies) fake.add(s.name, s.attributes);
        const BatteryMeasurement m = SysfsBatterySource::sample(fake.folder(), fake.productNameFile("")).measurement;
        // Compared field by field so that a failure names the figure that is off. The comparison
        // is exact, so a conversion from millionths that rounds differently shows up here.
        EXPECT_EQ(m.energyFullWh, c.expected.energyFullWh);
        EXPECT_EQ(m.energyFullDesignWh, c.expected.energyFullDesignWh);
        EXPECT_EQ(m.energyNowWh, c.expected.energyNowWh);
        EXPECT_EQ(m.rateW, c.expected.rateW);
        EXPECT_EQ(m.voltageV, c.expected.voltageV);
        EXPECT_EQ(m.cycleCount, c.expected.cycleCount);
        EXPECT_EQ(m.levelPercent, c.expected.levelPercent);
        EXPECT_EQ(m.ownTime, c.expected.ownTime);
    }
}

// On a virtual clock a headless run reads the folder on the loop at each
// tick of the timer: the change is there when the time has come, with no
// thread to wait for.
TEST(SysfsBatterySource, TimerOnlyReadsTheFolderOnTheLoopAtEachTick) {
    FakePowerSupply fake;
    fake.add("BAT0", with(energyBattery("30000000", "50000000", "Discharging"), {{"power_now", "10000000"}}));
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
    // The third argument picks the mode without a watcher, so the checks below need no waiting in
    // real time.
    SysfsBatterySource source(fake.folder(), fake.productNameFile(""), SysfsBatterySource::Watching::TimerOnly);
    int calls = 0;
    source.start(loop, [&](BatteryReading) { ++calls; });
    // Changed after start(), which has already taken the sample with 10 W.
    fake.set("BAT0", "power_now", "12000000");
    // One second short of the tick, the old sample must still stand; the next second completes the
    // interval.
    loop.advanceBy(SysfsBatterySource::kFallbackIntervalSeconds - 1);
    EXPECT_EQ(source.currentSample().measurement.rateW, 10);
    loop.advanceBy(1);
    EXPECT_EQ(source.currentSample().measurement.rateW, 12);
    // The tick makes this one call although level and state are the same as before, 30 of 50 Wh
    // and discharging; start() makes none.
    EXPECT_EQ(calls, 1);
    source.stop();
}
