// The shop's pictures, painted with the drawing helper: persons in their
// poses, the nine garments (on a hanger or as a balloon icon), the
// fixtures, the bonus items, the small overlay pictures and the shop's
// background. Each painter draws into a drawing of the size its caller
// chose (the sizes are constants here).
#pragma once

#include "tools/draw/Drawing.h"

namespace contentgen::shop {

using draw::Colour;

// --- Sizes -------------------------------------------------------------

inline constexpr int kPersonWidth = 60;
inline constexpr int kPersonHeight = 104;
inline constexpr int kGarmentWidth = 40;
inline constexpr int kGarmentHeight = 48;
inline constexpr int kIconSize = 32;
inline constexpr int kRackWidth = 120;
inline constexpr int kWideRackWidth = 150;
inline constexpr int kRackHeight = 112;
inline constexpr int kTimerSize = 40;
inline constexpr int kRoomWidth = 110;
inline constexpr int kRoomHeight = 160;
inline constexpr int kDeskWidth = 160;
inline constexpr int kDeskHeight = 92;
inline constexpr int kBinWidth = 50;
inline constexpr int kBinHeight = 62;
inline constexpr int kBonusSize = 36;
inline constexpr int kBonusKinds = 5;  ///< "Template\BonusItem1.obj" to "BonusItem5.obj"
inline constexpr int kCoinSize = 26;
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// --- Persons -------------------------------------------------------------

enum class Hair { Short, Long, Bun, Curly };

/// How a person looks: colours, hair, skirt or trousers, and the
/// shopkeeper's apron and headband.
struct PersonLook {
    Colour skin;
    Colour hair;
    Colour top;
    Colour bottom;
    Colour shoes;
    Hair style = Hair::Short;
    bool skirt = false;
    bool shopkeeper = false;
};

enum class View { Front, Back, Side };  ///< Side faces left
enum class Arms { Down, Hold, Point, Up, Crossed, Till, Swing };
enum class Face { Smile, Grin, Frown };

/// A pose: the view, the arms, the face, the legs' swing (-1 to 1), a
/// vertical bob and a sideways head shift in pixels, a lowered head.
struct Pose {
    View view = View::Front;
    Arms arms = Arms::Down;
    Face face = Face::Smile;
    double step = 0.0;
    double bob = 0.0;
    double headShift = 0.0;
    bool headDown = false;
    double reach = 0.0;  ///< the till arm's reach, 0 to 1
};

/// A person in a kPersonWidth by kPersonHeight cell, feet on the bottom row.
void PaintPerson(draw::Drawing& d, const PersonLook& look, const Pose& pose);

// --- Garments, fixtures, items --------------------------------------------

/// The main colour of garment kind 0 to 8.
Colour GarmentColour(int kind);
/// Garment kind k on its hanger (kGarmentWidth by kGarmentHeight) or as an
/// icon (kIconSize square); design 0 is the kind's first look, designs 1
/// to 5 the mini-game's rewards (another colour and a row of dots).
void PaintGarment(draw::Drawing& d, int kind, bool icon, int design = 0);
/// A clothes rail of the drawing's width, its sign showing the kinds' colours.
void PaintRack(draw::Drawing& d, const int* kinds, int count);
/// Frame f of n of the restock timer: a dial filling clockwise.
/// The mark of an upgraded fixture over its picture: a rim along the top
/// and a badge at the top right, ruby with a star (express) or gold with a
/// plus (bigger).
void PaintUpgradeBadge(draw::Drawing& d, bool star);
void PaintTimer(draw::Drawing& d, int frame, int frames);
void PaintFittingRoom(draw::Drawing& d);
void PaintCashDesk(draw::Drawing& d);
void PaintDiscardBin(draw::Drawing& d);
/// Bonus item 1 to kBonusKinds.
void PaintBonus(draw::Drawing& d, int kind);
void PaintCoin(draw::Drawing& d);

// --- Single pictures --------------------------------------------------------

void PaintSpark(draw::Drawing& d);
void PaintMark(draw::Drawing& d);
void PaintPriceTag(draw::Drawing& d);
/// A think balloon filling the drawing (puffs along its edge when puffy).
void PaintBalloon(draw::Drawing& d, bool puffy);
void PaintWrongCloth(draw::Drawing& d);
void PaintHeart(draw::Drawing& d, bool full);
void PaintShopBackground(draw::Drawing& d);

}  // namespace contentgen::shop
