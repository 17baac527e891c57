/*
 * Runs a modal screen through three steps held in step_: the grid, a shaded wait while a picture
 * loads, and the editor. present() resets them and has the loader list the folder into files_,
 * which the grid's cells are drawn from. A tapped cell or a dropped file enters chooseFile(), the
 * loader answers in opened(), and choose() hands the framed part to the delegate. Loads are not
 * called off; their late answers are recognised by step_ and opening_, so both must be set before
 * a load starts.
 */
#include "platform/ui/ImagePicker.h"

#include "platform/foundation/FreeMemory.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PhotoEditorView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiContext.h"

#include <algorithm>

namespace zvp {

namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 4;
constexpr float kCell = 69, kSpacing = 4;

}  // namespace

ImagePicker::ImagePicker(UiContext& ui, fs::path folder, PictureLoader::Mode loading)
    : View(Rect{0, 0, 320, 480}),
      ui_(ui),
      folder_(std::move(folder)),
      loader_(std::make_unique<PictureLoader>(ui.loop, loading)) {
    grid_ = std::make_shared<CellListView>(PickerPage::kListFrame,
                                           CellListView::Layout{kColumns, {kCell, kCell}, kSpacing});
    grid_->setSource(this);
    gridPage_ = makePickerPage("photo_picker_backdrop.png", grid_, [this] { cancel(); });
    gridPage_.line->setText("Tap a picture, or drop a picture file on the window");
    addSubview(gridPage_.view);

    // Added after the grid page and before the editor, so that it lies over the grid it darkens.
    openingShade_ = std::make_shared<View>(Rect{0, 0, 320, 480});
    openingShade_->setBackgroundColor({0, 0, 0, 0.55f});
    openingLabel_ = std::make_shared<Label>(Rect{16, 220, 288, 40});
    openingLabel_->setFont("Verdana-Bold", 14);
    openingLabel_->setTextColor(Color::white());
    openingLabel_->setAlignment(TextAlignment::Center);
    openingLabel_->setTextOrigin(TextOrigin::Outside);  // it names the file
    openingShade_->addSubview(openingLabel_);
    addSubview(openingShade_);

    editor_ = std::make_shared<PhotoEditorView>(Rect{0, 0, 320, 480});
    editor_->setChooseAction([this] { choose(); });
    editor_->setCancelAction([this] { cancel(); });
    addSubview(editor_);

    // A finished thumbnail only asks for a redraw; drawCell() then finds it in the loader.
    loader_->setThumbnailHandler([this] { markSceneChanged(); });
    showFiles({});
    showStep(Step::Grid);
}

ImagePicker::~ImagePicker() {
    // A release still pending has nothing left to let go of once the picker is gone.
    if (releaseTimer_) releaseTimer_->invalidate();
}

void ImagePicker::present(bool animated) {
    // Calls off a release still waiting from an earlier dismissal. Were the picker dismissed again
    // soon, that old timer would fire too early and clear the pictures while they are still
    // sliding away.
    if (releaseTimer_) releaseTimer_->invalidate();
    releaseTimer_.reset();
    loader_->clear();
    editor_->setPicture(nullptr);
    showStep(Step::Grid);
    // Cleared before showFiles(), which reads it to tell a folder still being listed from one
    // without pictures.
    listed_ = false;
    showFiles({});
    grid_->setContentOffset({0, 0}, false);
    ui_.modals.present(shared_from_this(), debugName().empty() ? "imagePicker" : debugName(), animated);
    // In inline mode the listing is in place before this returns.
    loader_->listFolder(folder_, [this](std::vector<fs::path> files) {
        listed_ = true;
        showFiles(std::move(files));
    });
}

void ImagePicker::dismiss(bool animated) {
    // The modal host takes down whichever screen is up, so without this check a late call could
    // dismiss someone else's.
    if (!isPresented()) return;
    ui_.modals.dismiss(animated);
    // The thumbnails and the picture go once the screen is out of sight.
    std::weak_ptr<View> weak = weak_from_this();
    auto release = [weak] {
        // The timer holds only a weak pointer: it does not keep the picker alive, and does nothing
        // if the picker has gone.
        if (auto self = std::static_pointer_cast<ImagePicker>(weak.lock())) {
            // Presented again in the meantime, so the pictures are in use and stay.
            if (self->isPresented()) return;
            self->loader_->clear();
            self->editor_->setPicture(nullptr);
            self->showStep(Step::Grid);
            // The thumbnails and the picture were the heap's largest part.
            returnFreeMemory();
        }
    };
    if (!animated) {
        release();
        return;
    }
    // The slide takes 0.3 s, so the release comes about 0.35 s after the dismissal.
    releaseTimer_ = Timer::scheduled(ui_.loop, ModalHost::kSlideSeconds + 0.05, TimerRepeat::Once,
                                     [release](Timer&) { release(); });
}

bool ImagePicker::isPresented() const { return ui_.modals.presentedScreen().get() == this; }

void ImagePicker::showFiles(std::vector<fs::path> files) {
    // Replaced before the grid reloads, since numberOfCells() counts this vector.
    files_ = std::move(files);
    grid_->reloadData();
    std::string text;
    TextOrigin origin = TextOrigin::Program;
    if (!listed_) {
        text = "Looking for pictures\u2026";
    } else if (files_.empty()) {
        text = "No pictures in " + folder_.string() +
               ".\n\nDrop a PNG, JPEG or WebP picture on the window to use it.";
        origin = TextOrigin::Outside;  // the folder's name may be in any script
    }
    showPickerMessage(gridPage_, text, origin);
}

void ImagePicker::showStep(Step step) {
    step_ = step;
    openingShade_->setHidden(step != Step::Opening);
    editor_->setHidden(step != Step::Editing);
    // While a picture is opening the grid stays visible under the shade; only the editor replaces
    // it.
    gridPage_.view->setHidden(step == Step::Editing);
}

// Takes a file in any step. One chosen while another is loading overwrites opening_ and so becomes
// the one awaited.
void ImagePicker::chooseFile(const fs::path& file) {
    opening_ = file;
    openingLabel_->setText(ui_.textMetrics.fittedLine("Opening " + file.filename().string() + "\u2026",
                                                      "Verdana-Bold", 14, openingLabel_->bounds().width,
                                                      TextOrigin::Outside));
    // Must come before the load: in inline mode the answer may arrive before loadForEditing()
    // returns, and opened() ignores answers outside the Opening step.
    showStep(Step::Opening);
    loader_->loadForEditing(file, PhotoEditorView::pictureSize(),
                            [this, file](ImageResult picture) { opened(file, std::move(picture)); });
}

void ImagePicker::opened(const fs::path& file, ImageResult picture) {
    // After cancel() the step no longer matches, and after a choice of another file the path does
    // not. The same file asked for twice opens once, as the first answer already leaves the
    // Opening step.
    if (step_ != Step::Opening || file != opening_) return;
    if (!picture.ok()) {
        showStep(Step::Grid);
        const std::string title = "\u201C" + file.filename().string() + "\u201D cannot be used";
        auto alert =
            std::make_shared<AlertView>(ui_, title, picture.error.message, nullptr, std::vector<std::string>{"OK"});
        alert->setTitleOrigin(TextOrigin::Outside);  // the file's name may be in any script
        alert->show();
        return;
    }
    editor_->setPicture(std::make_shared<const Pixmap>(std::move(picture.image)));
    showStep(Step::Editing);
}

void ImagePicker::choose() {
    if (step_ != Step::Editing || !isPresented() || !delegate_) return;
    // Lives only for the call below, so the delegate has to copy what it wants to keep.
    const PickedImage info{editor_->editedImage(), opening_};
    delegate_->imagePickerDidFinishPicking(*this, info);
}

void ImagePicker::cancel() {
    // A load under way runs on, but leaving the Opening step makes opened() drop its answer. Only
    // a cancel on the grid itself reaches the delegate.
    if (step_ != Step::Grid) {
        opening_.clear();
        editor_->setPicture(nullptr);
        showStep(Step::Grid);
        return;
    }
    if (isPresented() && delegate_) delegate_->imagePickerDidCancel(*this);
}

void ImagePicker::userSelectRow(int row) { grid_->chooseCell(row); }

void ImagePicker::didChooseCell(CellListView&, int index) {
    // chooseFile() does not look at the step, so this is what keeps a chosen cell from replacing a
    // picture being opened or edited.
    if (step_ == Step::Grid && index >= 0 && size_t(index) < files_.size()) chooseFile(files_[size_t(index)]);
}

void ImagePicker::willDrawCells(const CellListView&, int first, int last) const {
    // The cells in view, then the next row, which a scroll shows first.
    const int until = std::min(int(files_.size()), last + kColumns);
    // A half-open range: with 18 files, first 0 and last 16, until is min(18, 20) = 18, so the
    // short next row adds cells 16 and 17. first must not lie past until.
    std::vector<fs::path> wanted(files_.begin() + first, files_.begin() + until);
    loader_->wantThumbnails(wanted);
}

// Asks the loader afresh at each draw. A cell whose thumbnail is not ready shows just its dark
// base and outline, a failed one a question mark. index must be below numberOfCells().
void ImagePicker::drawCell(const CellListView&, Canvas& canvas, int index, Rect rect, bool pressed) const {
    canvas.fillRoundedRect(rect, 4, {0.04f, 0.05f, 0.06f, 1});
    const fs::path& file = files_[size_t(index)];
    if (std::shared_ptr<const Pixmap> thumbnail = loader_->thumbnail(file))
        canvas.drawImage(ImageSource::fromPixels(thumbnail), rect);
    else if (loader_->thumbnailFailed(file))
        canvas.drawTextLine("?", rect, "Verdana-Bold", 22, kPickerDimText, TextAlignment::Center);
    canvas.strokeRect(rect, {1, 1, 1, 0.12f}, 1);
    if (pressed) canvas.fillRect(rect, {1, 1, 1, 0.3f});
}

void ImagePicker::describe(Json& object) const {
    object.set("folder", folder_.string());
    object.set("rows", int(files_.size()));
    object.set("step", step_ == Step::Grid ? "grid" : step_ == Step::Opening ? "opening" : "editing");
    object.set("file", opening_.empty() ? Json() : Json(opening_.string()));
    object.set("message", gridPage_.message->isHidden() ? Json() : Json(gridPage_.message->text()));
}

}  // namespace zvp
