/*
 * Holds one sample and hands its reading straight to the callback kept between start and stop;
 * with no callback set, a new sample is just stored.
 */
#include "platform/device/ScriptBatterySource.h"

namespace zvp {

void ScriptBatterySource::start(RunLoop&, std::function<void(BatteryReading)> onReading) {
    onReading_ = std::move(onReading);
}

void ScriptBatterySource::stop() { onReading_ = nullptr; }

void ScriptBatterySource::set(BatteryReading reading) { setSample(BatterySample{reading, {}, {}}); }

void ScriptBatterySource::setSample(BatterySample sample) {
    sample_ = std::move(sample);
    if (onReading_) onReading_(sample_.reading);
}

}  // namespace zvp
