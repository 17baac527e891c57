/*
 * Drives a Device with batteries under the test's control and checks what it announces through the
 * NotificationCenter. A reading goes from the source to the device, which posts notifications for
 * what changed, and observers get them when the loop runs. The fixture writes each one down with
 * the reading the device gives at that moment, so the tests check order and values together. Time
 * comes from a virtual clock, so only advancing the loop lets a held-back reading fall due.
 */
#include "platform/device/Device.h"
#include "platform/device/ScriptBatterySource.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace zvp;

namespace {

// A battery followed on the machine, reporting whenever the test says, as
// a service or a folder in a storm would.
class StormSource final : public BatterySource {
public:
    std::string name() const override { return "storm"; }
    // Ignores the loop: report() calls straight into the device, so any limit on the rate has to
    // come from the device itself.
    void start(RunLoop&, std::function<void(BatteryReading)> onReading) override { onReading_ = std::move(onReading); }
    void stop() override { onReading_ = nullptr; }
    BatteryReading current() const override { return reading_; }

    // Stores the reading before passing it on, so that current() already agrees with it inside the
    // callback. After stop() only the stored value changes.
    void report(BatteryReading reading) {
        reading_ = reading;
        if (onReading_) onReading_(reading);
    }

private:
    BatteryReading reading_{0.5f, BatteryState::Unplugged};
    std::function<void(BatteryReading)> onReading_;
};

// The order of the members matters: the device is destroyed before the center and the loop it was
// built on, and the loop before its clock.
struct DeviceOnScript : ::testing::Test {
    VirtualClock clock{1'700'000'000.0};
    RunLoop loop{clock};
    NotificationCenter center{loop};
    ScriptBatterySource* script = nullptr;  // owned by device
    std::unique_ptr<Device> device;
    std::vector<std::string> delivered;  // what observers saw, with the reading at delivery

    // Replacing the device destroys the old one together with its source, so `script` must not be
    // used after a second call.
    void use(std::unique_ptr<BatterySource> source) {
        device = std::make_unique<Device>(loop, center, std::move(source),
                                          DeviceInfo{"Desktop", "6.1", "x86_64", "ID"});
    }

    void SetUp() override {
        auto source = std::make_unique<ScriptBatterySource>(BatteryReading{0.5f, BatteryState::Unplugged});
        // Taken before the move, which leaves `source` null.
        script = source.get();
        use(std::move(source));
        for (const char* name : {kBatteryLevelDidChangeNotification, kBatteryStateDidChangeNotification}) {
            center.addObserver(name, [this](const Notification& n) {
                // Looks the device up at delivery, so the observers also work after use() has put
                // another in place.
                EXPECT_EQ(n.object, device.get());
                const bool level = n.name == kBatteryLevelDidChangeNotification;
                char text[64];
                // Gives texts like "level 0.45/1". The %g rounds to six digits, which hides that
                // 0.45f is not exactly 0.45.
                std::snprintf(text, sizeof text, "%s %g/%d", level ? "level" : "state",
                              device->batteryLevel(), batteryStateNumber(device->batteryState()));
                delivered.push_back(text);
            });
        }
    }

    // Delivers what is pending, then hands over the record and empties it, so each call covers
    // only what came since the one before. It doesn't move the clock.
    std::vector<std::string> deliveredSinceLast() {
        loop.runPending();
        auto out = std::move(delivered);
        delivered.clear();
        return out;
    }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(DeviceOnScript, MonitoringOffReadsUnknownAndPostsNothing) {
    script->set({0.8f, BatteryState::Charging});
    EXPECT_FLOAT_EQ(device->batteryLevel(), -1.0f);
    EXPECT_EQ(device->batteryState(), BatteryState::Unknown);
    EXPECT_TRUE(deliveredSinceLast().empty());

    device->setBatteryMonitoringEnabled(true);
    EXPECT_FLOAT_EQ(device->batteryLevel(), 0.8f);
    device->setBatteryMonitoringEnabled(false);
    EXPECT_FALSE(device->isBatteryMonitoringEnabled());
    // Drops whatever switching on and off left behind, so the last check sees only the effect of
    // the new reading.
    deliveredSinceLast();

    script->set({0.3f, BatteryState::Unplugged});
    EXPECT_FLOAT_EQ(device->batteryLevel(), -1.0f);
    EXPECT_EQ(device->batteryState(), BatteryState::Unknown);
    EXPECT_TRUE(deliveredSinceLast().empty());
}

TEST_F(DeviceOnScript, SwitchingOnPostsOneStateNotificationAsTheInitialReport) {
    device->setBatteryMonitoringEnabled(true);
    device->setBatteryMonitoringEnabled(true);  // already on: no second report
    EXPECT_TRUE(device->isBatteryMonitoringEnabled());
    // Only the state is announced, although the level also went from -1 to 0.5.
    EXPECT_EQ(deliveredSinceLast(), Strings{"state 0.5/1"});
}

TEST_F(DeviceOnScript, ChangesPostLevelThenStateOnlyForWhatChanged) {
    device->setBatteryMonitoringEnabled(true);
    deliveredSinceLast();
    struct Step {
        BatteryReading reading;
        Strings expected;
    };
    // Each step is compared with the one before it, so their order matters. In the step to 1/3 the
    // level's observer already sees state 3: both values are taken over before either notification
    // is delivered. NaN never equals itself, so without turning it into -1 the second NaN would be
    // announced again; infinity ends up as the same -1.
    const Step steps[] = {
        {{0.45f, BatteryState::Unplugged}, {"level 0.45/1"}},
        {{0.45f, BatteryState::Charging}, {"state 0.45/2"}},
        {{0.45f, BatteryState::Charging}, {}},  // a duplicate from the source
        {{1.0f, BatteryState::Full}, {"level 1/3", "state 1/3"}},
        {{-1.0f, BatteryState::Unknown}, {"level -1/0", "state -1/0"}},
        // A level that is no number is the unknown level, and the same one each time.
        {{0.6f, BatteryState::Unplugged}, {"level 0.6/1", "state 0.6/1"}},
        {{std::nanf(""), BatteryState::Unplugged}, {"level -1/1"}},
        {{std::nanf(""), BatteryState::Unplugged}, {}},
        {{HUGE_VALF, BatteryState::Unplugged}, {}},
    };
    for (const Step& step : steps) {
        // The clock stands still through all the steps, yet each scripted reading is announced at
        // once, unlike the storm's further down.
        script->set(step.reading);
        EXPECT_EQ(deliveredSinceLast(), step.expected)
            << "after " << step.reading.level << "/" << batteryStateName(step.reading.state);
    }
}

TEST_F(DeviceOnScript, EveryNotificationEmitsATraceLine) {
    // Tracing is a global switch, so it is put back below before other tests run.
    trace::setEnabled(true);
    ::testing::internal::CaptureStdout();
    device->setBatteryMonitoringEnabled(true);
    script->set({0.42f, BatteryState::Charging});
    // Set before the loop has run for the previous reading; the trace must still show both levels,
    // 0.42 and 0.07.
    script->set({0.07f, BatteryState::Charging});
    loop.runPending();
    const std::string out = ::testing::internal::GetCapturedStdout();
    trace::setEnabled(false);
    EXPECT_EQ(out,
              "trace battery state 1\n"
              "trace battery level 0.42\n"
              "trace battery state 2\n"
              "trace battery level 0.07\n");
}

TEST_F(DeviceOnScript, SwitchingOnAgainGivesAFreshInitialReport) {
    device->setBatteryMonitoringEnabled(true);
    device->setBatteryMonitoringEnabled(false);
    // Changed while monitoring is off, so the fresh report must carry this reading and not the one
    // from the first time.
    script->set({0.2f, BatteryState::Charging});
    deliveredSinceLast();
    device->setBatteryMonitoringEnabled(true);
    EXPECT_EQ(deliveredSinceLast(), Strings{"state 0.2/2"});
}

// A battery that measures: the device keeps its readings in the meter and
// announces a change of what it measured, after the level and state.
TEST_F(DeviceOnScript, AChangeOfWhatTheBatteryMeasuredIsAnnouncedAfterLevelAndState) {
    // Captured by reference in observers that outlive this body, so the loop must not deliver
    // anything after it returns.
    std::vector<std::string> order;
    for (const char* name : {kBatteryLevelDidChangeNotification, kBatteryStateDidChangeNotification,
                             kBatteryMeasurementDidChangeNotification})
        center.addObserver(name, [&order](const Notification& n) { order.push_back(n.name); });
    device->setBatteryMonitoringEnabled(true);
    loop.runPending();
    order.clear();

    // The level moves from 0.5 to 0.6 and the state stays Unplugged, so a level and a measurement
    // notification are due, but none for the state.
    BatterySample sample{{0.6f, BatteryState::Unplugged}, {}, {}};
    sample.measurement.energyFullWh = 50;
    sample.measurement.energyNowWh = 30;
    sample.measurement.rateW = 10;
    script->setSample(sample);
    loop.runPending();
    EXPECT_EQ(order, (Strings{kBatteryLevelDidChangeNotification, kBatteryMeasurementDidChangeNotification}));
    EXPECT_EQ(device->batteryMeter().drawWatts(), 10);

    order.clear();
    script->setSample(sample);  // the same again: nothing new
    sample.measurement.rateW = 11;
    script->setSample(sample);  // the rate alone
    loop.runPending();
    EXPECT_EQ(order, Strings{kBatteryMeasurementDidChangeNotification});

    // A battery that stops measuring is announced once; then only its readings are.
    order.clear();
    // The same level and state as before but without a measurement, so only the loss of the
    // measurement is news. The next reading changes the level alone.
    script->set({0.6f, BatteryState::Unplugged});
    script->set({0.5f, BatteryState::Unplugged});
    loop.runPending();
    EXPECT_EQ(order, (Strings{kBatteryMeasurementDidChangeNotification, kBatteryLevelDidChangeNotification}));
    EXPECT_FALSE(device->batteryMeter().latest().hasCapacity());
}

TEST_F(DeviceOnScript, AStormOfReadingsIsAnnouncedAFewTimesASecondAndTheLastOneCounts) {
    auto owned = std::make_unique<StormSource>();
    // The device owns the source after the move; the reference stays good as long as this device
    // lives.
    StormSource& storm = *owned;
    use(std::move(owned));
    device->setBatteryMonitoringEnabled(true);
    deliveredSinceLast();

    // A burst at one moment: the first reading at once, the rest as one, the
    // last, when the interval is over.
    storm.report({0.4f, BatteryState::Charging});
    // The clock hasn't moved since monitoring began, so the initial report doesn't hold back the
    // first real reading.
    EXPECT_EQ(deliveredSinceLast(), (Strings{"level 0.4/2", "state 0.4/2"}));
    // Levels from 0.300 to 0.306 with the state alternating between 1 and 2, none of which may
    // ever be seen.
    for (int i = 0; i < 100; ++i) storm.report({0.3f + 0.001f * float(i % 7), BatteryState(1 + i % 2)});
    storm.report({0.35f, BatteryState::Unplugged});
    EXPECT_TRUE(deliveredSinceLast().empty());
    EXPECT_FLOAT_EQ(device->batteryLevel(), 0.4f) << "the device reports what it announced";
    // The held reading is compared with the last announced one, 0.4/2, so both level and state are
    // due.
    loop.advanceBy(Device::kReadingIntervalSeconds);
    EXPECT_EQ(deliveredSinceLast(), (Strings{"level 0.35/1", "state 0.35/1"}));

    // A charger flapping a thousand times a second for a second.
    for (int ms = 0; ms < 1000; ++ms) {
        // The level climbs from 0.35 to about 0.45 while the state flips on every call, so each
        // announcement may bring two notifications.
        storm.report({0.35f + 0.0001f * float(ms), ms % 2 ? BatteryState::Charging : BatteryState::Unplugged});
        loop.advanceBy(0.001);
    }
    storm.report({0.8f, BatteryState::Full});
    loop.advanceBy(Device::kReadingIntervalSeconds);
    const Strings seen = deliveredSinceLast();
    // Ten intervals fit in the second; two more allow for its edges and the closing reading. With
    // two notifications each that makes 24, against the thousand readings sent.
    EXPECT_LE(seen.size(), 2u * 12) << "at most a level and a state every tenth of a second";
    // Guards the iterator arithmetic below, which needs two entries.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(Strings(seen.end() - 2, seen.end()), (Strings{"level 0.8/3", "state 0.8/3"}));
    EXPECT_EQ(device->batteryState(), BatteryState::Full);

    // Switched off, a reading put off never comes.
    loop.advanceBy(1);
    storm.report({0.1f, BatteryState::Unplugged});
    EXPECT_EQ(deliveredSinceLast(), (Strings{"level 0.1/1", "state 0.1/1"}));
    // Comes right after an announced reading, so it is put off, and switching monitoring off must
    // cancel it.
    storm.report({0.2f, BatteryState::Unplugged});
    device->setBatteryMonitoringEnabled(false);
    loop.advanceBy(1);
    EXPECT_TRUE(deliveredSinceLast().empty());
}
