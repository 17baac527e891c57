/*
 * Shows a list of songs on a picker page and tells a delegate what the user chose or that they
 * cancelled. The picker is the list's source: it keeps the songs, draws each row on request and
 * receives the chosen index. New songs or a new music folder lead back to showState, which picks
 * the message that stands in for an empty list. Presenting and dismissing go through the shared
 * modals, and choices and cancels count only while this picker is the presented screen.
 */
#include "platform/ui/SongPicker.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiContext.h"

namespace zvp {

namespace {

// Taken off both sides of a row: one 320 points wide leaves 320 - 2 * 14 = 292 for text.
constexpr float kTextLeft = 14;

}  // namespace

SongPicker::SongPicker(UiContext& ui) : View(Rect{0, 0, 320, 480}), ui_(ui) {
    const Rect listFrame = PickerPage::kListFrame;
    list_ = std::make_shared<CellListView>(listFrame, CellListView::Layout{1, {listFrame.width, kRowHeight}, 0});
    list_->setSource(this);
    page_ = makePickerPage("song_picker_backdrop.png", list_, [this] { cancel(); });
    addSubview(page_.view);
    showState();
}

void SongPicker::setPrompt(std::string prompt) { page_.line->setText(std::move(prompt)); }

const std::string& SongPicker::prompt() const { return page_.line->text(); }

// The fitted lines are keyed by row number, not by song, so they are dropped before the reload;
// otherwise row 0 would still show the previous first song.
void SongPicker::setSongs(std::vector<Song> songs, Listing listing) {
    songs_ = std::move(songs);
    listing_ = listing;
    fitted_.clear();
    list_->reloadData();
    showState();
}

void SongPicker::setMusicFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    showState();
}

void SongPicker::showState() {
    std::string text;
    TextOrigin origin = TextOrigin::Program;
    if (songs_.empty() && listing_ == Listing::SoFar) {
        text = "Looking for songs\u2026";
    } else if (songs_.empty()) {
        text = "No songs found.\n\nPut music files (MP3, Ogg, Opus, FLAC, WAV or AIFF) in " +
               (folder_.empty() ? std::string("your music folder") : folder_.string()) + " to pick one here.";
        if (!folder_.empty()) origin = TextOrigin::Outside;  // the folder's name may be in any script
    }
    showPickerMessage(page_, text, origin);
}

// Needs the picker to be owned by a shared_ptr already, since shared_from_this is handed to the
// modals.
void SongPicker::present(bool animated) {
    list_->setContentOffset({0, 0}, false);
    auto self = shared_from_this();
    ui_.modals.present(self, debugName().empty() ? "songPicker" : debugName(), animated);
}

void SongPicker::dismiss(bool animated) {
    if (isPresented()) ui_.modals.dismiss(animated);
}

bool SongPicker::isPresented() const { return ui_.modals.presentedScreen().get() == this; }

// Only reports: the page stays up until something calls dismiss.
void SongPicker::cancel() {
    if (isPresented() && delegate_) delegate_->mediaPickerDidCancel(*this);
}

void SongPicker::userSelectRow(int row) { list_->chooseCell(row); }

void SongPicker::didChooseCell(CellListView&, int index) {
    if (!isPresented() || index < 0 || size_t(index) >= songs_.size()) return;
    // A copy, so the delegate may call setSongs from within the callback without changing what it
    // was handed.
    const std::vector<Song> picked{songs_[size_t(index)]};
    if (delegate_) delegate_->mediaPickerDidPickMediaItems(*this, picked);
}

void SongPicker::drawCell(const CellListView&, Canvas& canvas, int index, Rect rect, bool pressed) const {
    const Song& song = songs_[size_t(index)];
    if (pressed)
        canvas.fillGradient(rect, Color::rgb255(64, 200, 255, 0.55f), Color::rgb255(30, 110, 200, 0.55f));
    // An engraved line under each row.
    canvas.fillRect({rect.x + 10, rect.maxY() - 1, rect.width - 20, 1}, {0, 0, 0, 0.5f});
    // Lies just below the row's own rectangle: for a row from y = 0 to 50 the dark line is at 49
    // and this light one at 50.
    canvas.fillRect({rect.x + 10, rect.maxY(), rect.width - 20, 1}, {1, 1, 1, 0.06f});

    // Text is fitted when a row is first drawn and reused until setSongs, so the cached lines hold
    // for the width of that first drawing.
    auto it = fitted_.find(index);
    if (it == fitted_.end()) {
        const float width = rect.width - 2 * kTextLeft;
        it = fitted_
                 .emplace(index, std::make_pair(ui_.textMetrics.fittedLine(song.title, "Arial-BoldMT", 15, width,
                                                                           TextOrigin::Outside),
                                                ui_.textMetrics.fittedLine(song.artist, "Arial", 12, width,
                                                                           TextOrigin::Outside)))
                 .first;
    }
    const auto& [title, artist] = it->second;
    const Rect text{rect.x + kTextLeft, rect.y, rect.width - 2 * kTextLeft, rect.height};
    // Titles and artists come from the songs' tags: any script.
    if (artist.empty()) {
        // A title alone gets the row's whole height and so is centred in it, instead of sitting in
        // the upper strip.
        canvas.drawTextLine(title, text, "Arial-BoldMT", 15, kPickerText, TextAlignment::Left, TextOrigin::Outside);
        return;
    }
    canvas.drawTextLine(title, {text.x, text.y + 5, text.width, 20}, "Arial-BoldMT", 15, kPickerText,
                        TextAlignment::Left, TextOrigin::Outside);
    canvas.drawTextLine(artist, {text.x, text.y + 25, text.width, 15}, "Arial", 12,
                        pressed ? kPickerText : kPickerDimText, TextAlignment::Left, TextOrigin::Outside);
}

void SongPicker::describe(Json& object) const {
    object.set("prompt", prompt());
    object.set("rows", int(songs_.size()));
    object.set("message", page_.message->isHidden() ? Json() : Json(page_.message->text()));
}

}  // namespace zvp
