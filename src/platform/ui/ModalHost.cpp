/*
 * Shows one screen at a time inside a fresh full-screen holder, and it is the holder that slides,
 * not the screen. present() and dismiss() move the holder's centre through the animator, and
 * dropHolder() takes the holder apart, at once or when the slide out completes. Each slide takes a
 * new token, so the completion of a slide that was replaced or cut short changes nothing.
 */
#include "platform/ui/ModalHost.h"

#include "platform/ui/Animator.h"

namespace zvp {

namespace {

constexpr Size kDefaultScreen{320, 480};

// Holds the presented screen and swallows the touches its widgets do not
// take, so they never reach the views below.
class ModalHolder final : public View {
public:
    using View::View;
    std::string typeName() const override { return "modal"; }
    bool takesTouches() const override { return true; }
};

}  // namespace

Size ModalHost::screenSize() const {
    if (host_ && host_->bounds().width > 0 && host_->bounds().height > 0) return host_->bounds().size();
    return kDefaultScreen;
}

void ModalHost::setHost(std::shared_ptr<View> layer) {
    host_ = std::move(layer);
    if (!holder_) return;
    if (host_)
        host_->addSubview(holder_);
    else
        holder_->removeFromSuperview();
}

void ModalHost::present(std::shared_ptr<View> screen, std::string name, bool animated) {
    dropHolder();
    const Size size = screenSize();
    screen_ = std::move(screen);
    name_ = std::move(name);
    holder_ = std::make_shared<ModalHolder>(Rect{0, 0, size.width, size.height});
    if (screen_) {
        screen_->setFrame({0, 0, size.width, size.height});
        holder_->addSubview(screen_);
    }
    if (host_) host_->addSubview(holder_);
    if (!animated) return;

    // Start just below the bottom edge and slide up into place.
    const Point rest{size.width / 2, size.height / 2};
    // Set before the animation block, so it takes effect at once: on a 320 x 480 screen the centre
    // jumps to (160, 720) and the slide then brings it to (160, 240).
    holder_->setCenter({rest.x, rest.y + size.height});
    const uint64_t token = ++slideToken_;
    sliding_ = true;
    animator_.beginAnimations("", kSlideSeconds);
    animator_.setCompletion([this, token](const std::string&, bool) {
        if (token == slideToken_) sliding_ = false;
    });
    holder_->setCenter(rest);
    animator_.commitAnimations();
}

void ModalHost::dismiss(bool animated) {
    if (!holder_) return;
    // The holder still has the screen as its subview, so it stays in sight while it slides away.
    screen_.reset();
    name_.clear();
    if (!animated) {
        dropHolder();
        return;
    }
    // A second animated dismiss lets the running slide finish; one without animation has already
    // dropped the holder above.
    if (leaving_) return;
    leaving_ = true;

    const Size size = screenSize();
    const uint64_t token = ++slideToken_;
    sliding_ = true;
    std::weak_ptr<View> leaving = holder_;
    animator_.beginAnimations("", kSlideSeconds);
    animator_.setCompletion([this, token, leaving](const std::string&, bool) {
        if (token != slideToken_) return;
        sliding_ = false;
        if (holder_ && holder_ == leaving.lock()) dropHolder();
    });
    holder_->setCenter({size.width / 2, size.height / 2 + size.height});
    animator_.commitAnimations();
}

void ModalHost::dropHolder() {
    if (!holder_) return;
    if (sliding_) {
        // Set outside a block, the centre ends the slide where it is.
        sliding_ = false;
        // The token moves on before the centre is set, so the ended slide's completion is stale
        // whenever it runs.
        ++slideToken_;
        holder_->setCenter(holder_->center());
    }
    // A copy, because removing a child changes the holder's own list. Detaching the screen leaves
    // it free to be presented again in another holder.
    auto children = holder_->subviews();
    for (auto& child : children) child->removeFromSuperview();
    holder_->removeFromSuperview();
    holder_.reset();
    leaving_ = false;
}

}  // namespace zvp
