#include "app/DeviceProfile.h"

namespace zvp {

namespace {

//                                 3D   game  t3G   t2G   3Gnet wifi  video   audio iBk  pgs  num  kindl sms  mail aim  pand face youtb photo vcam standby s5
constexpr ActivityRates kPhone2G{1.0f, 2.0f, 0.0f, 4.8f, 0.0f, 3.6f, 4.209f, 14.4f, 0, 0, 0, 4.8f, 2.4f, 3.0f, 2.4f, 2.6f, 3.1f, 2.0f, 0.9f, 0.0f, 150.0f, 360};
constexpr ActivityRates kPhone3G{1.0f, 2.0f, 3.0f, 6.0f, 3.0f, 3.6f, 4.209f, 14.4f, 0, 0, 0, 6.0f, 3.0f, 3.9f, 3.0f, 3.2f, 4.0f, 2.6f, 1.2f, 0.0f, 180.0f, 360};
constexpr ActivityRates kPhone3GS{1.0f, 2.0f, 3.0f, 7.2f, 3.0f, 5.4f, 6.0f, 18.0f, 0, 0, 0, 7.2f, 3.6f, 4.5f, 3.6f, 3.8f, 4.7f, 3.0f, 1.4f, 1.1f, 180.0f, 360};
constexpr ActivityRates kPhone4{1.0f, 2.0f, 4.35f, 8.7f, 3.6f, 6.0f, 6.0f, 24.0f, 0, 0, 0, 7.2f, 3.6f, 4.5f, 3.6f, 3.8f, 4.7f, 3.0f, 1.4f, 1.1f, 180.0f, 360};
constexpr ActivityRates kIpod{1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 5.4f, 3.6f, 18.0f, 0, 0, 0, 6.0f, 0.0f, 3.9f, 3.0f, 3.2f, 4.0f, 2.6f, 0.0f, 0.0f, 180.0f, 360};
constexpr ActivityRates kTablet{3.6f, 5.1f, 0.0f, 0.0f, 0.0f, 6.0f, 7.1f, 25.0f, 6.2f, 5.9f, 5.7f, 0.0f, 0.0f, 5.9f, 5.7f, 20.0f, 6.6f, 3.5f, 0.0f, 0.0f, 432.0f, 1050};
constexpr ActivityRates kNone{};

// The fourth and later iPod generations have cameras and better media playback.
ActivityRates ipod4Rates() {
    ActivityRates r = kIpod;
    r.videoPlayback = 4.209f;
    r.audioPlayback = 24.0f;
    r.takingPhotos = 1.4f;
    r.videoCamera = 1.1f;
    return r;
}

}  // namespace

ActivityRates activityRatesOf(const std::string& deviceType, const std::string& deviceVersion) {
    if (deviceType == "iPhone") {
        if (deviceVersion == "iPhone2,1") return kPhone3GS;
        if (deviceVersion == "iPhone1,2") return kPhone3G;
        if (deviceVersion == "iPhone1,1") return kPhone2G;
        return kPhone4;
    }
    if (deviceType == "iPod touch") {
        if (deviceVersion == "iPod2,1" || deviceVersion == "iPod1,1" || deviceVersion == "iPod3,1") return kIpod;
        return ipod4Rates();
    }
    if (deviceType == "iPad") return kTablet;
    return kNone;
}

int secondsToCharge1PercentOf(int secondsToCharge5Percent) { return secondsToCharge5Percent / 5; }

}  // namespace zvp
