#include "platform/ui/UiContext.h"

namespace zvp {

UiContext::UiContext(RunLoop& l, std::filesystem::path r)
    : loop(l), resources(std::move(r)), animator(l), modals(animator), textMetrics(resources),
      pixelDrawing(resources) {}

}  // namespace zvp
