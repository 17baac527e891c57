// Checks the generated resources folder: every image the program names at its
// frame size (and twice that for @2x), every sound decodable, of a plausible
// length and loudness, alarms starting at once and looping without a click,
// and the four fonts.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The icon test steps from here to the neighbouring icons folder with parent_path(), so the value
// must not end in a slash: the parent of "a/b/" is "a/b", not "a".
const fs::path kResources = ZVP_TEST_RESOURCES;

// ---------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------

struct ExpectedImage {
    std::string name;
    int width, height;
    int tolerance = 0;  // points either way, for frames the layout gives only roughly
};

// One parameter of ImageGroupTest. The group string becomes part of the GoogleTest name, so it
// must be unique among the groups and hold only letters, digits and underscores.
struct ImageGroup {
    std::string group;
    std::vector<ExpectedImage> images;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ImageGroup. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ImageGroup& g, std::ostream* os) { *os << g.group; }

// Appends rather than assigns, so a group can mix frame sizes through several calls. The tolerance
// keeps its default of 0, which makes these sizes exact.
void addAll(std::vector<ExpectedImage>& out, const std::vector<std::string>& names, int w, int h) {
    for (const auto& n : names) out.push_back({n, w, h});
}

// Builds the parameter list for ImageGroupTest. A group is one test, so a single run names the bad
// images of a whole screen together. A new picture only needs an entry here; its @2x name is
// derived by the test.
std::vector<ImageGroup> imageGroups() {
    std::vector<ImageGroup> groups;

    ImageGroup digits{"PercentageDigits", {}};
    // Rows are the size steps 1 to 3, columns width and height. The outer table serves the
    // left-hand pictures, the inner one the right-hand ones. For step 2, "7_left_white_2.png" must
    // be 144x43 and "7_right_white_2.png" 34x43.
    const int outer[3][2] = {{72, 22}, {144, 43}, {216, 66}};
    const int inner[3][2] = {{20, 22}, {34, 43}, {54, 66}};
    for (int s = 1; s <= 3; ++s)
        for (std::string c : {"white", "black"}) {
            // File names count the size steps from 1 while the tables are indexed from 0, hence s
            // in the name and s - 1 in the lookups.
            std::string suffix = "_" + c + "_" + std::to_string(s) + ".png";
            for (int d = 0; d <= 9; ++d) {
                digits.images.push_back({std::to_string(d) + "_left" + suffix, outer[s - 1][0], outer[s - 1][1]});
                digits.images.push_back({std::to_string(d) + "_right" + suffix, inner[s - 1][0], inner[s - 1][1]});
            }
            // Only the left-hand frame has a "100" and only the right-hand one a blank, so the
            // pairs of the digit loop do not fit these names.
            digits.images.push_back({"100_left" + suffix, outer[s - 1][0], outer[s - 1][1]});
            digits.images.push_back({"blank_right" + suffix, inner[s - 1][0], inner[s - 1][1]});
            digits.images.push_back({"dash_left" + suffix, outer[s - 1][0], outer[s - 1][1]});
            digits.images.push_back({"dash_right" + suffix, inner[s - 1][0], inner[s - 1][1]});
        }
    groups.push_back(digits);

    ImageGroup charging{"ChargingDashboard", {}};
    for (int d = 0; d <= 9; ++d) charging.images.push_back({"charging_" + std::to_string(d) + ".png", 14, 21});
    charging.images.insert(charging.images.end(), {
        {"charging_blank.png", 14, 21}, {"charging_dot.png", 11, 21}, {"charging_percent.png", 19, 23},
        {"charging_colon.png", 14, 21}, {"bullet_transp.png", 15, 10}, {"charging_dashboard.png", 320, 480},
        {"charging_dashboard_not_pluggedin.png", 320, 480}, {"charging_dash.png", 14, 21},
        {"charge_page_unplugged.png", 280, 140}, {"charge_page_plugged_in.png", 280, 140},
    });
    groups.push_back(charging);

    ImageGroup main{"MainScreenAndNavigation", {
        {"battery_empty_4.png", 320, 213}, {"battery_empty_filler.png", 260, 215}, {"exclamation_badge.png", 25, 25},
        {"playing_song_sample.png", 240, 78}, {"nav_dash.png", 320, 48},
    }};
    addAll(main.images, {"nav_color_main.png", "nav_color_theme.png", "nav_color_settings.png", "nav_color_tips.png",
                         "nav_color_charging.png", "nav_color_apps.png"}, 41, 41);
    groups.push_back(main);

    ImageGroup activity{"ActivityWheel", {{"scroll_view_slot.png", 292, 42}}};
    addAll(activity.images,
           {"yourdevice.png", "your_os.png", "3dgameplay.png", "gameplay.png", "talktime3g.png", "talktime2g.png",
            "3g_internet.png", "recharge_time.png", "wifi_time.png", "video_playback.png", "audio_playback.png",
            "ibooks_app.png", "pages_app.png", "numbers_app.png", "kindle_app.png", "text_messaging.png",
            "readwrite_email.png", "aol_messenger.png", "pandora.png", "facebook.png", "youtube.png",
            "take_photos.png", "record_video.png", "standby_time.png", "movie_recharge.png",
            "location_services.png", "disk_capacity.png", "available_disk_space.png", "song_capacity_avail.png",
            // this computer's rows
            "current_use.png", "idle_screen_on.png", "battery_health.png", "charge_cycles.png", "battery_capacity.png"},
           35, 35);
    groups.push_back(activity);

    // The slider button is the one entry with a tolerance: with 4 points either way, widths and
    // heights from 24 to 32 pass. Its @2x file gets no such slack.
    ImageGroup settings{"SettingsAndAlarmSounds", {
        {"settings_dashboard.png", 320, 480}, {"slider_round_btn.png", 28, 28, 4},
        {"alarm_sounds_panel.png", 320, 480}, {"alarm_event_slot.png", 292, 42},
        {"alarm_sound_playlist.png", 82, 41},
    }};
    addAll(settings.images, {"percentageColorBlackOn.png", "bnt_settings_font_size_1.png", "bnt_settings_font_size_2.png",
                             "bnt_settings_font_size_3.png", "bnt_settings_off_1.png"}, 34, 27);
    addAll(settings.images, {"btn_alarm_off.png", "btn_alarm_on.png", "btn_alarm_repeat.png"}, 95, 25);
    // These names are numbered from 0, unlike the indicator pages of the Tips group, which start
    // at 1.
    for (int n = 0; n <= 15; ++n) settings.images.push_back({"alarm_sound_" + std::to_string(n) + ".png", 82, 41});
    groups.push_back(settings);

    groups.push_back({"DimScreen", {{"dim_screen_badge.png", 320, 480}, {"batteryPercentageNightViewBlank.png", 210, 65}}});

    ImageGroup tips{"Tips", {{"battery_tips_backdrop.png", 320, 480}}};
    for (int k = 1; k <= 19; ++k) tips.images.push_back({"indicator_page_" + std::to_string(k) + ".png", 320, 18});
    // The numbers in these names skip 16 and end at 20, which gives 19 pictures, as many as there
    // are indicator pages above.
    addAll(tips.images,
           {"intro_screen_1.png", "bluetooth_screen_2.png", "brightness_screen_3.png", "wifi_screen_4.png",
            "vibrate_screen_5.png", "exit_apps_screen_6.png", "disable_location_screen_7.png",
            "networks_wifi_screen_8.png", "turn_off_3g_screen_9.png", "fetch_data_less_often_screen_10.png",
            "ideal_temperature_screen_11.png", "update_software_screen_12.png", "decrease_volume_screen_13.png",
            "turn_off_eq_screen_14.png", "lock_immediately_screen_15.png", "turn_off_notifications_screen_17.png",
            "turn_off_sounds_screen_18.png", "turn_off_push_mail_screen_19.png", "upgrade_screen_20.png"},
           320, 357);
    groups.push_back(tips);

    groups.push_back({"AppsAndThemeButtons", {
        {"apps_screen.png", 320, 480}, {"apps_screen_iphone_4.png", 320, 480},
        {"apps_tap_to_view_tall.png", 96, 20}, {"apps_tap_to_view_wide.png", 80, 15},
        {"btn_chrome_save.png", 99, 23}, {"btn_chrome_delete_skin.png", 65, 23},
        {"btn_email_theme.png", 110, 23}, {"btn_chrome_import_skin.png", 99, 23},
    }});

    ImageGroup skins{"Skins", {}};
    // The names follow no single pattern ("flag_canada.png" but "flag_france_skin.png"), so they
    // are listed in full and must match the files letter for letter.
    addAll(skins.images,
           {"blue_skin.png", "green_skin.png", "navy_skin.png", "neon_green_skin.png", "orange_skin.png",
            "pink_skin.png", "purple_skin.png", "red_skin.png", "rainbow_skin.png", "rainbow_stars_skin.png",
            "fall_bridge_skin.png", "fall_leaves_skin.png", "forest_road_skin.png", "lightening_skin.png",
            "lunar_earth_skin.png", "seashore_skin.png", "tropical_skin.png", "universe_skin.png",
            "argyle_pink_skin.png", "burberry_skin.png", "confetti_skin.png", "paisley_skin.png",
            "pink_polkadots_skin.png", "blue_polkadots_skin.png", "white_polkadots_skin.png", "alligator_skin.png",
            "angelfish_skin.png", "cheetah_skin.png", "gecko_skin.png", "giraffe_skin.png", "snow_leopard_skin.png",
            "tiger_skin.png", "zebra_skin.png", "clouds_skin.png", "water_drops_skin.png", "iceberg_skin.png",
            "calm_water_skin.png", "flag_us_skin.png", "flag_uk_skin.png", "flag_argentina_skin.png",
            "flag_australia_skin.png", "flag_brasil_skin.png", "flag_canada.png", "flag_china_skin.png",
            "flag_columbia_skin.png", "flag_france_skin.png", "flag_germany.png", "flag_india.png",
            "flag_indonesia.png", "flag_ireland_skin.png", "flag_israel_skin.png", "flag_italy.png",
            "flag_japan_skin.png", "flag_malasia.png", "flag_mexico.png", "flag_nicaguara_skin.png",
            "flag_norway_skin.png", "flag_philippines.png", "flag_puerto_rico_skin.png", "flag_russia.png",
            "flag_saudia_arabia.png", "flag_spain.png", "flag_sweden_skin.png", "flag_switzerland.png",
            "castle_skin.png", "tour_eiffel_skin.png", "snowflakes_skin.png", "smiley_large_skin.png",
            "nyc_skyline_skin.png", "apple_skin_lrg.png", "peace1_skin.png", "peace2_skin.png",
            "snowboarder1_skin.png", "snowboarder2_skin.png", "snow_hiker.png", "skin_anime.png", "kittys.png",
            "puppy_friends.png", "valentines.png", "anime_hair_skin.png", "anime_eyes_skin.png",
            "flaming_guitar_skin.png", "guitar_flame_play_skin.png", "original_green_skin.png", "owl_skin.png",
            "renewal_skin.png", "2010soccer_skin.png", "aero_skin.png", "enzo_skin.png", "soccer_player_skin.png",
            "tropical_beach_skin.png", "worldcup_ball_skin.png"},
           272, 143);
    groups.push_back(skins);
    return groups;
}

// Width and height from a PNG's IHDR chunk (big-endian at bytes 16..23);
// false when the file is missing or not a PNG.
bool pngSize(const fs::path& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    // Eight signature bytes, four of chunk length, four of chunk type, then four each of width and
    // height: 24 bytes reach exactly to the end of the height, so no pixel data has to be decoded.
    unsigned char header[24] = {};
    // A file that cannot be opened and one shorter than 24 bytes both fail here, because a partial
    // read sets the stream's fail bit. The output arguments are then left as the caller set them.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The PNG format requires IHDR to be the first chunk, which is what makes the fixed offsets
    // below valid.
    if (!std::equal(kSignature, kSignature + 8, header) || std::string(header + 12, header + 16) != "IHDR") return false;
    // The bytes are widened to uint32_t before shifting, since a byte of 0x80 or more moved up by
    // 24 would not fit a signed int. For a picture 320 wide the bytes 0, 0, 1, 64 give 256 + 64 =
    // 320.
    auto be32 = [&](int at) {
        return int(uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
                   header[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return true;
}

std::string withDoubleSuffix(const std::string& name) {
    return name.substr(0, name.rfind('.')) + "@2x.png";
}

class ImageGroupTest : public ::testing::TestWithParam<ImageGroup> {};

// Problems are gathered and reported in one failure at the end, so one bad file does not hide the
// rest of its group.
TEST_P(ImageGroupTest, EveryImageExistsAtItsFrameSizeAndTwiceThatForDoubleDensity) {
    std::vector<std::string> problems;
    for (const ExpectedImage& expected : GetParam().images) {
        int w = 0, h = 0, w2 = 0, h2 = 0;
        if (!pngSize(kResources / expected.name, w, h)) {
            problems.push_back(expected.name + " missing");
            // Without a measured size there is nothing to double, so the @2x file of a missing
            // picture is not looked at.
            continue;
        }
        if (std::abs(w - expected.width) > expected.tolerance || std::abs(h - expected.height) > expected.tolerance)
            problems.push_back(expected.name + " is " + std::to_string(w) + "x" + std::to_string(h) + ", want " +
                               std::to_string(expected.width) + "x" + std::to_string(expected.height));
        // The doubled file is held against the size just measured, not the expected one. A slider
        // button found at 30x28 is within its tolerance, and its @2x file must then be exactly
        // 60x56.
        std::string doubled = withDoubleSuffix(expected.name);
        if (!pngSize(kResources / doubled, w2, h2))
            problems.push_back(doubled + " missing");
        else if (w2 != 2 * w || h2 != 2 * h)
            problems.push_back(doubled + " is " + std::to_string(w2) + "x" + std::to_string(h2) + ", want twice " +
                               std::to_string(w) + "x" + std::to_string(h));
    }
    std::string report;
    for (const auto& p : problems) report += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " of " << GetParam().images.size() << " images wrong:" << report;
}

// The generator returns the group's name in place of GoogleTest's running number, so a test is
// called for example .../Skins and can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Resources, ImageGroupTest, ::testing::ValuesIn(imageGroups()),
                         [](const auto& info) { return info.param.group; });

// An image as 32-bit ARGB pixels, or null when it cannot be read.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Whatever pixel format the file has, the result is converted to ARGB8888, because pixelAt() reads
// a pixel as one 32-bit word with alpha in the top byte. A failed conversion gives null just as a
// failed load does, and the surface first loaded is freed on return.
Surface loadArgb(const fs::path& path) {
    Surface loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// The pitch is the length of a row in bytes and may include padding, so the row offset comes from
// it and not from the width. The surface must have 32-bit pixels, as loadArgb() delivers, and the
// coordinates must lie inside it.
uint32_t pixelAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

// The Tips backdrop and the Apps screen lie over the nav bar (their taps go
// through to it), so each must show the bar itself: the dash with the
// highlight of its own screen where the highlight view sits, 7 points in and
// 52 points further per screen.
struct CoveringPicture {
    std::string name;
    int screen;  // 4 Tips, 6 Apps
    std::string highlight;
};

TEST(Resources, PicturesOverTheNavBarShowTheBarWithTheirHighlightInPlace) {
    // SDL's blitter approximates the division by 255 where Cairo rounds
    // exactly: a blended pixel may come out up to 3 steps apart. A bar or a
    // highlight out of place differs by far more.
    const int kAllowableError = 3;
    const CoveringPicture pictures[] = {
        {"battery_tips_backdrop.png", 4, "nav_color_tips.png"},
        {"apps_screen.png", 6, "nav_color_apps.png"},
        {"apps_screen_iphone_4.png", 6, "nav_color_apps.png"},
    };
    for (const CoveringPicture& picture : pictures)
        for (int scale : {1, 2}) {
            // Page, bar and highlight all go through this, so a comparison never mixes the two
            // densities.
            auto file = [scale](const std::string& name) {
                return kResources / (scale == 1 ? name : withDoubleSuffix(name));
            };
            SCOPED_TRACE(file(picture.name).filename().string());
            Surface page = loadArgb(file(picture.name));
            Surface strip = loadArgb(file("nav_dash.png"));
            Surface highlight = loadArgb(file(picture.highlight));
            ASSERT_TRUE(page && strip && highlight) << IMG_GetError();
            // Blending lets the bar show through wherever the highlight is transparent. A plain
            // copy would put the transparent pixels themselves into the bar.
            SDL_SetSurfaceBlendMode(highlight.get(), SDL_BLENDMODE_BLEND);
            // Screens count from 1, so Tips starts at 7 + 52 * 3 = 163 and Apps at 7 + 52 * 5 =
            // 267. With @2x everything doubles, to 326 and 534. A highlight 41 points high, placed
            // 7 down, ends exactly at the lower edge of the 48-point bar.
            SDL_Rect place{(7 + 52 * (picture.screen - 1)) * scale, 7 * scale, highlight->w, highlight->h};
            // The blit draws into the strip, which from here on is the expected picture rather
            // than the bare bar.
            ASSERT_EQ(SDL_BlitSurface(highlight.get(), nullptr, strip.get(), &place), 0) << SDL_GetError();

            // The bar takes up the last rows of the page: 480 - 48 = row 432, or 960 - 96 = row
            // 864 with @2x.
            const int top = page->h - strip->h;
            int worst = 0, worstX = 0, worstY = 0;
            for (int y = 0; y < strip->h; ++y)
                for (int x = 0; x < strip->w; ++x) {
                    uint32_t a = pixelAt(strip.get(), x, y), b = pixelAt(page.get(), x, top + y);
                    // The shifts pick blue, green and red. Alpha, at shift 24, is left out of the
                    // comparison.
                    for (int shift : {0, 8, 16}) {
                        int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                        if (d > worst) worst = d, worstX = x, worstY = y;
                    }
                }
            // Only the worst pixel is reported, with its place in the bar, so a misplaced
            // highlight gives one message and not thousands.
            EXPECT_LE(worst, kAllowableError) << "differs by " << worst << " at (" << worstX << ", " << worstY
                                              << ") of the bar";
        }
}

// The charging dashboard's "1" is one whole bar, and in the hundreds place,
// whose frame (x 53, 14 wide) overlaps the tens' (x 64), it keeps clear of
// the digit beside it as the other digits keep clear of each other.
TEST(Resources, TheChargingOneIsOneBarClearOfTheDigitBesideIt) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        auto file = [scale](const std::string& name) {
            return kResources / (scale == 1 ? name : withDoubleSuffix(name));
        };
        Surface one = loadArgb(file("charging_1.png")), zero = loadArgb(file("charging_0.png"));
        ASSERT_TRUE(one && zero) << IMG_GetError();
        // Lit segments are opaque; the unlit ones show only faintly.
        auto lit = [](const SDL_Surface* s, int x, int y) { return (pixelAt(s, x, y) >> 24) >= 128; };
        // The starting values stand for "nothing lit yet": -1 for rows and for the right edge, and
        // one past the last column for zeroLeft, so that the first lit pixel replaces them through
        // max and min.
        int top = -1, bottom = -1, oneRight = -1, zeroLeft = zero->w;
        // One pass serves both pictures using the height of the "1"; the ChargingDashboard group
        // holds both digits to the same 14x21 frame.
        for (int y = 0; y < one->h; ++y) {
            bool any = false;
            for (int x = 0; x < one->w; ++x)
                if (lit(one.get(), x, y)) any = true, oneRight = std::max(oneRight, x);
            for (int x = 0; x < zero->w; ++x)
                if (lit(zero.get(), x, y)) zeroLeft = std::min(zeroLeft, x);
            if (any && top < 0) top = y;
            if (any) bottom = y;
        }
        // With no lit row at all, the loop below would start at row -1, so the test has to stop
        // here.
        ASSERT_GE(top, 0);
        // Top and bottom only mark the ends of the bar. This second pass finds an unlit row
        // between them, as in a "1" drawn as two separate segments.
        for (int y = top; y <= bottom; ++y) {
            bool any = false;
            for (int x = 0; x < one->w; ++x) any = any || lit(one.get(), x, y);
            EXPECT_TRUE(any) << "the bar breaks at row " << y;
        }
        // At least 14 of the 21 rows must be spanned, or 28 of 42 with @2x, so a short stub does
        // not pass for a bar.
        EXPECT_GE(bottom - top + 1, 14 * scale) << "one bar, top to bottom";
        // Counts the columns strictly between the two digits, hence the final - 1. At scale 1,
        // with the bar ending in column 8 and the zero starting in column 1, that is (64 + 1) -
        // (53 + 8) - 1 = 3, which just passes; a bar ending in column 9 leaves 2 and fails.
        const int gap = (64 * scale + zeroLeft) - (53 * scale + oneRight) - 1;
        EXPECT_GE(gap, 3 * scale) << "100 % reads I00";
    }
}

// The desktop finds the icon in the icon theme tree the build writes beside
// the resources, and `cmake --install` copies under share/icons.
TEST(Resources, TheApplicationIconIsInTheIconThemeAtEachSizeAndScalable) {
    const fs::path theme = kResources.parent_path() / "icons" / "hicolor";
    for (int size : {48, 128, 256}) {
        // For size 48 this ends in 48x48/apps/zelvora-pro.png.
        fs::path path = theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "zelvora-pro.png";
        int w = 0, h = 0;
        // A missing size ends the whole test, so the larger sizes and the SVG are not examined
        // until it is there.
        ASSERT_TRUE(pngSize(path, w, h)) << path << " missing";
        EXPECT_EQ(w, size) << path;
        EXPECT_EQ(h, size) << path;
    }
    fs::path svg = theme / "scalable" / "apps" / "zelvora-pro.svg";
    std::ifstream in(svg);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind with position 0 can only match at the very start, which makes it a "begins with"
    // check. A missing SVG leaves the text empty, so it fails here and in the three searches
    // below.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << svg << " is not an XML file";
    EXPECT_NE(text.find("<svg"), std::string::npos) << svg;
    EXPECT_NE(text.find("viewBox=\"0 0 256 256\""), std::string::npos) << svg << " does not scale";
    EXPECT_NE(text.find("</svg>"), std::string::npos) << svg << " is cut short";
}

// ---------------------------------------------------------------------------
// Sounds
// ---------------------------------------------------------------------------

enum class Playback { Once, Loops };

// The length bounds are inclusive. The playback field decides whether loopingSounds() also hands
// the entry to AlarmTest.
struct ExpectedSound {
    std::string name;
    double minSeconds, maxSeconds;
    Playback playback;
};

// The looping entries need at least 2 seconds, which also keeps them clear of the one-second
// minimum that AlarmTest demands before it analyses the seam.
const ExpectedSound kSounds[] = {
    {"zelvora_sound.wav", 0.3, 0.999, Playback::Once},
    {"system_vibrate.wav", 0.2, 0.8, Playback::Once},
    {"system_click.wav", 0.005, 0.15, Playback::Once},
    {"button_push.mp3", 0.02, 0.2, Playback::Once},
    {"screen_up_down.mp3", 0.4, 1.0, Playback::Once},
    {"saxophone_cool_riff_1.mp3", 2.0, 9.0, Playback::Loops},
    {"farm_birds_loon_sheep.mp3", 2.0, 9.0, Playback::Loops},
    {"loud_thunder_close_thunder_crack.mp3", 2.0, 9.0, Playback::Loops},
    {"whales_surf.mp3", 2.0, 9.0, Playback::Loops},
    {"piano_loop_110_bpm_1.mp3", 2.0, 9.0, Playback::Loops},
    {"san_franciso_cable_car_bell.mp3", 2.0, 9.0, Playback::Loops},
    {"motorcycle_harley_davidson_drive_by_center_03.mp3", 2.0, 9.0, Playback::Loops},
    {"hound_dog_barking.mp3", 2.0, 9.0, Playback::Loops},
    {"church_bell_1.mp3", 2.0, 9.0, Playback::Loops},
    {"old_telephone_ringing_bell_type.mp3", 2.0, 9.0, Playback::Loops},
    {"cell_phone_4_ring_6.mp3", 2.0, 9.0, Playback::Loops},
    {"digital_alarm.mp3", 2.0, 9.0, Playback::Loops},
    {"alarm_clock_electric_2.mp3", 2.0, 9.0, Playback::Loops},
    {"alarm_clock_electric_1.mp3", 2.0, 9.0, Playback::Loops},
    {"digital_alarm_clock_alarm_tone.mp3", 2.0, 9.0, Playback::Loops},
};

void PrintTo(const ExpectedSound& s, std::ostream* os) { *os << s.name; }

// Used both to open the device and to turn sample counts into seconds. The two must agree, because
// SDL_mixer converts what it loads to the format of the open device.
constexpr int kRate = 44100;

// Decodes through SDL_mixer, as the program plays it: mono 16-bit at 44.1 kHz.
class SoundTest : public ::testing::TestWithParam<ExpectedSound> {
public:
    static void SetUpTestSuite() {
        // The driver is chosen during SDL_Init, so the variable has to be set first. The dummy
        // driver needs no sound card, and the 1 overrides a value already in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // The device must be open before decode() runs, since Mix_LoadWAV takes its target format
        // from it. AlarmTest inherits this setup, so the device is opened and closed once for
        // either suite.
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

protected:
    // Returns the samples scaled to -1.0 up to just below 1.0. A file that does not decode records
    // a failure that does not stop the test and yields an empty vector, so callers must assert on
    // the size before using it.
    std::vector<double> decode(const std::string& name) {
        std::vector<double> samples;
        Mix_Chunk* chunk = Mix_LoadWAV((kResources / name).c_str());
        if (!chunk) {
            ADD_FAILURE() << name << " does not decode: " << Mix_GetError();
            return samples;
        }
        const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
        // The length is in bytes. With 16-bit mono, two bytes are one sample; a stereo device
        // would interleave the channels and double the apparent duration.
        for (Uint32 i = 0; i < chunk->alen / 2; ++i) samples.push_back(pcm[i] / 32768.0);
        Mix_FreeChunk(chunk);
        return samples;
    }
};

// Full scale 1.0 gives 0 dBFS and 0.5 about -6. The floor of 1e-9 turns pure silence into -180
// instead of the logarithm of zero.
double dbfs(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

TEST_P(SoundTest, DecodesWithPlausibleLengthAndLevel) {
    const ExpectedSound& expected = GetParam();
    std::vector<double> x = decode(expected.name);
    // Stops a failed decode here, before the divisions by the sample count below.
    ASSERT_FALSE(x.empty());

    double seconds = double(x.size()) / kRate;
    EXPECT_GE(seconds, expected.minSeconds);
    EXPECT_LE(seconds, expected.maxSeconds);

    double sum = 0, squares = 0, peak = 0;
    for (double v : x) {
        sum += v;
        squares += v * v;
        peak = std::max(peak, std::fabs(v));
    }
    // Every sound is levelled to about -16 dBFS RMS so none is much louder
    // than another, peaks stay a decibel below full scale (codec overshoot
    // allowed for), and nothing carries a DC offset.
    double rms = std::sqrt(squares / double(x.size()));
    // In amplitude the two limits are about 0.112 and 0.224, around a target near 0.158.
    EXPECT_GT(dbfs(rms), -19.0) << "too quiet";
    EXPECT_LT(dbfs(rms), -13.0) << "too loud";
    // One decibel below full scale is about 0.891; the limit of 0.93, about -0.6 dBFS, leaves the
    // room for overshoot.
    EXPECT_LT(peak, 0.93) << "peaks at " << dbfs(peak) << " dBFS";
    EXPECT_LT(std::fabs(sum / double(x.size())), 0.005) << "DC offset";
}

// Only the sounds that loop.
class AlarmTest : public SoundTest {};

TEST_P(AlarmTest, StartsAtOnceAndLoopsWithoutAClick) {
    std::vector<double> x = decode(GetParam().name);
    // More than one second of sound is required. This catches a failed decode and guarantees
    // enough samples for the ranking and for the indices around the seam.
    ASSERT_GT(x.size(), size_t(kRate));
    // Signed on purpose: the seam is examined at negative positions, which the wrap-around below
    // maps to the end of the sound.
    const long n = long(x.size());

    // A decoder that kept the encoder's delay would open with silence (and
    // leave a gap at every repeat); the alarm must sound from its first samples.
    long leadingSilence = 0;
    while (leadingSilence < n && std::fabs(x[size_t(leadingSilence)]) < 0.001) ++leadingSilence;
    // 44100 / 100 is 441 samples, or 10 ms. Silence means an amplitude below 0.001, which is -60
    // dBFS.
    EXPECT_LT(leadingSilence, kRate / 100) << "starts with " << leadingSilence << " silent samples";

    // A click is a corner in the waveform: a large fourth difference. Across
    // the seam (the end flowing into the start) it must be no sharper than the
    // sharpest thousandth of the sound itself.
    auto at = [&](long i) { return x[size_t(((i % n) + n) % n)]; };
    // The weights 1, -4, 6, -4, 1 cancel smooth stretches, up to a cubic curve, and leave abrupt
    // changes: a sudden step of 0.2 yields 0.6 at the samples on either side of it. Positions
    // wrap, so at(-1) is the last sample and the sound is treated as a ring.
    auto corner = [&](long i) {
        return std::fabs(at(i + 2) - 4 * at(i + 1) + 6 * at(i) - 4 * at(i - 1) + at(i - 2));
    };
    std::vector<double> elsewhere;
    // Staying 8 samples away from both ends keeps the seam out of the values it is measured
    // against.
    for (long i = 8; i + 8 < n; ++i) elsewhere.push_back(corner(i));
    // nth_element puts just this one rank in place, which is cheaper than a full sort. A 2-second
    // sound has 88200 samples and so 88184 corners; index 88095 is taken, with 88 values ranked
    // after it. Using that rank and not the maximum keeps a few freak corners from excusing a
    // click.
    std::nth_element(elsewhere.begin(), elsewhere.begin() + long(elsewhere.size() * 999 / 1000), elsewhere.end());
    double sharpest = elsewhere[elsewhere.size() * 999 / 1000];
    double seam = 0;
    // A corner reads two samples to either side, so those from -2 to 1 span the join between the
    // last sample and sample 0. The range covers them with a little to spare.
    for (long i = -3; i <= 3; ++i) seam = std::max(seam, corner(i));
    EXPECT_LE(seam, sharpest + 1e-6) << "the loop seam clicks";
}

// GoogleTest accepts only letters, digits and underscores in a name, so "button_push.mp3" becomes
// "button_push_mp3". Two files that differ only in punctuation would collide. The cast is needed
// because isalnum is undefined for negative char values.
std::string testName(const ::testing::TestParamInfo<ExpectedSound>& info) {
    std::string name = info.param.name;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum((unsigned char)c); }, '_');
    return name;
}

std::vector<ExpectedSound> loopingSounds() {
    std::vector<ExpectedSound> loops;
    for (const ExpectedSound& s : kSounds)
        if (s.playback == Playback::Loops) loops.push_back(s);
    return loops;
}

// Looping sounds run in both suites, since AlarmTest shares the fixture of SoundTest but not its
// test of length and level.
INSTANTIATE_TEST_SUITE_P(Resources, SoundTest, ::testing::ValuesIn(kSounds), testName);
INSTANTIATE_TEST_SUITE_P(Resources, AlarmTest, ::testing::ValuesIn(loopingSounds()), testName);

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

TEST(Resources, TheFourNamedFontsAreTrueTypeFiles) {
    for (const char* name : {"Arial-BoldMT.ttf", "Arial.ttf", "Verdana.ttf", "Verdana-Bold.ttf"}) {
        fs::path path = kResources / "fonts" / name;
        std::ifstream in(path, std::ios::binary);
        unsigned char magic[4] = {};
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(magic), 4)) << path << " missing";
        // A font file opens with a four-byte tag: 00 01 00 00 or "true" for TrueType outlines,
        // "OTTO" for OpenType with CFF outlines.
        bool trueType = (magic[0] == 0 && magic[1] == 1 && magic[2] == 0 && magic[3] == 0) ||
                        std::string(magic, magic + 4) == "true" || std::string(magic, magic + 4) == "OTTO";
        EXPECT_TRUE(trueType) << path << " is not a TrueType/OpenType font";
        // Four right bytes alone could be a stub, so a minimum size is asked for as well.
        // file_size throws for a missing file, which the assertion above has already ruled out.
        EXPECT_GT(fs::file_size(path), 10000u) << path;
    }
}

}  // namespace
