// The boutique's furnishings as the menu and title pictures draw them:
// garments on hangers along a rail, a dress on a dress form, pendant lamps
// with their glow, and colour helpers the pictures share.
#pragma once

#include "tools/draw/Colour.h"
#include "tools/draw/Drawing.h"

namespace contentgen::art {

using draw::Colour;

/// The colour part way (t from 0 to 1) from a to b, alpha included.
Colour Mix(const Colour& a, const Colour& b, double t);
/// The colour darkened (t below 1) or lit towards white (t above 1).
Colour Shade(const Colour& c, double t);

enum class Garment { Dress, Top, Coat, Skirt };

/// A garment in colour with a trim on a hanger whose hook sits on a rail at
/// (x, railY); scale 1 makes a dress about 150 pixels long.
void HangGarment(draw::Drawing& drawing, Garment kind, double x, double railY, const Colour& colour, const Colour& trim,
                 double scale = 1.0);

/// A clothes rail from left to right at railY on two uprights down to floorY.
void Rail(draw::Drawing& drawing, double left, double right, double railY, double floorY, const Colour& metal);

/// A dress form standing on the floor at (x, floorY), dressed in colour.
void DressForm(draw::Drawing& drawing, double x, double floorY, const Colour& dress, const Colour& trim,
               double scale = 1.0);

/// A pendant lamp hanging from the top edge at x down to y, with a warm
/// glow of radius glow around its shade.
void PendantLamp(draw::Drawing& drawing, double x, double y, double glow, const Colour& metal);

}  // namespace contentgen::art
