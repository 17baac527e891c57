// Controller history: the battery's level sampled while the program runs
// (every two minutes on the tick, and at each reading of a charge), kept in
// memory and written to the store together; a record of the battery's
// health a day; and the panel that shows both, opened from the battery
// picture on the main screen. Where UPower runs, the panel shows its own
// history of the level instead, asked when the panel opens and never waited for.
//
// Index of this file
//   [SECTION] Samples     nextHistorySampleDue, takeHistorySample, addHistorySample, flushHistorySamples
//   [SECTION] Health      recordHealthOfToday
//   [SECTION] The panel   loadBatteryHistory, showBatteryHistory, dismissBatteryHistory, batteryHistoryShown,
//                         batteryHistoryTouchBegan, batteryHistoryReceived, showBatteryHistoryContent
#include "app/ZelvoraProViewController.h"

#include "app/BatteryHealth.h"

#include "platform/device/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/LevelGraphView.h"

#include <cstdio>

namespace zvp {

namespace {

constexpr double kDaySeconds = 86400;
constexpr double kWeekSeconds = 7 * kDaySeconds;
constexpr double kYearSeconds = 365 * kDaySeconds;

// Where the panel's parts go, in its own points (history_panel.png draws
// the wells and captions around them).
constexpr Rect kPanelFrame{8, 218, 304, 208};
constexpr Rect kDayToggle{196, 6, 48, 18}, kWeekToggle{244, 6, 48, 18};
constexpr Rect kLevelPlot{32, 30, 258, 88};
constexpr Rect kHealthPlot{32, 166, 258, 32};
// The health plot's scale (the picture labels 100 % and 70 % on it).
constexpr float kHealthPlotBottom = 40, kHealthPlotTop = 110;

// The dashboard's colours: its text, its quiet blue-grey, the accent cyan,
// the charging green and the amber of the settings' headings.
constexpr Color kText{0.93f, 0.94f, 0.96f, 1};
constexpr Color kDimText{0.59f, 0.63f, 0.69f, 1};
constexpr Color kAccent{0.25f, 0.78f, 1.0f, 1};
constexpr Color kAccentArea{0.25f, 0.78f, 1.0f, 0.28f};
constexpr Color kChargingGreen{0.43f, 0.9f, 0.35f, 1};
constexpr Color kChargingShade{0.43f, 0.9f, 0.35f, 0.16f};
constexpr Color kLimitAmber{1.0f, 0.73f, 0.25f, 1};
constexpr Color kHealthArea{0.43f, 0.9f, 0.35f, 0.22f};

std::shared_ptr<Label> panelText(Rect frame, TextAlignment alignment, Color colour, const char* font = "Verdana",
                                 float size = 7.5f) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(font, size);
    label->setTextColor(colour);
    label->setAlignment(alignment);
    return label;
}

std::string percentText(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// ============================================================================
// [SECTION] Samples
// ============================================================================

double ZelvoraProViewController::nextHistorySampleDue() const { return historySampleDue; }

void ZelvoraProViewController::takeHistorySample() {
    historySampleDue = services.loop.clock().monotonicSeconds() + kHistorySampleSeconds;
    addHistorySample();
    recordHealthOfToday(false);
}

void ZelvoraProViewController::addHistorySample() {
    const float level = platformLevel();
    if (level < 0) return;  // nothing to keep of a level the battery cannot say
    const double monotonic = services.loop.clock().monotonicSeconds();
    if (batteryHistory.unwrittenSamples() == 0) historyUnwrittenSince = monotonic;
    batteryHistory.addSample(
        {services.loop.clock().wallSeconds(), level, batteryStateNumber(services.device.batteryState())});
    // Written together, at most every few minutes: no durable commit per sample.
    if (monotonic - historyUnwrittenSince >= kHistoryFlushSeconds) flushHistorySamples();
    if (batteryHistoryShown() && !batteryHistoryFromUPower) showBatteryHistoryContent();
}

void ZelvoraProViewController::flushHistorySamples() {
    const size_t count = batteryHistory.unwrittenSamples();
    if (count == 0) return;
    // A store without a database keeps them in memory: they stay unwritten.
    if (batteryHistory.flush(services.loop.clock().wallSeconds()))
        trace::emit("history saved " + std::to_string(count) + " samples");
    historyUnwrittenSince = services.loop.clock().monotonicSeconds();
}

// ============================================================================
// [SECTION] Health
// ============================================================================

void ZelvoraProViewController::recordHealthOfToday(bool force) {
    const double now = services.loop.clock().wallSeconds();
    const int64_t today = dayOfUnixTime(now);
    if (!force && healthRecordedDay == today) return;
    const std::optional<HealthRecord> record = healthRecordOf(services.device.batteryMeter().latest(), now);
    if (!record) return;  // a battery that does not report its capacity
    // Tried once a day, kept or not: a store that cannot take it has said so.
    healthRecordedDay = today;
    if (batteryHistory.recordHealth(*record)) trace::emit("history health recorded for day " + std::to_string(today));
}

// ============================================================================
// [SECTION] The panel
// ============================================================================

void ZelvoraProViewController::loadBatteryHistory() {
    batteryHistoryView = std::make_shared<ImageView>(kPanelFrame);
    batteryHistoryView->setImageNamed("history_panel.png");
    batteryHistoryView->setHidden(true);
    View& panel = *batteryHistoryView;

    batteryHistorySpanView = std::make_shared<ImageView>(kDayToggle);
    batteryHistorySpanView->setImageNamed("history_span_selected.png");
    panel.addSubview(ZVP_NAMED(batteryHistorySpanView));
    batteryHistoryDayLabel = panelText(kDayToggle, TextAlignment::Center, kText, "Verdana-Bold", 8);
    batteryHistoryDayLabel->setText("24 h");
    panel.addSubview(ZVP_NAMED(batteryHistoryDayLabel));
    batteryHistoryWeekLabel = panelText(kWeekToggle, TextAlignment::Center, kText, "Verdana-Bold", 8);
    batteryHistoryWeekLabel->setText("7 days");
    panel.addSubview(ZVP_NAMED(batteryHistoryWeekLabel));

    batteryHistoryLevelGraphView = std::make_shared<LevelGraphView>(kLevelPlot);
    batteryHistoryLevelGraphView->setValueRange(0, 100);
    batteryHistoryLevelGraphView->setShadesCharging(true);
    batteryHistoryLevelGraphView->setColours({kAccent, kAccentArea, kChargingShade, kLimitAmber});
    panel.addSubview(ZVP_NAMED(batteryHistoryLevelGraphView));
    batteryHistoryStartLabel = panelText({32, 121, 120, 11}, TextAlignment::Left, kDimText);
    panel.addSubview(ZVP_NAMED(batteryHistoryStartLabel));
    batteryHistoryEndLabel = panelText({170, 121, 120, 11}, TextAlignment::Right, kDimText);
    batteryHistoryEndLabel->setText("now");
    panel.addSubview(ZVP_NAMED(batteryHistoryEndLabel));
    batteryHistoryChargingLegendLabel = panelText({32, 133, 60, 11}, TextAlignment::Left, kChargingGreen);
    batteryHistoryChargingLegendLabel->setText("\u25A0 Charging");
    panel.addSubview(ZVP_NAMED(batteryHistoryChargingLegendLabel));
    batteryHistoryLimitLegendLabel = panelText({92, 133, 70, 11}, TextAlignment::Left, kLimitAmber);
    panel.addSubview(ZVP_NAMED(batteryHistoryLimitLegendLabel));
    batteryHistorySourceLabel = panelText({160, 133, 130, 11}, TextAlignment::Right, kDimText);
    panel.addSubview(ZVP_NAMED(batteryHistorySourceLabel));

    batteryHistoryHealthLabel = panelText({110, 149, 180, 12}, TextAlignment::Right, kText);
    panel.addSubview(ZVP_NAMED(batteryHistoryHealthLabel));
    batteryHistoryHealthGraphView = std::make_shared<LevelGraphView>(kHealthPlot);
    batteryHistoryHealthGraphView->setValueRange(kHealthPlotBottom, kHealthPlotTop);
    batteryHistoryHealthGraphView->setColours({kChargingGreen, kHealthArea, Color::clear(), Color::clear()});
    panel.addSubview(ZVP_NAMED(batteryHistoryHealthGraphView));

    addBelowNightView(ZVP_NAMED(batteryHistoryView));
}

bool ZelvoraProViewController::batteryHistoryShown() const {
    return batteryHistoryView && !batteryHistoryView->isHidden();
}

void ZelvoraProViewController::showBatteryHistory() {
    if (!batteryHistoryView) loadBatteryHistory();
    batteryHistoryFromUPower = false;
    batteryHistoryUPowerSamples.clear();
    showBatteryHistoryContent();
    batteryHistoryView->setHidden(false);
    pickerView->setHidden(true);  // under the panel; a tap there closes the panel instead
    // UPower keeps a week of the level whether or not the program ran: asked
    // now, shown when it comes; the program's samples show meanwhile.
    const double now = services.loop.clock().wallSeconds();
    std::weak_ptr<int> alive = lifetime_;
    services.device.requestLevelHistory(now - kWeekSeconds, now, [this, alive](const LevelHistoryAnswer& answer) {
        if (alive.lock()) batteryHistoryReceived(answer);
    });
}

void ZelvoraProViewController::dismissBatteryHistory() {
    if (!batteryHistoryShown()) return;
    batteryHistoryView->setHidden(true);
    if (mainScreenActive()) pickerView->setHidden(false);
}

void ZelvoraProViewController::batteryHistoryTouchBegan(Point p) {
    const Rect panel = batteryHistoryView->frame();
    if (!panel.containsStrictly(p)) {
        dismissBatteryHistory();  // any tap outside the panel
        return;
    }
    const Point inside{p.x - panel.x, p.y - panel.y};
    if (!kDayToggle.contains(inside) && !kWeekToggle.contains(inside)) return;
    batteryHistoryShowsWeek = kWeekToggle.contains(inside);
    showBatteryHistoryContent();
}

void ZelvoraProViewController::batteryHistoryReceived(const LevelHistoryAnswer& answer) {
    if (!answer.samples || answer.samples->empty()) {
        // The program's samples stay; said once, with UPower's reason.
        if (!upowerHistoryProblemTold)
            consoleLog("history: UPower's history cannot be used (" +
                       (answer.samples ? std::string("it holds no points") : answer.failure) +
                       "); the graph shows the program's own samples");
        upowerHistoryProblemTold = true;
        return;
    }
    batteryHistoryFromUPower = true;
    batteryHistoryUPowerSamples = *answer.samples;
    if (batteryHistoryShown()) showBatteryHistoryContent();
}

void ZelvoraProViewController::showBatteryHistoryContent() {
    const double now = services.loop.clock().wallSeconds();
    // The whole week, so that the day's first columns hold the level of the reading before them.
    std::vector<LevelSample> samples =
        batteryHistoryFromUPower ? batteryHistoryUPowerSamples : batteryHistory.samples(now - kWeekSeconds, now);
    const bool empty = samples.empty();
    const double span = batteryHistoryShowsWeek ? kWeekSeconds : kDaySeconds;
    batteryHistoryLevelGraphView->setSamples(std::move(samples), now - span, now,
                                             batteryHistoryFromUPower ? kUPowerHistoryGapSeconds
                                                                      : kHistorySampleGapSeconds);
    const std::optional<int> limit = chargeLimit();
    batteryHistoryLevelGraphView->setMarkedLevel(limit ? std::optional<float>(float(*limit)) : std::nullopt);
    batteryHistorySpanView->setFrame(batteryHistoryShowsWeek ? kWeekToggle : kDayToggle);
    batteryHistoryStartLabel->setText(batteryHistoryShowsWeek ? "7 days ago" : "24 h ago");
    batteryHistoryLimitLegendLabel->setText(limit ? "\u2012 Limit " + std::to_string(*limit) + "%" : "");
    batteryHistorySourceLabel->setText(batteryHistoryFromUPower ? "UPower's history"
                                       : empty                  ? "No samples yet"
                                                                : "Sampled by Zelvora Pro");

    // Health: a point a day recorded, held from one to the next, over the
    // last year or as far back as the records go.
    const std::vector<HealthRecord> records = batteryHistory.healthRecords();
    std::vector<LevelSample> health;
    for (const HealthRecord& r : records)
        if (r.designWh > 0) health.push_back({double(r.day) * kDaySeconds, float(r.fullWh / r.designWh * 100.0), 0});
    const double from = health.empty() ? now - kYearSeconds : std::min(health.front().unixTime, now - kYearSeconds);
    batteryHistoryHealthGraphView->setSamples(health, from, now + kDaySeconds, kYearSeconds * 10);
    std::string healthText = "No health records yet";
    if (!health.empty()) {
        const int latest = int(health.back().percent);
        healthText = std::to_string(latest) + "% " + healthVerdict(latest);
        if (const std::optional<double> loss = healthLossPer100Cycles(records))
            healthText += ", " + percentText(*loss, "%.1f") + "% lost per 100 cycles";
    }
    batteryHistoryHealthLabel->setText(healthText);
}

}  // namespace zvp
