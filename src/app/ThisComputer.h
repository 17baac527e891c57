// The profile of this computer, beside the phone and tablet profiles of
// DeviceProfile.h: used whenever the battery reports its capacity and no
// model was chosen. Where a phone's profile has fixed minutes per percent
// and a fixed charging rate, this computer's figures come from its own
// battery, metered by the device object (BatteryMeter): the remaining
// energy over the draw measured, the energy missing over the charge rate
// measured, or the battery's own estimates. These are the rules that turn
// those measurements into the activity rows, the countdown to full and the
// status report; every figure that cannot be believed is none ("not known"),
// never a division by zero or a figure of thousands of hours.
#pragma once

#include "platform/device/BatteryMeter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zvp {

// Whether the profile of this computer applies: the battery reports its
// capacity and no phone or tablet model was chosen.
bool thisComputerProfileApplies(const BatteryMeasurement& measurement, bool modelChosen);

// The name shown: the one this computer goes by, else "This Computer".
std::string computerNameShown(const std::string& name);

// A laptop activity of the wheel: this machine's measured draw times the
// factor is what the activity draws. The factors, with their sources, are
// listed in the README.
struct ComputerActivity {
    const char* label;
    const char* icon;
    const char* plainPrefix;  // the plain row's text before the time
    float factor;
};
inline constexpr std::array<ComputerActivity, 5> kComputerActivities{{
    {"Idle, Screen On", "idle_screen_on.png", "   Idle, Screen On   ", 0.65f},
    {"Web Browsing", "wifi_time.png", "   Web Browsing     ", 1.0f},
    {"Video Playback", "video_playback.png", "   Video Playback    ", 0.85f},
    {"Video Calls", "record_video.png", "   Video Calls          ", 1.8f},
    {"Gaming", "gameplay.png", "   Gaming                ", 4.0f},
}};

// A time the battery's figures give, and where it came from.
struct MeasuredTime {
    enum class Origin {
        Battery,  // the battery's own estimate
        Rate,     // its energy (left or missing) over the rate
    };
    int64_t seconds = 0;
    Origin origin = Origin::Rate;
};

// How long energyWh lasts at watts (a draw the meter believed, or one times
// an activity's factor); none without both, or beyond 10 days.
std::optional<int64_t> secondsLasting(std::optional<double> energyWh, std::optional<double> watts);
// The same at the standby draw measured over a suspend: up to 30 days.
std::optional<int64_t> standbySeconds(std::optional<double> energyWh, std::optional<double> standbyWatts);
// From empty to full (or to the charge limit) at the charge rate: the
// capacity to be filled over it, up to 20 hours.
std::optional<int64_t> rechargeSeconds(const BatteryMeasurement& measurement, std::optional<double> chargeWatts);

// Where a charge ends: the charge limit, else 100 %.
double chargeTargetPercent(const BatteryMeasurement& measurement);

// The time to full while charging: the battery's own estimate, else the
// energy still missing over the charge rate (up to 20 hours). With a charge
// limit, the time to the limit: the energy missing up to it over the rate.
std::optional<MeasuredTime> timeToFull(const BatteryMeasurement& measurement, std::optional<double> chargeWatts);
// The time to empty while unplugged: the battery's own estimate, else the
// energy left over the draw (up to 10 days).
std::optional<MeasuredTime> timeToEmpty(const BatteryMeasurement& measurement, std::optional<double> drawWatts);
// The countdown to full the charging dashboard starts from and corrects to
// at each reading: timeToFull of what the meter trusts; none in the 10 s
// after a plug, an unplug or a resume, and before a charge rate is measured
// where the battery gives no estimate of its own.
std::optional<MeasuredTime> countdownToFull(const BatteryMeter& meter);
// The seconds one percent takes at the pace of that countdown, for the
// tenths of the charging level: the countdown over the percents still
// missing up to the charge's end (chargeTargetPercent). None without a
// countdown or a level.
std::optional<double> secondsPerPercentToFull(const BatteryMeter& meter);

// The battery's facts: health (capacity over design capacity, a whole
// percent, at most 150), its charge cycles and its capacity in watt-hours.
std::optional<int> batteryHealthPercent(const BatteryMeasurement& measurement);
std::optional<int> chargeCycles(const BatteryMeasurement& measurement);
std::optional<double> batteryCapacityWh(const BatteryMeasurement& measurement);

}  // namespace zvp
