// The song picker through the window's input path: rows drawn on demand,
// taps, drags, the wheel, the script's select, the empty library.
#include "platform/automation/ScreenCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/ui/CellListView.h"
#include "platform/ui/SongPicker.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "WidgetTestSupport.h"

#include <sstream>

using namespace zvp;
using namespace zvp::test;

namespace {

// Records what the picker reports. Each pick call becomes its own entry, so a test can tell two
// picks of one song from one pick of two.
struct Heard : SongPickerDelegate {
    std::vector<std::vector<Song>> picks;
    int cancels = 0;
    void mediaPickerDidPickMediaItems(SongPicker&, const std::vector<Song>& items) override { picks.push_back(items); }
    void mediaPickerDidCancel(SongPicker&) override { ++cancels; }
};

// The songs depend on the index alone, so a test can call this again and compare: library(40)[2]
// is "Song 10002" with an empty artist. Counting from 10000 keeps these titles equally long, so
// text order is row order.
std::vector<Song> library(int count) {
    std::vector<Song> songs;
    for (int i = 0; i < count; ++i)
        songs.push_back({"Song " + std::to_string(10000 + i), i % 2 ? "Artist" : "", "/music/" + std::to_string(i) + ".mp3"});
    return songs;
}

}  // namespace

struct SongPickerTest : WidgetFixture {
    ViewController screen{ui};
    std::unique_ptr<Window> window;
    std::shared_ptr<SongPicker> songPicker = std::make_shared<SongPicker>(ui);
    Heard heard;
    CellListView* list = nullptr;

    void SetUp() override {
        window = std::make_unique<Window>(ui, WindowOptions{true, 1});
        std::string error;
        ASSERT_TRUE(window->open(&error)) << error;
        window->setRootViewController(&screen);
        window->makeKeyAndVisible();  // shown, as the delegate shows it
        ZVP_NAMED(songPicker);
        songPicker->setDelegate(&heard);
        songPicker->setPrompt("Please pick a song to play for charge alarm");
        songPicker->setMusicFolder("/home/me/Music");
        list = firstViewOf<CellListView>(*songPicker);
        ASSERT_NE(list, nullptr);
    }
    // The window goes first, while the picker, its delegate and the root controller still exist;
    // left to reverse member order, the picker and heard would be destroyed before it.
    void TearDown() override { window.reset(); }

    // Settling runs two virtual seconds, so the slide is over and the rows are in their final
    // places before a test touches them.
    void present(int songs) {
        songPicker->setSongs(library(songs));
        songPicker->present(true);
        settle();
    }
    // The middle of row r on the canvas, as the list shows it now.
    Point row(int r) {
        // Worked out afresh on each call, because the same row sits elsewhere on the canvas once
        // the list has scrolled.
        const Rect cell = list->cellRect(r);
        return toCanvas(*list, {cell.midX(), cell.midY()});
    }
    void tap(Point p) {
        window->injectTouch(TouchPhase::Began, p);
        window->injectTouch(TouchPhase::Ended, p);
    }
};

TEST_F(SongPickerTest, ThousandsOfSongsShowOnlyTheRowsInViewAndScrollToTheEnd) {
    present(5000);
    EXPECT_EQ(ui.modals.presentedName(), "songPicker");
    // The pair is a half-open range: rows 0 to 8 are in view and 9 is the first one past them.
    EXPECT_EQ(list->visibleCells(), (std::pair<int, int>{0, 9}));
    EXPECT_FLOAT_EQ(list->contentSize().height, 5000 * SongPicker::kRowHeight);

    // The wheel over the list scrolls it, and stops at the last row.
    const Point overList{160, 300};
    for (int i = 0; i < 5000; ++i) window->injectWheel(overList, -1);
    const auto [first, last] = list->visibleCells();
    EXPECT_EQ(last, 5000);
    EXPECT_GE(first, 4990);
    // The largest offset puts the content's bottom edge on the list's bottom edge; wheel steps
    // left over must not push past it.
    EXPECT_FLOAT_EQ(list->contentOffset().y, list->contentSize().height - list->bounds().height);
    window->injectWheel(overList, 3);
    EXPECT_LT(list->contentOffset().y, list->contentSize().height - list->bounds().height);
}

TEST_F(SongPickerTest, ATapPicksTheSongUnderItAndADragOnlyScrolls) {
    present(40);
    tap(row(2));
    ASSERT_EQ(heard.picks.size(), 1u);
    EXPECT_EQ(heard.picks[0], std::vector<Song>{library(40)[2]});

    // A drag scrolls and picks nothing; a tap that stops the coasting list
    // only stops it.
    window->injectTouch(TouchPhase::Began, {160, 400});
    // Thirteen moves take the finger 250 points up from where it went down, hence the offset of
    // over 200 expected below. Lifting without a pause leaves the list coasting.
    for (int y = 390; y >= 150; y -= 20) window->injectTouch(TouchPhase::Moved, {160, float(y)});
    window->injectTouch(TouchPhase::Ended, {160, 150});
    EXPECT_EQ(heard.picks.size(), 1u);
    // Short enough that the list is still coasting when the tap lands; after settle() a tap picks
    // again.
    loop.advanceBy(0.1);
    tap(row(12));
    EXPECT_EQ(heard.picks.size(), 1u) << "the tap stopped the list";
    settle();
    EXPECT_GT(list->contentOffset().y, 200);
    // The first visible row may be cut off at the top, with its middle outside the list, so the
    // one after it is tapped.
    const int shown = list->visibleCells().first + 1;
    tap(row(shown));
    ASSERT_EQ(heard.picks.size(), 2u);
    EXPECT_EQ(heard.picks[1][0].title, library(40)[size_t(shown)].title);
}

TEST_F(SongPickerTest, CancelAndPicksCountOnlyWhileThePickerIsUp) {
    present(5);
    tap({279, 22});  // Cancel
    EXPECT_EQ(heard.cancels, 1);
    songPicker->dismiss(true);
    // Sliding away, the picker still shows but takes nothing.
    loop.advanceBy(0.1);
    // A touch, a direct cancel and a direct row choice are tried in turn, as a guard on touches
    // alone would let the other two through.
    tap({160, 240});
    songPicker->cancel();
    songPicker->userSelectRow(1);
    settle();
    EXPECT_EQ(heard.cancels, 1);
    EXPECT_TRUE(heard.picks.empty());
    EXPECT_EQ(ui.modals.presentedName(), "");
}

TEST_F(SongPickerTest, TheScriptSelectsARowAsATapWould) {
    present(30);
    ScriptRunner runner;
    registerScreenCommands(runner, *window, loop);
    // Rows count from 0, so 25 is "Song 10025". It starts out of view, so the select has to scroll
    // as well as pick.
    std::istringstream script("select songPicker 25\n");
    EXPECT_EQ(runner.run(script, "test"), 0);
    ASSERT_EQ(heard.picks.size(), 1u);
    EXPECT_EQ(heard.picks[0][0].title, "Song 10025");
    EXPECT_LE(list->visibleCells().first, 25) << "the row is scrolled into view";
    EXPECT_GT(list->visibleCells().second, 25);

    std::istringstream outside("select songPicker 30\n");
    ::testing::internal::CaptureStderr();
    EXPECT_NE(runner.run(outside, "test"), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("outside 0..29"), std::string::npos);
}

TEST_F(SongPickerTest, TheListSaysWhenItIsLookingAndWhenTheLibraryIsEmpty) {
    songPicker->present(false);
    auto message = [&] {
        Json dump = Json::object();
        songPicker->describe(dump);
        return dump.dump();
    };
    EXPECT_NE(message().find("Looking for songs"), std::string::npos);
    // A scan's first songs are listed while it goes on.
    songPicker->setSongs(library(2), SongPicker::Listing::SoFar);
    EXPECT_EQ(songPicker->selectableRowCount(), 2);
    EXPECT_EQ(message().find("Looking"), std::string::npos) << message();
    // An empty list means two things: with SoFar the scan may still find songs, without it the
    // search is over and the message names the folder.
    songPicker->setSongs({}, SongPicker::Listing::SoFar);
    EXPECT_NE(message().find("Looking for songs"), std::string::npos);
    songPicker->setSongs({});
    EXPECT_NE(message().find("No songs found"), std::string::npos);
    EXPECT_NE(message().find("/home/me/Music"), std::string::npos);
    EXPECT_EQ(songPicker->selectableRowCount(), 0);
    songPicker->setSongs(library(3));
    EXPECT_EQ(message().find("No songs"), std::string::npos) << message();
    EXPECT_NE(message().find("Please pick a song to play for charge alarm"), std::string::npos);
}
