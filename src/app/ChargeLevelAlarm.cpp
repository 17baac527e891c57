/*
 * Detects an upward crossing of the chosen level by comparing each plugged-in reading with the one
 * before it.
 */
#include "app/ChargeLevelAlarm.h"

namespace zvp {

void ChargeLevelAlarm::setLevel(int level) {
    level_ = level;
    armed_ = true;
}

bool ChargeLevelAlarm::takeReading(float platformLevel, bool pluggedIn) {
    if (!pluggedIn) {
        armed_ = true;
        lastPluggedLevel_.reset();
        return false;
    }
    if (platformLevel < 0) return false;  // says nothing of the level
    const std::optional<float> before = lastPluggedLevel_;
    lastPluggedLevel_ = platformLevel;
    if (level_ <= 0) return false;
    const float setting = float(level_);
    if (platformLevel <= setting - float(kRearmPercents)) armed_ = true;
    // At level 80, the readings 78, 81, 79, 81 sound once, at the first 81; after a 75, the next
    // 80 sounds again.
    if (!armed_ || platformLevel < setting || !before || *before >= setting) return false;
    armed_ = false;
    return true;
}

}  // namespace zvp
