#include "platform/device/Device.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace zvp {

namespace {
// A level that is not a finite fraction is the unknown level: NaN passed on
// would differ from itself and post a level change at every reading.
BatteryReading trustworthy(BatteryReading reading) {
    if (!std::isfinite(reading.level) || reading.level < 0) reading.level = -1.0f;
    if (reading.level > 1) reading.level = 1.0f;
    return reading;
}
}  // namespace

Device::Device(RunLoop& loop, NotificationCenter& center, std::unique_ptr<BatterySource> source,
               DeviceInfo info)
    : loop_(loop),
      center_(center),
      source_(std::move(source)),
      info_(std::move(info)),
      pace_(loop, kReadingIntervalSeconds, [this] { announceLatest(); }) {
    assert(source_ && "Device needs a battery source");
}

Device::~Device() {
    if (monitoring_) source_->stop();
}

float Device::batteryLevel() const { return monitoring_ ? reported_.level : -1.0f; }

BatteryState Device::batteryState() const { return monitoring_ ? reported_.state : BatteryState::Unknown; }

void Device::setBatteryMonitoringEnabled(bool enabled) {
    if (enabled == monitoring_) return;
    if (!enabled) {
        monitoring_ = false;
        source_->stop();
        pace_.cancel();
        reported_ = BatteryReading{};
        meter_.reset();
        return;
    }
    // A source may report while it starts; current() afterwards holds the
    // same reading, so those calls are dropped and the initial report below
    // announces it.
    starting_ = true;
    source_->start(loop_, [this](BatteryReading reading) { takeReading(reading); });
    starting_ = false;
    monitoring_ = true;
    reported_ = latest_ = trustworthy(source_->current());
    measure(source_->currentSample());
    postState();
}

void Device::takeReading(BatteryReading given) {
    if (!monitoring_ || starting_) return;
    latest_ = trustworthy(given);
    if (source_->announcesEveryReading())
        announceLatest();
    else
        pace_.request();
}

void Device::announceLatest() {
    const bool levelChanged = latest_.level != reported_.level;
    const bool stateChanged = latest_.state != reported_.state;
    reported_ = latest_;
    const BatteryMeter::Figures before = meter_.figures();
    measure(source_->currentSample());
    if (levelChanged) postLevel();
    if (stateChanged) postState();
    // A new measurement, or the same one once the 10 s of distrust are over.
    if (!(meter_.figures() == before)) postMeasurement();
}

void Device::measure(const BatterySample& sample) {
    const Clock& clock = loop_.clock();
    meter_.take(sample, clock.monotonicSeconds(), clock.wallSeconds());
}

void Device::postLevel() {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(reported_.level));
    trace::emit(std::string("battery level ") + text);
    center_.post(kBatteryLevelDidChangeNotification, this);
}

void Device::postMeasurement() {
    // Figures as the battery gave them; "-" for one it does not give.
    auto figure = [](std::optional<double> value, const char* unit) {
        char text[32];
        if (value)
            std::snprintf(text, sizeof text, "%.2f %s", *value, unit);
        else
            std::snprintf(text, sizeof text, "- %s", unit);
        return std::string(text);
    };
    const BatteryMeasurement& m = meter_.latest();
    trace::emit("battery measured " + figure(m.energyNowWh, "Wh") + " of " + figure(m.energyFullWh, "Wh") + ", " +
                figure(m.rateW, "W"));
    center_.post(kBatteryMeasurementDidChangeNotification, this);
}

void Device::postState() {
    trace::emit("battery state " + std::to_string(batteryStateNumber(reported_.state)));
    center_.post(kBatteryStateDidChangeNotification, this);
}

}  // namespace zvp
