// The 92 skins: the picture on the battery's face behind the percentage,
// each under its file name. The drawings are in the skins_*.cpp files, one
// for each group (skins.h).
//
// Every skin fills its whole canvas opaquely: the battery shell frames it and
// a reflection of its bottom rows is shown under the battery. Random layouts
// use a fixed seed per skin so that every build draws the same pictures.
#include "resgen.h"
#include "skin_kit.h"
#include "skins.h"

#include "app/SkinCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace resgen {

using namespace skin;

void registerSkinImages(Registry& registry) {
    struct Skin {
        const char* file;
        DrawFunction draw;
    };
    const std::vector<Skin> skins{
        {"blue_skin.png", solid(rgb255(20, 110, 230), 1)},
        {"green_skin.png", solid(rgb255(20, 160, 70), 2)},
        {"navy_skin.png", solid(rgb255(20, 40, 110), 3)},
        {"neon_green_skin.png", neonGreenSkin},
        {"orange_skin.png", solid(rgb255(250, 130, 20), 5)},
        {"pink_skin.png", solid(rgb255(245, 90, 170), 6)},
        {"purple_skin.png", solid(rgb255(120, 50, 190), 7)},
        {"red_skin.png", redSkin},
        {"rainbow_skin.png", rainbowSkin},
        {"rainbow_stars_skin.png", rainbowStarsSkin},
        {"argyle_pink_skin.png", argylePinkSkin},
        {"burberry_skin.png", plaidSkin},
        {"confetti_skin.png", confettiSkin},
        {"paisley_skin.png", paisleySkin},
        {"pink_polkadots_skin.png",
         [](cairo_t* cr, double w, double h) {
             polkaSkin(cr, w, h, rgb255(255, 140, 195), rgb255(200, 50, 120), rgb255(255, 255, 255));
         }},
        {"blue_polkadots_skin.png",
         [](cairo_t* cr, double w, double h) {
             polkaSkin(cr, w, h, rgb255(80, 160, 240), rgb255(20, 70, 170), rgb255(255, 255, 255));
         }},
        {"white_polkadots_skin.png",
         [](cairo_t* cr, double w, double h) {
             polkaSkin(cr, w, h, rgb255(60, 60, 68), rgb255(15, 15, 20), rgb255(250, 250, 250));
         }},
        {"alligator_skin.png", alligatorSkin},
        {"angelfish_skin.png", butterflyfishSkin},
        {"cheetah_skin.png", cheetahSkin},
        {"gecko_skin.png", geckoSkin},
        {"giraffe_skin.png", giraffeSkin},
        {"snow_leopard_skin.png", snowLeopardSkin},
        {"tiger_skin.png", tigerSkin},
        {"zebra_skin.png", zebraSkin},
        {"clouds_skin.png", cloudsSkin},
        {"water_drops_skin.png", waterDropsSkin},
        {"snowflakes_skin.png", snowflakesSkin},
        {"valentines.png", valentinesSkin},
        {"original_green_skin.png", originalGreenSkin},
        {"renewal_skin.png", renewalSkin},
        {"aero_skin.png", aeroSkin},
        {"enzo_skin.png", enzoSkin},
        {"flag_us_skin.png", flagUS},
        {"flag_uk_skin.png", flagUK},
        {"flag_argentina_skin.png", flagArgentina},
        {"flag_australia_skin.png", flagAustralia},
        {"flag_brasil_skin.png", flagBrasil},
        {"flag_canada.png", flagCanada},
        {"flag_china_skin.png", flagChina},
        {"flag_columbia_skin.png", flagColombia},
        {"flag_france_skin.png", flagFrance},
        {"flag_germany.png", flagGermany},
        {"flag_india.png", flagIndia},
        {"flag_indonesia.png", flagIndonesia},
        {"flag_ireland_skin.png", flagIreland},
        {"flag_israel_skin.png", flagIsrael},
        {"flag_italy.png", flagItaly},
        {"flag_japan_skin.png", flagJapan},
        {"flag_malasia.png", flagMalaysia},
        {"flag_mexico.png", flagMexico},
        {"flag_nicaguara_skin.png", flagNicaragua},
        {"flag_norway_skin.png", flagNorway},
        {"flag_philippines.png", flagPhilippines},
        {"flag_puerto_rico_skin.png", flagPuertoRico},
        {"flag_russia.png", flagRussia},
        {"flag_saudia_arabia.png", flagSaudiArabia},
        {"flag_spain.png", flagSpain},
        {"flag_sweden_skin.png", flagSweden},
        {"flag_switzerland.png", flagSwitzerland},
        {"fall_bridge_skin.png", fallBridgeSkin},
        {"fall_leaves_skin.png", fallLeavesSkin},
        {"forest_road_skin.png", forestRoadSkin},
        {"lightening_skin.png", lightningSkin},
        {"lunar_earth_skin.png", lunarEarthSkin},
        {"seashore_skin.png", seashoreSkin},
        {"tropical_skin.png", tropicalSkin},
        {"universe_skin.png", universeSkin},
        {"iceberg_skin.png", icebergSkin},
        {"calm_water_skin.png", calmWaterSkin},
        {"castle_skin.png", castleSkin},
        {"tour_eiffel_skin.png", eiffelSkin},
        {"smiley_large_skin.png", smileySkin},
        {"nyc_skyline_skin.png", nycSkylineSkin},
        {"apple_skin_lrg.png", appleSkin},
        {"peace1_skin.png", groovyPeaceSkin},
        {"peace2_skin.png", glowingPeaceSkin},
        {"snowboarder1_skin.png", snowboarderSkySkin},
        {"snowboarder2_skin.png", snowboarderTreesSkin},
        {"snow_hiker.png", snowHikerSkin},
        {"skin_anime.png", animeSkin},
        {"kittys.png", kittensSkin},
        {"puppy_friends.png", puppyFriendsSkin},
        {"anime_hair_skin.png", animeHairSkin},
        {"anime_eyes_skin.png", animeEyesSkin},
        {"flaming_guitar_skin.png", flamingGuitarSkin},
        {"guitar_flame_play_skin.png", guitarFlamePlayerSkin},
        {"owl_skin.png", owlEyesSkin},
        {"2010soccer_skin.png", soccer2010Skin},
        {"soccer_player_skin.png", soccerPlayerSkin},
        {"tropical_beach_skin.png", tropicalBeachSkin},
        {"worldcup_ball_skin.png", worldcupBallSkin},
    };
    // The program's catalogue names the skins; each has its drawing here,
    // and a drawing of a skin it does not list would never be shown.
    if (skins.size() != std::size(zvp::kBuiltInSkins)) {
        std::fprintf(stderr, "resgen: %zu skins drawn, the catalogue lists %zu\n", skins.size(),
                     std::size(zvp::kBuiltInSkins));
        std::exit(1);
    }
    for (const zvp::BuiltInSkin& listed : zvp::kBuiltInSkins) {
        const auto skin = std::find_if(skins.begin(), skins.end(),
                                       [&](const Skin& s) { return std::string_view(s.file) == listed.file; });
        if (skin == skins.end()) {
            std::fprintf(stderr, "resgen: no drawing for the skin %s\n", listed.file);
            std::exit(1);
        }
        // The battery shell expects an opaque face: start every skin on black
        // so no antialiased edge can leave a see-through pixel. Skins are
        // gradients over most of their face, some of them night skies: all are
        // dithered so that none shows bands.
        registry.image(
            skin->file, 272, 143,
            [draw = skin->draw](cairo_t* cr, double w, double h) {
                paint(cr, black);
                draw(cr, w, h);
            },
            Depth::DitheredFromTen);
    }
}

}  // namespace resgen
