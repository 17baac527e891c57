// The built-in skins, in the order of their rows on the theme screen's
// wheel: each row's title as the wheel shows it and the skin's image
// resource. The first four are listed from start-up on, the rest from the
// first visit to the theme screen. The resource generator draws exactly
// these images, so this header needs nothing but the language.
#pragma once

#include <iterator>

namespace zvp {

// One row of the wheel. Both members point to string literals, so a row can be copied freely and
// nothing has to be released.
struct BuiltInSkin {
    // The three leading spaces are part of the text, as in kCustomThemeTitle; code that compares
    // or searches titles has to count them in.
    const char* title;
    // A bare file name without any '/', which is what isUsableSkinReference accepts as a resource
    // name. It cannot be derived from the title: "Butterflyfish" uses angelfish_skin.png, and
    // "Canada" uses flag_canada.png without the "_skin" that other flags have.
    const char* file;
};

// The position in this array is the row number, counted from 0. Blue is 0, Green 1, Navy 2 and
// Neon Green 3, which matches what a first launch stores: "3" under key::skinRowSelected and
// "neon_green_skin.png" under key::skinFileInUse. Adding, removing or moving a row above Neon
// Green breaks that pair unless the settings table changes with it. Row 3 is also the last of the
// kStartUpSkinCount rows, so the first-launch skin is already listed before the theme screen is
// first visited. New skins disturb least at the end, where no existing row number shifts.
inline constexpr BuiltInSkin kBuiltInSkins[] = {
    {"   Blue", "blue_skin.png"},
    {"   Green", "green_skin.png"},
    {"   Navy", "navy_skin.png"},
    {"   Neon Green", "neon_green_skin.png"},
    {"   Orange", "orange_skin.png"},
    {"   Pink", "pink_skin.png"},
    {"   Purple", "purple_skin.png"},
    {"   Red", "red_skin.png"},
    {"   Rainbow", "rainbow_skin.png"},
    {"   Rainbow Spash", "rainbow_stars_skin.png"},
    {"   Fall Bridge", "fall_bridge_skin.png"},
    {"   Fall Leaves", "fall_leaves_skin.png"},
    {"   Forest Road", "forest_road_skin.png"},
    {"   Lightning", "lightening_skin.png"},
    {"   Lunar Earth", "lunar_earth_skin.png"},
    {"   Seashore", "seashore_skin.png"},
    {"   Tropical", "tropical_skin.png"},
    {"   Universe", "universe_skin.png"},
    {"   Pink Argyle", "argyle_pink_skin.png"},
    {"   Plaid", "burberry_skin.png"},
    {"   Confetti", "confetti_skin.png"},
    {"   Paisley", "paisley_skin.png"},
    {"   Pink Polkadots", "pink_polkadots_skin.png"},
    {"   Blue Polkadots", "blue_polkadots_skin.png"},
    {"   White Polkadots", "white_polkadots_skin.png"},
    {"   Alligator", "alligator_skin.png"},
    {"   Butterflyfish", "angelfish_skin.png"},
    {"   Cheetah", "cheetah_skin.png"},
    {"   Gecko", "gecko_skin.png"},
    {"   Giraffe", "giraffe_skin.png"},
    {"   Snow Leopard", "snow_leopard_skin.png"},
    {"   Tiger", "tiger_skin.png"},
    {"   Zebra", "zebra_skin.png"},
    {"   Clouds", "clouds_skin.png"},
    {"   Water Drops", "water_drops_skin.png"},
    {"   Iceberg", "iceberg_skin.png"},
    {"   Calm Water", "calm_water_skin.png"},
    {"   United States", "flag_us_skin.png"},
    {"   United Kingdom", "flag_uk_skin.png"},
    {"   Argentina", "flag_argentina_skin.png"},
    {"   Australia", "flag_australia_skin.png"},
    {"   Brasil", "flag_brasil_skin.png"},
    {"   Canada", "flag_canada.png"},
    {"   China", "flag_china_skin.png"},
    {"   Columbia", "flag_columbia_skin.png"},
    {"   France", "flag_france_skin.png"},
    {"   Germany", "flag_germany.png"},
    {"   India", "flag_india.png"},
    {"   Indonesia", "flag_indonesia.png"},
    {"   Ireland", "flag_ireland_skin.png"},
    {"   Israel", "flag_israel_skin.png"},
    {"   Italy", "flag_italy.png"},
    {"   Japan", "flag_japan_skin.png"},
    {"   Malasia", "flag_malasia.png"},
    {"   Mexico", "flag_mexico.png"},
    {"   Nicaguara", "flag_nicaguara_skin.png"},
    {"   Norway", "flag_norway_skin.png"},
    {"   Philippines", "flag_philippines.png"},
    {"   Puerto Rico", "flag_puerto_rico_skin.png"},
    {"   Russia", "flag_russia.png"},
    {"   Saudia Arabia", "flag_saudia_arabia.png"},
    {"   Spain", "flag_spain.png"},
    {"   Sweden", "flag_sweden_skin.png"},
    {"   Switzerland", "flag_switzerland.png"},
    {"   Castle", "castle_skin.png"},
    {"   Eiffel Tower", "tour_eiffel_skin.png"},
    {"   Snow Flakes", "snowflakes_skin.png"},
    {"   Smiley", "smiley_large_skin.png"},
    {"   NYC Skyline", "nyc_skyline_skin.png"},
    {"   Apple Fruit", "apple_skin_lrg.png"},
    {"   Groovy Peace", "peace1_skin.png"},
    {"   Glowing Peace", "peace2_skin.png"},
    {"   Snowboarder Sky", "snowboarder1_skin.png"},
    {"   Snowboarder Trees", "snowboarder2_skin.png"},
    {"   Snow Hiker", "snow_hiker.png"},
    {"   Anime", "skin_anime.png"},
    {"   Kittens", "kittys.png"},
    {"   Puppy Friends", "puppy_friends.png"},
    {"   Valentines", "valentines.png"},
    {"   Anime Hair", "anime_hair_skin.png"},
    {"   Anime Eyes", "anime_eyes_skin.png"},
    {"   Guitar Flaming", "flaming_guitar_skin.png"},
    {"   Guitar Flame Player", "guitar_flame_play_skin.png"},
    {"   Original Green 'OG'", "original_green_skin.png"},
    {"   Owl Eyes", "owl_skin.png"},
    {"   Renewal", "renewal_skin.png"},
    {"   Soccer 2010", "2010soccer_skin.png"},
    {"   Aero", "aero_skin.png"},
    {"   Enzo", "enzo_skin.png"},
    {"   Soccer Player", "soccer_player_skin.png"},
    {"   Tropical Beach", "tropical_beach_skin.png"},
    {"   Worldcup Ball", "worldcup_ball_skin.png"},
};

// Counted by the compiler from the array, so it follows when a row is added or removed. The cast
// gives it the same signed type as kStartUpSkinCount; the last valid row is one less than this
// count.
inline constexpr int kBuiltInSkinCount = int(std::size(kBuiltInSkins));
// The skins the wheel lists from start-up on.
inline constexpr int kStartUpSkinCount = 4;

// The title of every custom theme's row.
inline constexpr const char* kCustomThemeTitle = "   Custom Theme";

}  // namespace zvp
