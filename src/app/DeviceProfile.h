// The device profile's figures by device class: how many minutes of each
// activity one percent of charge lasts, and how fast the battery charges.
// The controller's profile and the status report from the shell read them.
#pragma once

#include <string>

namespace zvp {

// Minutes per percent of each activity, and the charging rate.
struct ActivityRates {
    float game3D, game, talk3G, talk2G, threeG, wifi, videoPlayback, audioPlayback, iBooks, pages, numbers,
        kindleApp, smsTexting, emailing, aim, pandora, faceBook, youtube, takingPhotos, videoCamera, standby;
    int secondsToCharge5Percent;
};

// The rates of the class the model text ("iPhone", "iPod touch", "iPad") and
// the hardware model text ("iPhone2,1") name. An unknown hardware text of a
// known model takes that model's newest class; an unknown model has every
// rate 0.
ActivityRates activityRatesOf(const std::string& deviceType, const std::string& deviceVersion);

// Seconds to charge one percent: a fifth of the seconds for 5 %, the
// remainder dropped.
int secondsToCharge1PercentOf(int secondsToCharge5Percent);

}  // namespace zvp
