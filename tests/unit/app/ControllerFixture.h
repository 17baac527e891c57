// The controller started as far as its first screen (init, the view, the
// first refresh) on a virtual clock with a scripted battery: time passes
// only through wait(), so an hour of ticks takes no real time.
#pragma once

#include "AppFixture.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zvp::testing {

class ControllerFixture : public AppFixture {
protected:
    // A phone by default: its 72-second percent keeps the numbers small.
    static DeviceTexts phone() { return {"iPhone", "iPhone2,1", "4.2"}; }

    ZelvoraProViewController& launch(const DeviceTexts& texts = phone(),
                                     BatteryReading reading = {0.5f, BatteryState::Unplugged}) {
        auto& c = start(texts, reading);
        c.view();
        loop().runPending();
        return c;
    }

    // Launches and lets the opening animation end: the late loading has run
    // and the one-second tick is going.
    ZelvoraProViewController& launchAndSettle(const DeviceTexts& texts = phone(),
                                              BatteryReading reading = {0.5f, BatteryState::Unplugged}) {
        auto& c = launch(texts, reading);
        wait(2.5);
        EXPECT_TRUE(c.lateLoadingDone);
        return c;
    }

    // Time passes: the program's timers and animations run in order; with no
    // program running, only the wall clock moves until the next start.
    void wait(double seconds) {
        if (program)
            loop().advanceBy(seconds);
        else
            passTimeWhileStopped(seconds);
    }
    // Ticks just after the whole second: the tick fires first.
    void ticks(int count) { wait(double(count)); }
    // How often the loop wakes in the next `seconds`: each timer or animation
    // deadline it meets, whatever runs there; after each, `atWake` if given.
    int wakeUpsWithin(double seconds, const std::function<void()>& atWake = {}) {
        const double end = clock().monotonicSeconds() + seconds;
        int wakeUps = 0;
        for (auto next = loop().nextDeadline(); next && *next <= end; next = loop().nextDeadline()) {
            loop().advanceBy(std::max(0.0, *next - clock().monotonicSeconds()));
            ++wakeUps;
            if (atWake) atWake();
        }
        wait(end - clock().monotonicSeconds());
        return wakeUps;
    }

    // A touch that reaches the controller's dispatch, down and up at one point.
    void tap(float x, float y) {
        const TouchSet touch{Touch{{x, y}}};
        controller->touchesBegan(touch);
        controller->touchesEnded(touch);
        loop().runPending();
    }

    void setBattery(float level, BatteryState state) {
        battery->set({level, state});
        loop().runPending();
    }

    // The value an activity row shows in icon mode, or "<none>" without that row.
    static std::string valueOf(const ZelvoraProViewController& c, const std::string& label) {
        for (size_t i = 0; i < c.activitiesLables.size(); ++i)
            if (c.activitiesLables[i] == label) return c.activitiesTimes[i];
        return "<none>";
    }

    std::vector<std::string> alertTitles() const {
        std::vector<std::string> titles;
        for (const auto& alert : ui->alerts.visibleAlerts()) titles.push_back(alert->title());
        return titles;
    }
    std::string frontAlert() const {
        auto alert = ui->alerts.front();
        return alert ? alert->title() : "";
    }
    void pressFrontAlert(int button = 0) {
        auto alert = ui->alerts.front();
        ASSERT_TRUE(alert) << "no alert is up";
        alert->pressButton(button);
        loop().runPending();
    }
    void dismissAlerts() {
        while (ui->alerts.front()) pressFrontAlert(0);
    }
};

}  // namespace zvp::testing
