// The photo picker: a modal screen of our own. A scrolling grid of the
// pictures in the pictures folder (thumbnails made off the main thread, the
// newest first), Cancel, and a line saying that a picture file may be
// dropped on the window too. A tap on a thumbnail, or chooseFile() for a
// dropped or scripted file, reads the picture through the guarded import;
// a file that cannot be used gets an alert saying why and the grid stays.
// A usable picture goes to the move-and-scale step, whose Choose gives the
// delegate the framed part and whose Cancel goes back to the grid.
//
// The picker only reports: the delegate dismisses it. Choices and cancels
// count while it is the modal screen up. Make it with std::make_shared.
// Main thread only.
#pragma once

#include "platform/images/PictureLoader.h"
#include "platform/ui/CellListView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PickerPage.h"
#include "platform/ui/RowSelection.h"
#include "platform/ui/View.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zvp {

class ImagePicker;
class Label;
class PhotoEditorView;
class Timer;
class UiContext;

struct PickedImage {
    // The framed part of the picture, PhotoEditorView::kEditedWidth x
    // kEditedHeight: the edited image, for cropImage().
    Pixmap editedImage;
    std::filesystem::path file;  // where the picture came from
};

class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void imagePickerDidFinishPicking(ImagePicker& picker, const PickedImage& info) = 0;
    virtual void imagePickerDidCancel(ImagePicker& picker) = 0;
};

class ImagePicker : public View, public UserRowSelection, private CellListSource {
public:
    enum class Step { Grid, Opening, Editing };

    // folder: the pictures folder (defaultPicturesFolder()). Inline loading
    // does the disk work at once (headless runs).
    ImagePicker(UiContext& ui, std::filesystem::path folder, PictureLoader::Mode loading);
    ~ImagePicker() override;

    void setDelegate(ImagePickerDelegate* delegate) { delegate_ = delegate; }  // not owned

    // Slides the picker up as the modal screen, named after its field
    // (debugName), on the grid of the folder as it is now; dismiss() takes it
    // down and lets the pictures go.
    void present(bool animated);
    void dismiss(bool animated);
    bool isPresented() const;

    // As if the user picked file: a thumbnail's file, one dropped on the window.
    void chooseFile(const std::filesystem::path& file);
    Step step() const { return step_; }
    PhotoEditorView& editor() { return *editor_; }
    // What Choose does in the move-and-scale step.
    void choose();
    // What Cancel does: back to the grid from the later steps, else the
    // delegate's cancel.
    void cancel();
    // Escape is the Cancel button.
    bool escapeKeyPressed() override {
        cancel();
        return true;
    }

    // A row is a picture of the grid: choosing it is a tap on it.
    int selectableRowCount() const override { return int(files_.size()); }
    void userSelectRow(int row) override;
    const std::vector<std::filesystem::path>& files() const { return files_; }

    std::string typeName() const override { return "photos"; }
    void describe(Json& object) const override;

private:
    // CellListSource
    int numberOfCells(const CellListView&) const override { return int(files_.size()); }
    void willDrawCells(const CellListView&, int first, int last) const override;
    void drawCell(const CellListView&, Canvas& canvas, int index, Rect rect, bool pressed) const override;
    void didChooseCell(CellListView&, int index) override;

    void showFiles(std::vector<std::filesystem::path> files);
    void showStep(Step step);
    void opened(const std::filesystem::path& file, ImageResult picture);

    UiContext& ui_;
    std::filesystem::path folder_;
    ImagePickerDelegate* delegate_ = nullptr;
    std::unique_ptr<PictureLoader> loader_;
    std::vector<std::filesystem::path> files_;
    bool listed_ = false;
    Step step_ = Step::Grid;
    std::filesystem::path opening_;  // the file being read for the editing step

    std::shared_ptr<CellListView> grid_;
    PickerPage gridPage_;  // its message says "Looking for pictures…", "No pictures…"
    std::shared_ptr<View> openingShade_;
    std::shared_ptr<Label> openingLabel_;
    std::shared_ptr<PhotoEditorView> editor_;
    std::shared_ptr<Timer> releaseTimer_;  // lets the pictures go once a dismissed picker is out of sight
};

}  // namespace zvp
