/*
 * Wires up the parts the views share and holds tasks back until the first frame has been shown.
 */
#include "platform/ui/UiContext.h"

#include "platform/foundation/RunLoop.h"

namespace zvp {

// Members are built in declaration order: resources must precede textMetrics, whose fonts
// pixelDrawing takes. The parameter r is already moved from by then.
UiContext::UiContext(RunLoop& l, std::filesystem::path r)
    : loop(l), resources(std::move(r)), animator(l), modals(animator), textMetrics(resources),
      pixelDrawing(resources, textMetrics.fonts()) {}

void UiContext::runAfterFirstFrame(std::function<void()> task) {
    if (firstFrameShown_)
        loop.post(std::move(task));
    else
        afterFirstFrame_.push_back(std::move(task));
}

void UiContext::firstFrameShown() {
    firstFrameShown_ = true;
    for (auto& task : afterFirstFrame_) loop.post(std::move(task));
    afterFirstFrame_.clear();
}

}  // namespace zvp
