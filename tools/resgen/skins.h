// The skin drawings, by group. Each fills the w x h canvas it is given (the
// battery's face, 272 x 143 points) opaquely; one with a random layout seeds
// its own random numbers, so that every build draws the same picture.
// images_skins.cpp gives them their file names.
#pragma once

#include "resgen.h"
#include "skin_kit.h"

#include <cairo.h>

#include <cstdint>

namespace resgen::skin {

// What every skin drawing is.
using SkinDrawing = void(cairo_t* cr, double w, double h);

// Solid colours (skins_solid.cpp)
// A rich glossy colour, its grain laid out from seed.
DrawFunction solid(Color base, uint64_t seed);
SkinDrawing redSkin, neonGreenSkin, originalGreenSkin;

// Patterns (skins_patterns.cpp)
// Glossy dots with a soft shadow on a coloured ground.
void polkaSkin(cairo_t* cr, double w, double h, Color top, Color bottom, Color dot);
SkinDrawing rainbowSkin, rainbowStarsSkin, argylePinkSkin, plaidSkin, confettiSkin, paisleySkin, snowflakesSkin,
    valentinesSkin, aeroSkin, renewalSkin, enzoSkin, waterDropsSkin, cloudsSkin;

// Animal prints (skins_animals.cpp)
SkinDrawing alligatorSkin, cheetahSkin, geckoSkin, giraffeSkin, snowLeopardSkin, tigerSkin, zebraSkin,
    butterflyfishSkin;

// Flags (skins_flags.cpp)
SkinDrawing flagUS, flagUK, flagArgentina, flagAustralia, flagBrasil, flagCanada, flagChina, flagColombia, flagFrance,
    flagGermany, flagIndia, flagIndonesia, flagIreland, flagIsrael, flagItaly, flagJapan, flagMalaysia, flagMexico,
    flagNicaragua, flagNorway, flagPhilippines, flagPuertoRico, flagRussia, flagSaudiArabia, flagSpain, flagSweden,
    flagSwitzerland;

// Scenes and objects (skins_scenes.cpp)
SkinDrawing fallBridgeSkin, fallLeavesSkin, forestRoadSkin, lightningSkin, lunarEarthSkin, seashoreSkin, tropicalSkin,
    universeSkin, icebergSkin, calmWaterSkin, castleSkin, eiffelSkin, nycSkylineSkin, snowboarderSkySkin,
    snowboarderTreesSkin, snowHikerSkin, tropicalBeachSkin, smileySkin, appleSkin, groovyPeaceSkin, glowingPeaceSkin,
    animeSkin, animeHairSkin, animeEyesSkin, kittensSkin, puppyFriendsSkin, flamingGuitarSkin, guitarFlamePlayerSkin,
    owlEyesSkin, soccer2010Skin, soccerPlayerSkin, worldcupBallSkin;

// Pieces of one group that another draws too.
// A leaf pointing along +x, length len, with a central vein.
void leaf(cairo_t* cr, double x, double y, double len, double angle, Color c);  // skins_patterns.cpp
// A scallop shell: a fan of ribs from its hinge, hinge at the bottom before
// the turn by angle.
void scallopShell(cairo_t* cr, double cx, double cy, double size, double angle, Color c);  // skins_animals.cpp
// The eleven-pointed maple leaf, 4030 units tall, centred on the origin.
void mapleLeaf(cairo_t* cr, double cx, double cy, double height);  // skins_flags.cpp

}  // namespace resgen::skin
