/*
 * Holds one reading that set() replaces; between start() and stop(), set() also calls the callback
 * before it returns.
 */
#include "platform/device/ScriptBatterySource.h"

namespace zvp {

void ScriptBatterySource::start(RunLoop&, std::function<void(BatteryReading)> onReading) {
    onReading_ = std::move(onReading);
}

void ScriptBatterySource::stop() { onReading_ = nullptr; }

void ScriptBatterySource::set(BatteryReading reading) {
    reading_ = reading;
    if (onReading_) onReading_(reading_);
}

}  // namespace zvp
