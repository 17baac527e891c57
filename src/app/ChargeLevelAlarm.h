// The alarm at a level the user chose (the setting charge_alarm_level):
// while the machine is on its charger, the first reading that reaches the
// level sounds it, once. It sounds again only after the level has fallen 5 %
// below the setting or the charger was unplugged, and never while unplugged.
//
// "Reaches" means from below, within the time on the charger: a machine
// plugged in (or started) above the level has not been charged to it, and
// is not told so; one plugged in below it is, once the level gets there.
#pragma once

#include <optional>

namespace zvp {

class ChargeLevelAlarm {
public:
    // How far below the setting the level must fall to sound it again.
    static constexpr int kRearmPercents = 5;

    // 0: off; otherwise the level (a whole percent) it sounds at. A new
    // level may sound again, once reached from below.
    void setLevel(int level);
    int level() const { return level_; }

    // One reading of the battery: its level × 100 (negative: it cannot say)
    // and whether it is on its charger. True when the alarm sounds now.
    bool takeReading(float platformLevel, bool pluggedIn);

private:
    int level_ = 0;
    bool armed_ = true;
    std::optional<float> lastPluggedLevel_;  // the last reading on the charger, none since an unplug
};

}  // namespace zvp
