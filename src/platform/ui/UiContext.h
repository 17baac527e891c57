// What the views of one window share: the animator, the alert boxes, the
// modal screens, text measurement, drawing into pixels and the count of
// scene changes the window redraws by. It is
// made once, in main, and handed down: to the window (its layers), to the
// controller through AppServices, and to every view through the tree it is
// in (View::uiContext). Nothing of it is global, so two contexts (two tests,
// two windows) never see each other's views, animations or alerts.
//
// Outlives the window and the controllers that use it. Main thread only.
#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ModalHost.h"
#include "platform/ui/PixelDrawing.h"
#include "platform/ui/TextMetrics.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace zvp {

class RunLoop;

class UiContext {
public:
    // resources: the folder of images, sounds and fonts.
    UiContext(RunLoop& loop, std::filesystem::path resources);
    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;

    RunLoop& loop;
    const std::filesystem::path resources;

    Animator animator;    // every view animation of the context's views
    AlertCenter alerts;   // the alert boxes shown, back to front
    ModalHost modals;     // the modal screen up
    TextMetrics textMetrics;    // sizes of text as the views draw it
    PixelDrawing pixelDrawing;  // views and images as pixels (reflections)

    // Any change to a view of the context bumps this; the window redraws
    // when it moved since the last frame.
    uint64_t sceneGeneration() const { return sceneGeneration_; }
    void markSceneChanged() { ++sceneGeneration_; }

    // Runs task on the loop once the window has shown its first frame (at
    // once, through the loop, when no window will show one): work that would
    // hold the first frame back, such as opening the sound device, waits.
    void runAfterFirstFrame(std::function<void()> task);
    // Called by a real window when it opens, and after its first frame.
    void expectFirstFrame() { firstFrameShown_ = false; }
    void firstFrameShown();

private:
    uint64_t sceneGeneration_ = 1;
    bool firstFrameShown_ = true;  // no window that shows frames: nothing to wait for
    std::vector<std::function<void()>> afterFirstFrame_;
};

}  // namespace zvp
