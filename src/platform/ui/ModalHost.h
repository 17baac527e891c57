// Full-screen modal screens (song picker, photo picker, mail hand-off),
// one at a time, in the window's modal layer: above the root view, below
// the alerts. A presented screen slides up from the bottom (0.3 s) when
// animated and slides down when dismissed. While one is up it takes every
// touch that its own widgets do not, so nothing reaches the screens below.
// One per UI context (UiContext::modals). Main thread only.
#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace zvp {

class Animator;

class ModalHost {
public:
    static constexpr double kSlideSeconds = 0.3;

    // The slides run on animator (not owned).
    explicit ModalHost(Animator& animator) : animator_(animator) {}
    ModalHost(const ModalHost&) = delete;
    ModalHost& operator=(const ModalHost&) = delete;

    // The full-screen layer screens are shown in; a screen up moves into it.
    void setHost(std::shared_ptr<View> layer);
    // Shows screen under name, replacing the one up (at once).
    void present(std::shared_ptr<View> screen, std::string name, bool animated);
    // Takes the screen down; nothing happens when none is up. The name is
    // cleared at once, also while the screen is still sliding away.
    void dismiss(bool animated);
    std::string presentedName() const { return name_; }
    std::shared_ptr<View> presentedScreen() const { return screen_; }

private:
    // Removes the holder of the screen now, ending its slide if one runs.
    void dropHolder();
    Size screenSize() const;

    Animator& animator_;
    std::shared_ptr<View> host_;
    std::shared_ptr<View> holder_;   // full-screen, touch-taking parent of the screen
    std::shared_ptr<View> screen_;
    std::string name_;
    bool sliding_ = false;           // holder_'s slide animation runs
    bool leaving_ = false;           // holder_ is sliding away after a dismiss
    uint64_t slideToken_ = 0;        // a completion with an older token is stale
};

}  // namespace zvp
