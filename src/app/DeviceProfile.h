// The device profile by device class: the class flags, the names shown, how
// many minutes of each activity one percent of charge lasts, and how fast
// the battery charges. One table of classes gives all of them; the
// controller's profile, the status report from the shell (--status) and the
// store tool (--set-default, which needs to know a slow device) read it.
#pragma once

#include <optional>
#include <string>

namespace zvp {

// Minutes per percent of each activity, and the charging rate.
struct ActivityRates {
    float game3D, game, talk3G, talk2G, threeG, wifi, videoPlayback, audioPlayback, iBooks, pages, numbers,
        kindleApp, smsTexting, emailing, aim, pandora, faceBook, youtube, takingPhotos, videoCamera, standby;
    int secondsToCharge5Percent;
};

// The names of a class: short ("3GS"), plain ("iPhone 3GS") and as the
// activity list's "Your Device" row shows it.
struct DeviceNames {
    const char* shortName;
    const char* name;
    const char* longName;
};

struct DeviceClass {
    // The class flags of the profile, one bit each.
    enum Flag : unsigned {
        Iphone = 1u << 0,
        Iphone1stGen = 1u << 1,
        Iphone3GS = 1u << 2,
        Iphone4 = 1u << 3,
        Ipod4 = 1u << 4,
        Ipad = 1u << 5,
        Ipod1stGen = 1u << 6,
        Slow = 1u << 7,  // the wheel starts without icons
    };

    DeviceNames names;
    unsigned flags;
    ActivityRates rates;

    bool has(Flag flag) const { return (flags & flag) != 0; }
};

// The class the model text ("iPhone", "iPod touch", "iPad") and the hardware
// model text ("iPhone2,1") name: an unknown hardware text of a known model
// is that model's newest class; an unknown model has none. The disk size, in
// gigabytes of 2^30 bytes, tells the names of one hardware sold as two
// generations apart.
std::optional<DeviceClass> deviceClassOf(const std::string& deviceType, const std::string& deviceVersion,
                                         float diskGigabytes = 0);

// The rates of the class; every rate 0 for a model the profile does not know.
ActivityRates activityRatesOf(const std::string& deviceType, const std::string& deviceVersion);

// Seconds to charge one percent: a fifth of the seconds for 5 %, the
// remainder dropped.
int secondsToCharge1PercentOf(int secondsToCharge5Percent);

}  // namespace zvp
