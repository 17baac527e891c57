/*
 * Looks a device up in one constant table whose rows hold names, flags and rates together.
 * deviceClassOf tries the rows from the top, takes the first that fits the model and hardware
 * texts, and returns a copy of its profile. activityRatesOf goes through the same lookup and keeps
 * just the rates, so both follow the same table order.
 */
#include "app/DeviceProfile.h"

namespace zvp {

namespace {

//                                 3D   game  t3G   t2G   3Gnet wifi  video   audio iBk  pgs  num  kindl sms  mail aim  pand face youtb photo vcam standby s5
constexpr ActivityRates kPhone2G{1.0f, 2.0f, 0.0f, 4.8f, 0.0f, 3.6f, 4.209f, 14.4f, 0, 0, 0, 4.8f, 2.4f, 3.0f, 2.4f, 2.6f, 3.1f, 2.0f, 0.9f, 0.0f, 150.0f, 360};
// The values are positional and follow the member order of ActivityRates, so a member added or
// moved there must be added or moved in these lists too.
constexpr ActivityRates kPhone3G{1.0f, 2.0f, 3.0f, 6.0f, 3.0f, 3.6f, 4.209f, 14.4f, 0, 0, 0, 6.0f, 3.0f, 3.9f, 3.0f, 3.2f, 4.0f, 2.6f, 1.2f, 0.0f, 180.0f, 360};
constexpr ActivityRates kPhone3GS{1.0f, 2.0f, 3.0f, 7.2f, 3.0f, 5.4f, 6.0f, 18.0f, 0, 0, 0, 7.2f, 3.6f, 4.5f, 3.6f, 3.8f, 4.7f, 3.0f, 1.4f, 1.1f, 180.0f, 360};
constexpr ActivityRates kPhone4{1.0f, 2.0f, 4.35f, 8.7f, 3.6f, 6.0f, 6.0f, 24.0f, 0, 0, 0, 7.2f, 3.6f, 4.5f, 3.6f, 3.8f, 4.7f, 3.0f, 1.4f, 1.1f, 180.0f, 360};
constexpr ActivityRates kIpod{1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 5.4f, 3.6f, 18.0f, 0, 0, 0, 6.0f, 0.0f, 3.9f, 3.0f, 3.2f, 4.0f, 2.6f, 0.0f, 0.0f, 180.0f, 360};
// 432 standby minutes a percent make 30 days for a full battery; 1050 seconds for 5 % make 5 hours
// 50 minutes for a full charge.
constexpr ActivityRates kTablet{3.6f, 5.1f, 0.0f, 0.0f, 0.0f, 6.0f, 7.1f, 25.0f, 6.2f, 5.9f, 5.7f, 0.0f, 0.0f, 5.9f, 5.7f, 20.0f, 6.6f, 3.5f, 0.0f, 0.0f, 432.0f, 1050};

// The fourth and later iPod generations have cameras and better media playback.
constexpr ActivityRates withCameras(ActivityRates r) {
    // r is a copy, so kIpod keeps its own rates for the generations without cameras.
    r.videoPlayback = 4.209f;
    r.audioPlayback = 24.0f;
    r.takingPhotos = 1.4f;
    r.videoCamera = 1.1f;
    return r;
}
constexpr ActivityRates kIpod4 = withCameras(kIpod);

constexpr DeviceNames kIpod3rdGen{"IPOD", "iPod 3rd Gen", "   Your Device      iPod 3rd Gen"};

struct ClassRow {
    const char* model;
    const char* machine;  // nullptr: any other hardware of the model, the newest class
    DeviceClass profile;
};

using F = DeviceClass;

// The rows of a model in the order they are tried.
const ClassRow kClasses[] = {
    {"iPhone", "iPhone2,1",
     {{"3GS", "iPhone 3GS", "   Your Device         iPhone 3GS"}, F::Iphone | F::Iphone3GS, kPhone3GS}},
    {"iPhone", "iPhone1,2", {{"3G", "iPhone 3G", "   Your Device           iPhone 3G"}, F::Iphone | F::Slow, kPhone3G}},
    {"iPhone", "iPhone1,1",
     {{"2G", "iPhone 2G", "   Your Device           iPhone 2G"}, F::Iphone | F::Iphone1stGen | F::Slow, kPhone2G}},
    {"iPhone", nullptr, {{"4G", "iPhone 4", "   Your Device             iPhone 4"}, F::Iphone | F::Iphone4, kPhone4}},
    // The 8 GB model of this hardware was sold as the third generation (see deviceClassOf).
    {"iPod touch", "iPod2,1", {{"IPOD", "iPod 2nd Gen", "   Your Device     iPod 2nd Gen"}, F::Slow, kIpod}},
    {"iPod touch", "iPod1,1",
     {{"IPOD", "iPod 1st Gen", "   Your Device       iPod 1st Gen"}, F::Slow | F::Ipod1stGen, kIpod}},
    {"iPod touch", "iPod3,1", {kIpod3rdGen, 0, kIpod}},
    {"iPod touch", "iPod4,1", {{"IPOD", "iPod 4th Gen", "   Your Device      iPod 4th Gen"}, F::Ipod4, kIpod4}},
    {"iPod touch", nullptr, {{"IPOD", "iPod 5th Gen", "   Your Device      iPod 5th Gen"}, F::Ipod4, kIpod4}},
    {"iPad", "iPad1,1", {{"IPAD", "iPad 1st Gen", "   Your Device       iPad 1st Gen"}, F::Ipad, kTablet}},
    {"iPad", nullptr, {{"IPAD", "iPad 2nd Gen", "   Your Device      iPad 2nd Gen"}, F::Ipad, kTablet}},
};

// 8,000,000,000 bytes are about 7.45 units of 2^30, inside the open range 6 to 10; 16 GB is about
// 14.9, outside it. The default size 0 is outside too and leaves the names alone.
bool soldAsThirdGeneration(const std::string& deviceVersion, float diskGigabytes) {
    return deviceVersion == "iPod2,1" && diskGigabytes > 6 && diskGigabytes < 10;
}

}  // namespace

std::optional<DeviceClass> deviceClassOf(const std::string& deviceType, const std::string& deviceVersion,
                                         float diskGigabytes) {
    for (const ClassRow& row : kClasses) {
        // A row without a machine text takes whatever is left of its model, so it must stay that
        // model's last row: iPad with iPad2,1 fails the iPad1,1 row and ends at iPad 2nd Gen.
        if (deviceType != row.model || (row.machine && deviceVersion != row.machine)) continue;
        DeviceClass profile = row.profile;
        // Flags and rates stay those of the matched row.
        if (soldAsThirdGeneration(deviceVersion, diskGigabytes)) profile.names = kIpod3rdGen;
        return profile;
    }
    return std::nullopt;
}

ActivityRates activityRatesOf(const std::string& deviceType, const std::string& deviceVersion) {
    // No disk size is needed here: it changes names, not rates.
    const std::optional<DeviceClass> found = deviceClassOf(deviceType, deviceVersion);
    return found ? found->rates : ActivityRates{};
}

// 360 gives 72, and 1050 gives 210.
int secondsToCharge1PercentOf(int secondsToCharge5Percent) { return secondsToCharge5Percent / 5; }

}  // namespace zvp
