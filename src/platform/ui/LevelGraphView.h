// A graph of a level over time: the battery's over a day or a week, its
// health over the years. One column per pixel of the screen (at 1x and 2x
// alike), each the mean of the samples in its time (levelColumns), so that
// a million samples cost no more than the width. Drawn as an area under a
// line; charging times shaded behind it when asked; a level marked across
// it with a dashed line (a charge limit). Its samples are its own copy.
#pragma once

#include "platform/foundation/LevelHistory.h"
#include "platform/ui/View.h"

#include <optional>
#include <vector>

namespace zvp {

class LevelGraphView : public View {
public:
    LevelGraphView() { setUserInteractionEnabled(false); }
    explicit LevelGraphView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

    struct Colours {
        Color line, area, charging, mark;
    };

    // The samples and the time they are shown over, [from, to); samples
    // further apart than maxGapSeconds leave a gap between them.
    void setSamples(std::vector<LevelSample> samples, double from, double to, double maxGapSeconds);
    // The level at the bottom and at the top of the graph.
    void setValueRange(float bottom, float top);
    void setShadesCharging(bool shades);
    // A level drawn across the graph, or none.
    void setMarkedLevel(std::optional<float> level);
    void setColours(const Colours& colours);

    size_t sampleCount() const { return samples_.size(); }
    std::optional<float> markedLevel() const { return mark_; }

    std::string typeName() const override { return "graph"; }
    void describe(Json& object) const override;
    void drawContent(Canvas& canvas) const override;

private:
    // The columns for a width in pixels, kept while nothing changes (every
    // frame measures the view before it is drawn).
    const std::vector<std::optional<LevelColumn>>& columns(size_t count) const;
    void changed();

    std::vector<LevelSample> samples_;
    double from_ = 0, to_ = 0, maxGap_ = 0;
    float bottom_ = 0, top_ = 100;
    bool shadesCharging_ = false;
    std::optional<float> mark_;
    Colours colours_{};
    mutable std::vector<std::optional<LevelColumn>> columns_;
    mutable size_t columnsFor_ = 0;  // the count columns_ was made for; 0: none yet
};

}  // namespace zvp
