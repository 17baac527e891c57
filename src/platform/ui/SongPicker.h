// The song picker: a modal screen of our own over the music library. It
// lists the songs it is given (title, artist under it), a prompt line above
// them and Cancel; a tap on a song picks it, one song at a time. A list of
// thousands scrolls as a short one does: only the rows in view are drawn.
// The songs may come in steps, as the library's scan finds them: until the
// first ones are given the list says it is looking for them; a library
// that has none once all are given says so and names the folder the songs
// come from.
//
// The picker only reports: the delegate dismisses it. Picks and cancels
// count while it is the modal screen up, so a tap on a picker sliding away
// does nothing. Make it with std::make_shared. Main thread only.
#pragma once

#include "platform/media/Song.h"
#include "platform/ui/CellListView.h"
#include "platform/ui/PickerPage.h"
#include "platform/ui/RowSelection.h"
#include "platform/ui/View.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zvp {

class SongPicker;
class UiContext;

class SongPickerDelegate {
public:
    virtual ~SongPickerDelegate() = default;
    // items: the songs picked (one, the picker takes one at a time).
    virtual void mediaPickerDidPickMediaItems(SongPicker& picker, const std::vector<Song>& items) = 0;
    virtual void mediaPickerDidCancel(SongPicker& picker) = 0;
};

class SongPicker : public View, public UserRowSelection, private CellListSource {
public:
    static constexpr float kRowHeight = 46;

    explicit SongPicker(UiContext& ui);

    void setDelegate(SongPickerDelegate* delegate) { delegate_ = delegate; }  // not owned
    // The line above the list, e.g. "Please pick a song to play for charge alarm".
    void setPrompt(std::string prompt);
    const std::string& prompt() const;
    enum class Listing {
        SoFar,     // the songs found so far: more may come
        Complete,  // every song there is
    };
    // The songs to list, in the order given (the library's, by title).
    void setSongs(std::vector<Song> songs, Listing listing = Listing::Complete);
    const std::vector<Song>& songs() const { return songs_; }
    // The folder the library reads, named when it holds no songs.
    void setMusicFolder(std::filesystem::path folder);

    // Slides the picker up as the modal screen, named after its field
    // (debugName), its list scrolled to the top; dismiss() takes it down.
    void present(bool animated);
    void dismiss(bool animated);
    bool isPresented() const;
    // What the Cancel button does.
    void cancel();
    // Escape is the Cancel button.
    bool escapeKeyPressed() override {
        cancel();
        return true;
    }

    // A row is a song: choosing it is a tap on it.
    int selectableRowCount() const override { return int(songs_.size()); }
    void userSelectRow(int row) override;

    std::string typeName() const override { return "songs"; }
    void describe(Json& object) const override;

private:
    // CellListSource
    int numberOfCells(const CellListView&) const override { return int(songs_.size()); }
    void drawCell(const CellListView&, Canvas& canvas, int index, Rect rect, bool pressed) const override;
    void didChooseCell(CellListView&, int index) override;

    void showState();

    UiContext& ui_;
    SongPickerDelegate* delegate_ = nullptr;
    std::vector<Song> songs_;
    Listing listing_ = Listing::SoFar;
    std::filesystem::path folder_;

    std::shared_ptr<CellListView> list_;
    PickerPage page_;  // the prompt is its line; its message says "Looking for songs…", "No songs…"
    // The row texts cut to the row's width, made when a row is first drawn.
    mutable std::map<int, std::pair<std::string, std::string>> fitted_;
};

}  // namespace zvp
