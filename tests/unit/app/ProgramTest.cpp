// The program put together (app/Program.h): a launched headless program
// takes every command of the driver, and the views the controller handed
// itself to as a delegate call nothing once it has gone.
#include "ControllerFixture.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/ui/PickerView.h"

#include <sstream>

using namespace zvp;
using zvp::testing::ControllerFixture;

TEST_F(ControllerFixture, ALaunchedHeadlessProgramTakesEveryCommandOfTheDriver) {
    launchProgram();
    ScriptRunner runner;
    program->registerScriptCommands(runner);
    std::istringstream script("battery 0.4 unplugged\n"
                              "wait 3\n"
                              "device\n"
                              "tap 300 300\n"
                              "down 160 300\nmove 160 280\nup 160 280\n"
                              "drag 160 300 160 200 0.2\n"
                              "select pickerView 3\n"
                              "wheel 160 300 -2\n"
                              "pick-image " + (home / "no-such-picture.png").string() + "\n"
                              "screenshot " + (home / "shot.png").string() + "\n"
                              "views\n"
                              "quit\n");
    ::testing::internal::CaptureStdout();  // device and views print their answers
    const int status = runner.run(script, "<test>");
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(home / "shot.png"));
}

TEST_F(ControllerFixture, AlertsAndWheelsLeftUpCallNoControllerThatHasGone) {
    auto& c = launchAndSettle();
    dismissAlerts();
    tap(132, 455);  // Settings
    dismissAlerts();
    tap(180, 265);  // the sounds panel
    ASSERT_TRUE(c.showingAlarmSoundsPicker);
    c.showIconsOnAlert();
    const std::shared_ptr<AlertView> alert = ui->alerts.front();
    ASSERT_TRUE(alert && alert->title() == "Faster Loading Available");
    const std::shared_ptr<PickerView> wheels[] = {c.pickerView, c.soundsPickerView};

    destroyController();
    alert->pressButton(0);  // would answer into the controller that has gone
    for (const auto& wheel : wheels) {
        wheel->userSelectRow(2);
        wait(1);  // the turn ends, and would report the row
        wheel->reloadAllComponents();
        EXPECT_EQ(wheel->numberOfRowsInComponent(0), 0) << "the wheel still asks the controller for its rows";
    }
    EXPECT_FALSE(alert->isVisible());
}
