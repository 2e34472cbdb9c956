// The shop's pictures, painted with the drawing helper. Every shape is
// filled and then outlined in a dark tone of its own colour, so the objects
// stand out from the light floor.
#include "tools/contentgen/ShopPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "tools/contentgen/Shapes.h"

namespace contentgen::shop {
namespace {

// Paints persons, garments, fixtures, bonus items and single pictures as vector shapes on a
// drawing the caller supplies. Coordinates grow to the right and downwards, so a smaller y is
// higher up. Shapes are laid from back to front, and a later one covers an earlier one, so the
// order of the calls decides what hides what. A person is built on a Frame of body heights taken
// from the pose, which the painters of legs, skirt, torso and arms share. Garments are shaped
// around the origin and put in place by a transform; their kind colours return on the rack's
// signs.
constexpr double kPi = 3.14159265358979323846;
constexpr Colour kInk{0.16, 0.10, 0.10, 1.0};
constexpr Colour kWhite{1.0, 1.0, 1.0, 1.0};

// Scales red, green and blue but keeps alpha, so a translucent colour stays as translucent as it
// was. A factor of 0.45 turns a channel of 0.80 into 0.36. Nothing is clamped: a factor above 1
// brightens and could pass 1.0, which the floor planks avoid with at most 1.02 on a largest
// channel of 0.86.
Colour Shade(const Colour& c, double f) { return Colour{c.r * f, c.g * f, c.b * f, c.a}; }
// Blends all four channels in a straight line: t = 0 gives a, t = 1 gives b. t is not clamped, so
// callers keep it between 0 and 1.
Colour Mix(const Colour& a, const Colour& b, double t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Moves a colour towards opaque white: at t = 0.45 a channel of 0.20 becomes 0.20 + 0.80 * 0.45 =
// 0.56. Alpha moves towards 1 as well.
Colour Light(const Colour& c, double t) { return Mix(c, kWhite, t); }

// Fills the current path and outlines it in a darker tone.
void Solid(draw::Drawing& d, const Colour& c, double line = 1.2) {
    // The path must survive the fill, because the stroke follows the same path. The stroke is
    // centred on the edge, so at the default width 0.6 lies over the fill and 0.6 outside it; a
    // shape grows by that much.
    d.FillPreserve(c);
    d.Stroke(Shade(c, 0.45), draw::Pen{line, draw::Cap::Round, draw::Join::Round});
}

void Poly(draw::Drawing& d, std::initializer_list<Point> points) {
    d.Polygon(std::span<const Point>(points.begin(), points.size()));
}

// A limb: a capsule through a joint.
void Limb(draw::Drawing& d, Point a, Point b, Point c, double r, const Colour& colour) {
    // Both halves of the limb go into one path, which is filled and outlined together. At the
    // joint b the outline of each capsule runs across the other one.
    Capsule(d, a, b, r);
    Capsule(d, b, c, r);
    d.FillPreserve(colour);
    d.Stroke(Shade(colour, 0.45), draw::Pen{1.0, draw::Cap::Round, draw::Join::Round});
    // A second, slimmer pair in the plain colour paints over those lines inside the joint. The
    // outline is 1.0 wide and reaches 0.5 inwards, so shrinking by 0.9 leaves the outer edge
    // untouched: an arm of radius 3.6 is refilled at 2.7. The radius has to stay above 0.9.
    Capsule(d, a, b, r - 0.9);
    Capsule(d, b, c, r - 0.9);
    d.Fill(colour);
}

// ------------------------------------------------------------------------
// Persons
// ------------------------------------------------------------------------

struct Frame {
    // The middle line and the heights of the body in the person's cell. The zero heights only hold
    // until PaintPerson sets them from the pose; the part painters rely on them being set.
    double cx = kPersonWidth * 0.5;
    double foot = kPersonHeight - 3.0;
    double hip = 0, shoulder = 0, head = 0;
};

// Draws eyes and mouth around the head's centre (hx, hy). The back view falls through both
// branches and gets no face. In the side view the person looks to the left, so the features sit at
// negative offsets from hx. A lowered head moves the features down by 2 and flattens the eyes, on
// top of the 2 by which PaintPerson has already lowered the head itself.
void PaintFace(draw::Drawing& d, const PersonLook& look, const Pose& pose, double hx, double hy) {
    const Colour eye{0.12, 0.08, 0.08, 1.0};
    const double dy = pose.headDown ? 2.0 : 0.0;
    if (pose.view == View::Front) {
        for (const double s : {-1.0, 1.0}) {
            d.Ellipse(hx + s * 4.2, hy + dy, 1.5, pose.headDown ? 0.8 : 1.8);
            d.Fill(eye);
        }
        if (look.skirt) {
            for (const double s : {-1.0, 1.0}) {
                d.Ellipse(hx + s * 6.5, hy + 4.0 + dy, 2.2, 1.4);
                d.Fill(Colour{0.95, 0.45, 0.50, 0.45});
            }
        }
        const double my = hy + 5.5 + dy;
        d.NewPath();
        if (pose.face == Face::Frown) {
            d.MoveTo(hx - 3.5, my + 1.5);
            // The control points lie above the end points (my - 1.2 against my + 1.5), and as y
            // grows downwards the mouth arches up in the middle. The smile further down has them
            // below its ends.
            d.CurveTo(hx - 1.5, my - 1.2, hx + 1.5, my - 1.2, hx + 3.5, my + 1.5);
            d.Stroke(eye, draw::Pen{1.2, draw::Cap::Round});
        } else if (pose.face == Face::Grin) {
            d.MoveTo(hx - 4.0, my - 0.5);
            d.CurveTo(hx - 2.0, my + 4.0, hx + 2.0, my + 4.0, hx + 4.0, my - 0.5);
            d.ClosePath();
            d.Fill(Colour{0.55, 0.12, 0.15, 1.0});
        } else {
            d.MoveTo(hx - 3.5, my - 0.5);
            d.CurveTo(hx - 1.5, my + 2.2, hx + 1.5, my + 2.2, hx + 3.5, my - 0.5);
            d.Stroke(eye, draw::Pen{1.2, draw::Cap::Round});
        }
    } else if (pose.view == View::Side) {
        d.Ellipse(hx - 5.5, hy + dy, 1.3, pose.headDown ? 0.8 : 1.7);
        d.Fill(eye);
        d.NewPath();
        const double my = hy + 5.5 + dy;
        // In profile the mouth is a single short line that only tells a frown from the rest; a
        // grin looks like the plain smile here.
        if (pose.face == Face::Frown) {
            d.MoveTo(hx - 9.0, my + 1.0);
            d.LineTo(hx - 6.0, my);
        } else {
            d.MoveTo(hx - 9.0, my - 0.5);
            d.LineTo(hx - 6.0, my + 0.8);
        }
        d.Stroke(eye, draw::Pen{1.2, draw::Cap::Round});
    }
}

// Runs twice per person. The pass with behind set comes before the body and draws only the long
// hair that hangs behind the shoulders; the second comes after the head and adds the crown, the
// style's extra shapes and the headband. Both passes need the same hx and hy, or the two parts of
// the hair drift apart.
void PaintHair(draw::Drawing& d, const PersonLook& look, const Pose& pose, double hx, double hy, bool behind) {
    const Colour& c = look.hair;
    const double r = 11.5;
    if (behind) {
        if (look.style == Hair::Long) {
            d.RoundedRectangle(hx - r - 1.0, hy - 4.0, 2.0 * r + 2.0, 26.0, 6.0);
            Solid(d, c);
        }
        return;
    }
    const bool back = pose.view == View::Back;
    const bool side = pose.view == View::Side;
    // The crown of the head, down to the brows (the whole head from behind).
    d.NewPath();
    if (back) {
        d.Ellipse(hx, hy - 0.5, r + 1.2, r + 1.0);
    } else if (side) {
        d.MoveTo(hx - r - 0.5, hy - 1.0);
        d.CurveTo(hx - r, hy - r - 4.0, hx + r + 2.0, hy - r - 3.0, hx + r + 1.0, hy + 4.0);
        d.LineTo(hx + 2.0, hy + 6.0);
        d.LineTo(hx + 1.0, hy - 3.0);
        d.ClosePath();
    } else {
        d.MoveTo(hx - r - 1.0, hy + 2.0);
        d.CurveTo(hx - r - 1.0, hy - r - 5.0, hx + r + 1.0, hy - r - 5.0, hx + r + 1.0, hy + 2.0);
        // The way back from right to left bends up to a control height of hy - 5, which leaves the
        // forehead free above the eyes at hy.
        d.CurveTo(hx + 6.0, hy - 5.0, hx - 6.0, hy - 5.0, hx - r - 1.0, hy + 2.0);
        d.ClosePath();
    }
    Solid(d, c);
    if (look.style == Hair::Bun) {
        // The side view looks left, so the bun moves 4 to the right, towards the back of the head.
        d.Ellipse(side ? hx + 4.0 : hx, hy - r - 3.0, 5.5, 5.0);
        Solid(d, c);
    } else if (look.style == Hair::Curly) {
        for (int i = 0; i < 7; ++i) {
            // Seven curls in steps of 30 degrees over the upper half of the head. With y
            // downwards, angles from pi to 2 pi have a negative sine: i = 0 lies left at hx - 12,
            // i = 3 on top at hy - 13, and i = 6 right at hx + 12.
            const double a = kPi + i * kPi / 6.0;
            d.Ellipse(hx + std::cos(a) * (r + 0.5), hy - 1.0 + std::sin(a) * (r + 0.5), 4.0, 4.0);
            Solid(d, c, 1.0);
        }
    } else if (look.style == Hair::Long && (back || side)) {
        // From behind and from the side the long hair has to cover the neck and back, which are
        // painted after the first pass, so it is drawn again here over them. In the front view the
        // first pass is enough.
        d.RoundedRectangle(side ? hx - 2.0 : hx - r - 1.0, hy - 2.0, side ? r + 3.0 : 2.0 * r + 2.0, 24.0, 5.0);
        Solid(d, c);
    }
    if (look.shopkeeper) {  // a teal headband
        d.NewPath();
        if (side) {
            d.MoveTo(hx - r + 1.0, hy - 7.5);
            d.CurveTo(hx - 4.0, hy - 11.5, hx + 6.0, hy - 11.0, hx + r + 0.5, hy - 6.0);
        } else {
            d.MoveTo(hx - r, hy - 6.0);
            d.CurveTo(hx - 5.0, hy - 10.5, hx + 5.0, hy - 10.5, hx + r, hy - 6.0);
        }
        d.Stroke(Colour{0.05, 0.55, 0.55, 1.0}, draw::Pen{3.2, draw::Cap::Round});
    }
}

// Paints each leg with its shoe, then the trousers' seat. In the front and back views the legs
// stand 5.5 either side of the middle; in the side view both start at the middle and the step
// moves them apart.
void PaintLegs(draw::Drawing& d, const PersonLook& look, const Pose& pose, const Frame& f) {
    const Colour legColour = look.skirt ? Shade(look.skin, 0.92) : look.bottom;
    const bool side = pose.view == View::Side;
    for (const double s : {1.0, -1.0}) {
        double hipX = f.cx + (side ? 0.0 : s * 5.5);
        // In the side view a step of 1 puts one foot 8 left and the other 8 right of the middle; a
        // step of -1 swaps them, and 0 brings them together.
        double footX = side ? f.cx - s * 8.0 * pose.step : hipX + s * 0.5;
        // Seen from the front a step shows only as a lifted foot: step 1 raises the foot with s =
        // 1 by 3 and leaves the other on the floor, as max drops the negative side. The resting
        // foot point is 3 above the foot line, which makes room for the shoe.
        double footY = f.foot - 3.0 - (side ? 0.0 : std::max(0.0, s * pose.step) * 3.0);
        if (side && s < 0) footY -= std::abs(pose.step) * 1.5;
        const Point hip{hipX, f.hip};
        // The knee is the midpoint of hip and foot, so the leg stays straight for every step.
        const Point knee{(hipX + footX) * 0.5, (f.hip + footY) * 0.5};
        const Point foot{footX, footY};
        Limb(d, hip, knee, foot, 4.6, s < 0 && side ? Shade(legColour, 0.85) : legColour);
        d.NewPath();
        if (side) {
            d.Ellipse(footX - 3.0, footY + 2.0, 6.0, 3.2);
        } else {
            d.Ellipse(footX + s * 1.0, footY + 2.0, 4.8, 3.2);
        }
        Solid(d, look.shoes);
    }
    if (!look.skirt) {  // the trousers' seat over the hips
        // Covers the tops of both legs, which would otherwise show as two separate round ends
        // below the shirt. It has no outline, so it runs into the legs without a seam.
        d.RoundedRectangle(f.cx - (side ? 6.5 : 11.0), f.hip - 6.0, side ? 13.0 : 22.0, 12.0, 4.0);
        d.Fill(look.bottom);
    }
}

// Paints the skirt as a trapezoid from waist to hem, over the legs and the lower edge of the
// torso. Only the hem sways, and only in the side view, so the waist stays fixed to the body.
void PaintSkirt(draw::Drawing& d, const PersonLook& look, const Pose& pose, const Frame& f) {
    if (!look.skirt) return;
    const bool side = pose.view == View::Side;
    const double w0 = side ? 8.0 : 11.5;
    const double w1 = side ? 13.0 : 17.0;
    const double sway = side ? -pose.step * 1.5 : 0.0;
    Poly(d, {{f.cx - w0, f.hip - 4.0}, {f.cx + w0, f.hip - 4.0}, {f.cx + w1 + sway, f.hip + 19.0},
             {f.cx - w1 + sway, f.hip + 19.0}});
    Solid(d, look.bottom);
    d.NewPath();
    for (const double t : {-0.5, 0.0, 0.5}) {
        // Each pleat starts at t times the half waist and ends at t times the half hem, so the
        // pleats spread with the cloth: from the front, t = 0.5 runs from 5.75 to 8.5 off the
        // middle. They stop 1 short of the hem.
        d.MoveTo(f.cx + t * w0, f.hip);
        d.LineTo(f.cx + t * w1 + sway, f.hip + 18.0);
    }
    d.Stroke(Shade(look.bottom, 0.7), draw::Pen{0.8});
}

// Paints the shirt or top and, for a shopkeeper not seen from behind, the apron over it; other
// persons get a collar in the front view.
void PaintTorso(draw::Drawing& d, const PersonLook& look, const Pose& pose, const Frame& f) {
    const bool side = pose.view == View::Side;
    const double hw = side ? 8.5 : 12.5;
    // The box reaches 2 above the shoulder and 4 below the hip, so it overlaps the neck and the
    // legs without a gap. With shoulder 35 and hip 62 its centre is 49.5 and its half height 16.5,
    // from 33 to 66.
    RoundedBox(d, f.cx, (f.shoulder + f.hip) * 0.5 + 1.0, hw, (f.hip - f.shoulder) * 0.5 + 3.0, side ? 5.0 : 6.5);
    Solid(d, look.top);
    if (look.shopkeeper && pose.view != View::Back) {
        // The teal apron with its gold name badge.
        const Colour apron{0.05, 0.50, 0.52, 1.0};
        if (side) {
            Poly(d, {{f.cx - 9.5, f.shoulder + 6.0}, {f.cx - 4.0, f.shoulder + 6.0}, {f.cx - 2.0, f.hip + 20.0},
                     {f.cx - 12.0, f.hip + 20.0}});
        } else {
            Poly(d, {{f.cx - 8.0, f.shoulder + 5.0}, {f.cx + 8.0, f.shoulder + 5.0}, {f.cx + 9.5, f.hip - 4.0},
                     {f.cx + 13.0, f.hip + 20.0}, {f.cx - 13.0, f.hip + 20.0}, {f.cx - 9.5, f.hip - 4.0}});
        }
        Solid(d, apron);
        if (!side) {
            d.Ellipse(f.cx + 4.0, f.shoulder + 10.0, 2.6, 2.6);
            Solid(d, Colour{0.98, 0.80, 0.25, 1.0}, 0.8);
            d.RoundedRectangle(f.cx - 6.0, f.hip + 2.0, 12.0, 7.0, 2.0);
            d.Stroke(Shade(apron, 0.5), draw::Pen{0.9});
        }
    } else if (pose.view == View::Front) {
        // A collar in a lighter tone.
        Poly(d, {{f.cx - 5.0, f.shoulder - 1.0}, {f.cx + 5.0, f.shoulder - 1.0}, {f.cx, f.shoulder + 5.0}});
        d.Fill(Light(look.top, 0.45));
    }
}

// The arms of the front, back and side views. Hands end in a skin disc.
void PaintArms(draw::Drawing& d, const PersonLook& look, const Pose& pose, const Frame& f, bool behindBody) {
    const Colour sleeve = look.top;
    // Paints one arm and puts the hand over the end of the sleeve, so the hand must come after the
    // limb.
    const auto arm = [&](Point shoulder, Point elbow, Point hand) {
        Limb(d, shoulder, elbow, hand, 3.6, sleeve);
        d.Ellipse(hand.x, hand.y, 3.3, 3.3);
        Solid(d, look.skin, 0.9);
    };
    const double sy = f.shoulder + 3.0;
    if (pose.view == View::Side) {
        const Point s{f.cx + 1.0, sy};
        const bool hold = pose.arms == Arms::Hold;
        if (behindBody) {
            // The far arm swings against the near one: at step 1 this hand is 6 left of the middle
            // while the near one is 10 right of it. When something is held, the far arm is left
            // out and only the near arm reaches forward.
            if (!hold) arm(s, {f.cx + 1.0 - 4.0 * pose.step, sy + 12.0}, {f.cx + 2.0 - 8.0 * pose.step, sy + 24.0});
            return;
        }
        if (hold) {
            arm(s, {f.cx - 2.0, sy + 12.0}, {f.cx - 12.0, sy + 14.0});
        } else {
            arm(s, {f.cx + 1.0 + 4.0 * pose.step, sy + 12.0}, {f.cx + 2.0 + 8.0 * pose.step, sy + 24.0});
        }
        return;
    }
    // From the front and from behind both arms belong to the second pass, after the body and the
    // head. Drawing them here too would paint them twice.
    if (behindBody) return;
    for (const double s : {-1.0, 1.0}) {
        // s = -1 is the viewer's left.
        const Point shoulder{f.cx + s * 12.0, sy};
        Arms a = pose.arms;
        // Pointing uses only the arm at the viewer's left and the till only the one at the right;
        // the idle arm hangs down. The Point and Till cases below can therefore use fixed offsets
        // from the middle instead of multiplying by s.
        if (a == Arms::Point && s > 0) a = Arms::Down;
        if (a == Arms::Till && s < 0) a = Arms::Down;
        switch (a) {
            case Arms::Down:
            case Arms::Swing:
                arm(shoulder, {f.cx + s * 15.0, sy + 12.0}, {f.cx + s * 16.0, sy + 24.0 + s * pose.step * 1.5});
                break;
            case Arms::Hold:
                arm(shoulder, {f.cx + s * 15.5, sy + 12.0}, {f.cx + s * 8.0, sy + 15.0});
                break;
            case Arms::Point:
                arm(shoulder, {f.cx - 20.0, sy - 1.0}, {f.cx - 28.0, sy - 5.0});
                break;
            case Arms::Up:
                // The raised hand is 19 off the middle, clear of the head's radius of 11.5 while
                // the head is centred, and reach lifts it by up to 5 more at reach 1.
                arm(shoulder, {f.cx + s * 18.0, sy - 8.0}, {f.cx + s * 19.0, sy - 19.0 + pose.reach * 5.0});
                break;
            case Arms::Crossed:
                // The sign of s is turned for the hand only, so each hand ends 7 beyond the middle
                // on the other side. The arm with s = 1 is drawn last and lies on top.
                arm(shoulder, {f.cx + s * 14.0, sy + 11.0}, {f.cx - s * 7.0, sy + 8.0});
                break;
            case Arms::Till:
                // Reach moves the hand from a low place to the keys: at 0 it is 18 below the
                // shoulder joint, at 1 only 6 below and 2 nearer to the middle. The elbow follows
                // by 4.
                arm(shoulder, {f.cx + 17.0, sy + 10.0 - pose.reach * 4.0},
                    {f.cx + 12.0 - pose.reach * 2.0, sy + 18.0 - pose.reach * 12.0});
                break;
        }
    }
}

}  // namespace

// Derives the body heights from the pose, then paints the parts from back to front: hair and arm
// behind the body, legs, torso, skirt, neck, head, face, front hair and the remaining arms. The
// arms come last so that raised or folded hands lie over hair and clothes.
void PaintPerson(draw::Drawing& d, const PersonLook& look, const Pose& pose) {
    Frame f;
    f.foot = kPersonHeight - 3.0 + 0.0;
    // Bob lifts hip, shoulder and head by the same amount while the foot line stays, so the person
    // rises from the floor by stretching the legs: bob 2 gives hip 60, shoulder 33 and head 18.
    f.hip = 62.0 - pose.bob;
    f.shoulder = 35.0 - pose.bob;
    f.head = 20.0 - pose.bob + (pose.headDown ? 2.0 : 0.0);
    // The face, both hair passes and the head's disc all take this one centre, so a shift moves
    // the head as a whole; the neck stays on the body's middle.
    const double hx = f.cx + pose.headShift + (pose.view == View::Side ? -1.0 : 0.0);
    const double hy = f.head;

    PaintHair(d, look, pose, hx, hy, true);
    PaintArms(d, look, pose, f, true);
    PaintLegs(d, look, pose, f);
    PaintTorso(d, look, pose, f);
    PaintSkirt(d, look, pose, f);
    // Neck and head.
    d.RoundedRectangle(f.cx - 3.5, f.shoulder - 6.0, 7.0, 8.0, 2.0);
    d.Fill(Shade(look.skin, 0.9));
    d.Ellipse(hx, hy, 11.5, 11.5);
    Solid(d, look.skin);
    if (pose.view == View::Side) {  // the nose
        // Filled without an outline after the head has been outlined, so it covers the outline at
        // that spot and the nose grows out of the face.
        d.Ellipse(hx - 11.0, hy + 2.5, 2.0, 1.8);
        d.Fill(look.skin);
    }
    PaintFace(d, look, pose, hx, hy);
    PaintHair(d, look, pose, hx, hy, false);
    PaintArms(d, look, pose, f, false);
}

// ------------------------------------------------------------------------
// Garments
// ------------------------------------------------------------------------

namespace {

// Indexed by the garment kind. GarmentColour clamps to 0 to 8, so the size and that limit have to
// change together.
const std::array<Colour, 9> kGarmentColours = {{
    {0.88, 0.16, 0.16, 1.0},  // 0 T-shirt: red
    {0.17, 0.36, 0.85, 1.0},  // 1 trousers: blue
    {0.88, 0.22, 0.66, 1.0},  // 2 dress: magenta
    {0.98, 0.58, 0.10, 1.0},  // 3 skirt: orange
    {0.16, 0.62, 0.26, 1.0},  // 4 coat: green
    {0.98, 0.86, 0.18, 1.0},  // 5 sun hat: yellow
    {0.55, 0.28, 0.82, 1.0},  // 6 scarf: purple
    {0.52, 0.31, 0.14, 1.0},  // 7 boots: brown
    {0.08, 0.72, 0.74, 1.0},  // 8 mittens: teal
}};

// The garment's shape around (0, 0), about 36 by 36, in the current transform.
// The colours of the further designs (the mini-game's rewards): each design
// a colour of its own for every kind, far from the kind's first colour.
const std::array<Colour, 5> kDesignColours = {{
    {0.10, 0.10, 0.12, 1.0},  // 1 black
    {0.96, 0.96, 0.94, 1.0},  // 2 white
    {0.35, 0.75, 0.95, 1.0},  // 3 sky blue
    {0.75, 0.10, 0.35, 1.0},  // 4 wine red
    {0.55, 0.80, 0.20, 1.0},  // 5 lime
}};

// Design 0 and below give the kind's own colour. Further designs step through the five colours,
// shifted by the kind: kind 3 with design 2 gives (1 + 3) % 5 = 4, the lime. Design 6 has the
// colour of design 1 again, which is why DesignMark adds countable dots. The kind is not clamped
// here and must be 0 to 8.
Colour DesignColour(int kind, int design) {
    if (design <= 0) return kGarmentColours[static_cast<std::size_t>(kind)];
    return kDesignColours[static_cast<std::size_t>((design - 1 + kind) % 5)];
}

// Paints one garment around the origin and leaves position and size to the caller's transform. The
// dark and light tones come from the design's colour, so trims follow a new design by themselves,
// while a few details such as the hat's band and the coat's buttons have fixed colours.
void GarmentShape(draw::Drawing& d, int kind, int design) {
    const Colour c = DesignColour(kind, design);
    const Colour dark = Shade(c, 0.6);
    const Colour light = Light(c, 0.45);
    switch (kind) {
        case 0:  // T-shirt
            Poly(d, {{-7, -16}, {-17, -12}, {-21, -3}, {-14, 0}, {-11, -5}, {-11, 17}, {11, 17}, {11, -5}, {14, 0},
                     {21, -3}, {17, -12}, {7, -16}, {3, -12}, {-3, -12}});
            Solid(d, c, 1.4);
            d.Ellipse(0, -2, 5, 5);  // a white star print
            d.Fill(Light(c, 0.8));
            break;
        case 1:  // trousers
            Poly(d, {{-12, -17}, {12, -17}, {15, 17}, {3, 17}, {0, -3}, {-3, 17}, {-15, 17}});
            Solid(d, c, 1.4);
            d.Rectangle(-12, -17, 24, 4);
            d.Fill(dark);
            d.NewPath();
            d.MoveTo(-8, -10);
            d.LineTo(-5, -6);
            d.MoveTo(8, -10);
            d.LineTo(5, -6);
            d.Stroke(light, draw::Pen{1.0});
            break;
        case 2:  // dress with straps and a flared skirt
            // The straps come before the dress, whose upper edge at -11 covers their lower ends at
            // -10.
            d.NewPath();
            d.MoveTo(-6, -17);
            d.LineTo(-6, -10);
            d.MoveTo(6, -17);
            d.LineTo(6, -10);
            d.Stroke(dark, draw::Pen{1.6});
            Poly(d, {{-8, -11}, {8, -11}, {6, -2}, {18, 17}, {-18, 17}, {-6, -2}});
            Solid(d, c, 1.4);
            d.Rectangle(-6.5, -3.5, 13, 3);
            d.Fill(Light(c, 0.7));
            break;
        case 3:  // pleated skirt
            Poly(d, {{-10, -7}, {10, -7}, {18, 15}, {-18, 15}});
            Solid(d, c, 1.4);
            d.Rectangle(-10.5, -11, 21, 5);
            Solid(d, dark, 1.0);
            d.NewPath();
            for (const double t : {-0.6, -0.2, 0.2, 0.6}) {
                // The pleats use the same half widths as the cloth, 10 at the waist and 18 at the
                // hem, so they fan out with its sides.
                d.MoveTo(t * 10, -6);
                d.LineTo(t * 18, 14);
            }
            d.Stroke(dark, draw::Pen{1.0});
            break;
        case 4:  // long coat with lapels and buttons
            Poly(d, {{-6, -17}, {-13, -15}, {-18, -6}, {-19, 12}, {-13, 12}, {-12, 0}, {-13, 19}, {13, 19}, {12, 0},
                     {13, 12}, {19, 12}, {18, -6}, {13, -15}, {6, -17}, {0, -6}});
            Solid(d, c, 1.4);
            Poly(d, {{-6, -17}, {0, -6}, {-4, -4}, {-9, -14}});
            d.Fill(dark);
            Poly(d, {{6, -17}, {0, -6}, {4, -4}, {9, -14}});
            d.Fill(dark);
            for (const double y : {0.0, 6.0, 12.0}) {
                d.Ellipse(0, y, 1.6, 1.6);
                d.Fill(Colour{0.95, 0.85, 0.4, 1.0});
            }
            break;
        case 5:  // sun hat with a band
            d.Ellipse(0, 7, 20, 6.5);
            Solid(d, c, 1.4);
            d.NewPath();
            d.MoveTo(-10, 7);
            d.CurveTo(-11, -12, 11, -12, 10, 7);
            d.ClosePath();
            Solid(d, c, 1.4);
            d.Rectangle(-10, 0, 20, 4);
            d.Fill(Colour{0.80, 0.22, 0.25, 1.0});
            break;
        case 6:  // striped scarf in a loop
            // The two hanging ends differ in length, 30 on the left and 26 on the right. The
            // fringe's base is the lower edge of each: -16 + 30 = 14 and -16 + 26 = 10. A change
            // of length needs a change of base and of the stripes' limit as well.
            for (const int side : {-1, 1}) {
                d.RoundedRectangle(side < 0 ? -11 : 2, -16, 9, side < 0 ? 30 : 26, 3);
                Solid(d, c, 1.3);
                d.NewPath();
                // Stripes start at -10, 6 apart: four on the left (-10, -4, 2, 8) and three on the
                // right, where the limit is 8.
                for (double y = -10; y < (side < 0 ? 12 : 8); y += 6) d.Rectangle(side < 0 ? -11 : 2, y, 9, 2.2);
                d.Fill(Light(c, 0.55));
                d.NewPath();
                const double base = side < 0 ? 14.0 : 10.0;
                for (double x = 0.5; x < 9; x += 2.5) {
                    d.MoveTo((side < 0 ? -11 : 2) + x, base);
                    d.LineTo((side < 0 ? -11 : 2) + x, base + 3.5);
                }
                d.Stroke(dark, draw::Pen{1.0});
            }
            // The loop round the neck is painted last, as it hides the upper ends of both strips.
            d.RoundedRectangle(-11, -18, 22, 7, 3);
            Solid(d, c, 1.3);
            break;
        case 7:  // pair of boots
            // The boots share one outline with the toe to the right. The first spans -13 to 2 and
            // the second 1 to 16, so the second slightly overlaps the first.
            for (const double x : {-10.0, 4.0}) {
                Poly(d, {{x - 3, -15}, {x + 5, -15}, {x + 5, 10}, {x + 12, 12}, {x + 12, 17}, {x - 3, 17}});
                Solid(d, c, 1.4);
                d.Rectangle(x - 3, 13, 15, 4);
                d.Fill(Shade(c, 0.5));
                d.Rectangle(x - 3.5, -16, 9, 3.5);
                d.Fill(light);
            }
            break;
        default:  // 8 mittens with white cuffs
            for (const double x : {-9.0, 9.0}) {
                d.NewPath();
                d.Ellipse(x, -3, 7.5, 10);
                Solid(d, c, 1.4);
                // The thumbs point to the middle: the left mitten at -9 has its thumb at -2, the
                // right one at 9 has it at 2.
                d.Ellipse(x + (x < 0 ? 7 : -7), 0, 3.2, 5);
                Solid(d, c, 1.2);
                d.RoundedRectangle(x - 7, 6, 14, 7, 2);
                Solid(d, Colour{0.96, 0.96, 0.94, 1.0}, 1.0);
            }
            break;
    }
}

}  // namespace

// Out-of-range kinds give the nearest entry instead of reading past the table: -1 gives red, 12
// gives teal.
Colour GarmentColour(int kind) { return kGarmentColours[static_cast<std::size_t>(std::clamp(kind, 0, 8))]; }

// A further design's mark over the garment's middle: a row of gold dots, one
// per design number, so that designs of one colour still differ.
void DesignMark(draw::Drawing& d, int design) {
    for (int i = 0; i < design; ++i) {
        // The row is centred whatever its length: three dots lie at -6, 0 and 6, two at -3 and 3.
        // No dot is drawn for a design of 0 or less.
        d.Ellipse((i - (design - 1) * 0.5) * 6.0, 6.0, 2.2, 2.2);
        d.FillPreserve(Colour{0.98, 0.82, 0.20, 1.0});
        d.Stroke(Colour{0.45, 0.30, 0.05, 1.0}, draw::Pen{0.8});
    }
}

// Paints a garment either as an icon or on a hanger; both share GarmentShape and differ only in
// the transform. Save and Restore keep that transform away from whatever the caller draws next.
void PaintGarment(draw::Drawing& d, int kind, bool icon, int design) {
    if (icon) {
        d.Save();
        d.Translate(kIconSize * 0.5, kIconSize * 0.5);
        // The shape is about 36 across, so 0.78 makes it about 28 in the icon.
        d.Scale(0.78, 0.78);
        GarmentShape(d, kind, design);
        if (design > 0) DesignMark(d, design);
        d.Restore();
        return;
    }
    // The hanger: a hook and a bar.
    const Colour metal{0.45, 0.45, 0.50, 1.0};
    // The hanger is drawn in the picture's own coordinates, before the transform and beneath the
    // garment. The bar ends at y = 11, and the garment's origin at 29 puts a top edge of -17 at
    // 12, just under it.
    d.NewPath();
    d.MoveTo(kGarmentWidth * 0.5, 8.0);
    d.LineTo(kGarmentWidth * 0.5, 4.5);
    d.CurveTo(kGarmentWidth * 0.5, 1.0, kGarmentWidth * 0.5 + 4.0, 1.0, kGarmentWidth * 0.5 + 4.0, 4.0);
    d.MoveTo(kGarmentWidth * 0.5 - 11.0, 11.0);
    d.LineTo(kGarmentWidth * 0.5, 7.5);
    d.LineTo(kGarmentWidth * 0.5 + 11.0, 11.0);
    d.Stroke(metal, draw::Pen{1.5, draw::Cap::Round, draw::Join::Round});
    d.Save();
    d.Translate(kGarmentWidth * 0.5, 29.0);
    GarmentShape(d, kind, design);
    if (design > 0) DesignMark(d, design);
    d.Restore();
}

// ------------------------------------------------------------------------
// Fixtures and items
// ------------------------------------------------------------------------

void PaintUpgradeBadge(draw::Drawing& d, bool star) {
    const double w = d.Width();
    // Gold for the bigger fixture, ruby red for the express one.
    const Colour gold = star ? Colour{0.85, 0.12, 0.25, 1.0} : Colour{0.96, 0.76, 0.18, 1.0};
    const Colour deep = star ? Colour{0.40, 0.02, 0.08, 1.0} : Colour{0.55, 0.36, 0.04, 1.0};
    // All offsets come from the drawing's width, so the badge keeps to the top band and the right
    // edge of any fixture: the disc's centre is 16 from the edge with a radius of 12, which leaves
    // 4.
    d.RoundedRectangle(3.0, 6.0, w - 6.0, 9.0, 4.0);
    d.FillPreserve(draw::Gradient::Linear(0, 6.0, 0, 15.0)
                       .AddStop(0.0, Light(gold, 0.5))
                       .AddStop(1.0, gold));
    d.Stroke(deep, draw::Pen{1.0});
    const double cx = w - 16.0, cy = 30.0;
    d.Ellipse(cx, cy, 12.0, 12.0);
    d.FillPreserve(gold);
    d.Stroke(deep, draw::Pen{1.5});
    d.NewPath();
    if (star) {
        std::vector<Point> p;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, starting straight up. Even corners take the outer
            // radius 8.5 and odd ones the inner 3.5, which makes five points.
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double r = i % 2 ? 3.5 : 8.5;
            p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        d.Polygon(p);
        d.Fill(Colour{1.0, 1.0, 1.0, 1.0});
    } else {
        d.Rectangle(cx - 2.0, cy - 7.0, 4.0, 14.0);
        d.Rectangle(cx - 7.0, cy - 2.0, 14.0, 4.0);
        d.Fill(Colour{1.0, 1.0, 1.0, 1.0});
    }
}

// Paints an empty clothes rail of the drawing's size, with one coloured sign on the base shelf for
// each kind. kinds must hold count entries; with a count of 0 it is not read.
void PaintRack(draw::Drawing& d, const int* kinds, int count) {
    const double w = d.Width();
    const double h = d.Height();
    const Colour chrome{0.70, 0.72, 0.78, 1.0};
    // The shine lies across the line given by the two points. The uprights pass a horizontal line
    // and the top rail a vertical one, so the highlight runs along each bar.
    const auto metal = [&](double x0, double y0, double x1, double y1) {
        return draw::Gradient::Linear(x0, y0, x1, y1)
            .AddStop(0.0, Colour{0.50, 0.52, 0.58, 1.0})
            .AddStop(0.45, Colour{0.93, 0.94, 0.97, 1.0})
            .AddStop(1.0, Colour{0.45, 0.47, 0.53, 1.0});
    };
    // Uprights, the top rail, the base bar and the feet on castors.
    for (const double x : {8.0, w - 14.0}) {
        d.Rectangle(x, 10.0, 6.0, h - 22.0);
        d.FillPreserve(metal(x, 0, x + 6.0, 0));
        d.Stroke(Shade(chrome, 0.5), draw::Pen{1.0});
        d.RoundedRectangle(x - 8.0, h - 14.0, 22.0, 5.0, 2.0);
        Solid(d, Shade(chrome, 0.8));
        for (const double cx : {x - 5.0, x + 11.0}) {
            d.Ellipse(cx, h - 5.0, 3.5, 3.5);
            Solid(d, Colour{0.20, 0.20, 0.22, 1.0});
        }
    }
    d.RoundedRectangle(4.0, 8.0, w - 8.0, 6.0, 3.0);
    d.FillPreserve(metal(0, 8.0, 0, 14.0));
    d.Stroke(Shade(chrome, 0.5), draw::Pen{1.0});
    // The base shelf in warm wood with the kinds' colour sign.
    d.RoundedRectangle(10.0, h - 34.0, w - 20.0, 14.0, 3.0);
    Solid(d, Colour{0.62, 0.40, 0.22, 1.0});
    // Signs are 22 wide until they no longer fit between margins of 20: at a width of 100, two
    // signs keep 22 and three shrink to 60 / 3 = 20. The max avoids a division by zero for a rack
    // without kinds.
    const double signW = std::min(22.0, (w - 40.0) / std::max(count, 1));
    for (int i = 0; i < count; ++i) {
        // Centres the row of signs: with width 100 and two signs of 22 they start at 28 and 50.
        // The 2 taken off each side below leaves gaps between them.
        const double x = w * 0.5 - count * signW * 0.5 + i * signW;
        d.RoundedRectangle(x + 2.0, h - 31.0, signW - 4.0, 8.0, 2.0);
        Solid(d, GarmentColour(kinds[i]), 1.0);
    }
}

// Paints one frame of a clock that fills up as the frames go on, turning from orange to green.
// frame runs from 0 to frames - 1.
void PaintTimer(draw::Drawing& d, int frame, int frames) {
    const double c = kTimerSize * 0.5;
    const double r = c - 3.0;
    d.Ellipse(c, c, r + 1.5, r + 1.5);
    d.Fill(Colour{0.12, 0.12, 0.16, 0.9});
    d.Ellipse(c, c, r - 1.0, r - 1.0);
    d.Fill(Colour{0.95, 0.95, 0.92, 1.0});
    // Dividing by frames - 1 makes the last frame completely full: of nine frames, frame 2 gives
    // 0.25, a quarter filled with the hand pointing right. A single frame counts as full, which
    // also avoids dividing by zero.
    const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 1.0;
    if (t > 0.0) {
        d.NewPath();
        d.MoveTo(c, c);
        // The angle starts at -pi / 2, twelve o'clock, and grows clockwise because y points down.
        // Starting the path at the centre makes the arc a wedge.
        d.Arc(c, c, r - 2.5, -kPi / 2, -kPi / 2 + 2 * kPi * t);
        d.ClosePath();
        d.Fill(Mix(Colour{0.95, 0.45, 0.10, 1.0}, Colour{0.15, 0.70, 0.25, 1.0}, t));
    }
    d.NewPath();
    const double a = -kPi / 2 + 2 * kPi * t;
    d.MoveTo(c, c);
    d.LineTo(c + std::cos(a) * (r - 3.0), c + std::sin(a) * (r - 3.0));
    d.Stroke(kInk, draw::Pen{2.0, draw::Cap::Round});
    d.Ellipse(c, c, 2.2, 2.2);
    d.Fill(kInk);
}

void PaintFittingRoom(draw::Drawing& d) {
    const double w = kRoomWidth, h = kRoomHeight;
    const Colour wood{0.55, 0.34, 0.20, 1.0};
    // The booth: back wall, posts and a canopy.
    d.Rectangle(6.0, 20.0, w - 12.0, h - 30.0);
    d.Fill(Colour{0.30, 0.20, 0.26, 1.0});
    for (const double x : {2.0, w - 10.0}) {
        d.Rectangle(x, 14.0, 8.0, h - 18.0);
        Solid(d, wood);
    }
    d.RoundedRectangle(0.0, 6.0, w, 14.0, 3.0);
    Solid(d, Shade(wood, 0.9));
    // The curtain in folds, drawn a little aside at the bottom.
    const draw::Gradient folds = [&] {
        // Nine evenly spaced stops alternate between a light and a dark red, beginning and ending
        // light. The smooth change between them reads as four dark folds without drawing any
        // lines.
        draw::Gradient g = draw::Gradient::Linear(12.0, 0.0, w - 12.0, 0.0);
        for (int i = 0; i <= 8; ++i)
            g.AddStop(i / 8.0, i % 2 ? Colour{0.62, 0.12, 0.30, 1.0} : Colour{0.82, 0.26, 0.45, 1.0});
        return g;
    }();
    d.NewPath();
    // The curtain fills exactly the gap between the posts, from 10 to w - 10. Its hem ends above
    // the step, so a strip of the dark back wall shows beneath it.
    d.MoveTo(10.0, 20.0);
    d.LineTo(w - 10.0, 20.0);
    d.LineTo(w - 10.0, h - 12.0);
    d.CurveTo(w - 30.0, h - 18.0, 30.0, h - 8.0, 10.0, h - 14.0);
    d.ClosePath();
    d.FillPreserve(folds);
    d.Stroke(Colour{0.35, 0.05, 0.15, 1.0}, draw::Pen{1.2});
    // Curtain rings and the hanger sign on the canopy.
    for (double x = 14.0; x < w - 10.0; x += 12.0) {
        d.Ellipse(x, 20.0, 2.5, 2.5);
        d.Stroke(Colour{0.95, 0.82, 0.45, 1.0}, draw::Pen{1.2});
    }
    d.Ellipse(w * 0.5, 13.0, 12.0, 8.5);
    Solid(d, Colour{0.98, 0.92, 0.78, 1.0});
    d.NewPath();
    d.MoveTo(w * 0.5 - 7.0, 16.0);
    d.LineTo(w * 0.5, 11.0);
    d.LineTo(w * 0.5 + 7.0, 16.0);
    d.ClosePath();
    // The hook is a second part of the same path, so one stroke draws it and the hanger's triangle
    // alike.
    d.MoveTo(w * 0.5, 11.0);
    d.CurveTo(w * 0.5, 7.0, w * 0.5 + 3.0, 7.0, w * 0.5 + 3.0, 9.0);
    d.Stroke(kInk, draw::Pen{1.2, draw::Cap::Round, draw::Join::Round});
    // A floor step.
    d.RoundedRectangle(0.0, h - 10.0, w, 9.0, 2.0);
    Solid(d, Shade(wood, 0.75));
}

void PaintCashDesk(draw::Drawing& d) {
    const double w = kDeskWidth, h = kDeskHeight;
    const Colour wood{0.50, 0.30, 0.18, 1.0};
    // The counter: its top and a panelled front.
    d.RoundedRectangle(2.0, 36.0, w - 4.0, 12.0, 3.0);
    Solid(d, Colour{0.86, 0.76, 0.60, 1.0});
    d.Rectangle(6.0, 46.0, w - 12.0, h - 48.0);
    d.FillPreserve(draw::Gradient::Linear(0, 46.0, 0, h).AddStop(0, wood).AddStop(1, Shade(wood, 0.7)));
    d.Stroke(Shade(wood, 0.45), draw::Pen{1.2});
    for (int i = 0; i < 3; ++i) {
        // The front is divided into three equal parts of (w - 28) / 3, and each panel is 8
        // narrower than its part, which gives the gap between panels.
        d.RoundedRectangle(14.0 + i * (w - 28.0) / 3.0, 53.0, (w - 28.0) / 3.0 - 8.0, h - 62.0, 3.0);
        d.Stroke(Light(wood, 0.35), draw::Pen{1.4});
    }
    // The till: a grey box with a green display and keys, a paper roll.
    d.RoundedRectangle(w - 70.0, 12.0, 48.0, 26.0, 4.0);
    Solid(d, Colour{0.55, 0.57, 0.62, 1.0});
    d.RoundedRectangle(w - 64.0, 2.0, 30.0, 13.0, 2.0);
    Solid(d, Colour{0.25, 0.27, 0.30, 1.0});
    d.Rectangle(w - 61.0, 5.0, 24.0, 7.0);
    d.Fill(Colour{0.35, 0.95, 0.45, 1.0});
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            d.Rectangle(w - 64.0 + c * 9.0, 20.0 + r * 7.0, 6.0, 4.5);
            d.Fill(Colour{0.90, 0.90, 0.92, 1.0});
        }
    // A small gold coin stack and a paper bag on the counter.
    for (int i = 0; i < 3; ++i) {
        // Stacked from the bottom up at 33, 30 and 27, so each coin covers the back of the one
        // below.
        d.Ellipse(32.0, 33.0 - i * 3.0, 8.0, 3.0);
        Solid(d, Colour{0.98, 0.78, 0.20, 1.0}, 0.9);
    }
    Poly(d, {{52.0, 38.0}, {72.0, 38.0}, {70.0, 14.0}, {54.0, 14.0}});
    Solid(d, Colour{0.95, 0.85, 0.90, 1.0});
    d.NewPath();
    d.MoveTo(57.0, 14.0);
    d.CurveTo(57.0, 6.0, 67.0, 6.0, 67.0, 14.0);
    d.Stroke(Colour{0.75, 0.20, 0.45, 1.0}, draw::Pen{1.6});
}

void PaintDiscardBin(draw::Drawing& d) {
    const double w = kBinWidth, h = kBinHeight;
    const Colour body{0.32, 0.36, 0.40, 1.0};
    Poly(d, {{6.0, 12.0}, {w - 6.0, 12.0}, {w - 10.0, h - 2.0}, {10.0, h - 2.0}});
    d.FillPreserve(draw::Gradient::Linear(6, 0, w - 6, 0).AddStop(0, Shade(body, 0.8)).AddStop(0.4, Light(body, 0.3)).AddStop(1, Shade(body, 0.7)));
    d.Stroke(Shade(body, 0.45), draw::Pen{1.2});
    d.NewPath();
    // All ribs go into one path and are stroked together; the lid painted afterwards covers the
    // bin's upper edge.
    for (double x = 14.0; x < w - 12.0; x += 7.0) {
        d.MoveTo(x, 18.0);
        d.LineTo(x + (x - w / 2) * 0.08, h - 8.0);
    }
    d.Stroke(Shade(body, 0.6), draw::Pen{1.4});
    // The lid, tipped open, and a red band with a white cross.
    d.RoundedRectangle(2.0, 6.0, w - 4.0, 7.0, 3.0);
    Solid(d, Shade(body, 0.9));
    d.RoundedRectangle(w * 0.5 - 6.0, 1.0, 12.0, 6.0, 2.0);
    Solid(d, Shade(body, 0.9));
    d.Ellipse(w * 0.5, h * 0.55, 9.0, 9.0);
    Solid(d, Colour{0.85, 0.18, 0.18, 1.0});
    d.NewPath();
    d.MoveTo(w * 0.5 - 4.0, h * 0.55 - 4.0);
    d.LineTo(w * 0.5 + 4.0, h * 0.55 + 4.0);
    d.MoveTo(w * 0.5 + 4.0, h * 0.55 - 4.0);
    d.LineTo(w * 0.5 - 4.0, h * 0.55 + 4.0);
    d.Stroke(kWhite, draw::Pen{2.2, draw::Cap::Round});
}

// Paints a glow and one item over it. Kinds 1 to 4 have their own picture; any other number gives
// the gift box.
void PaintBonus(draw::Drawing& d, int kind) {
    const double c = kBonusSize * 0.5;
    // A soft golden glow behind every bonus item.
    d.Ellipse(c, c, c - 1.0, c - 1.0);
    // The glow fades to alpha 0 at c - 1, the radius of the disc it fills, so no edge shows.
    d.Fill(draw::Gradient::Radial(c, c, 2.0, c, c, c - 1.0)
               .AddStop(0, Colour{1.0, 0.95, 0.6, 0.8})
               .AddStop(1, Colour{1.0, 0.9, 0.4, 0.0}));
    switch (kind) {
        case 1: {  // gold star
            std::vector<Point> star;
            for (int i = 0; i < 10; ++i) {
                const double a = -kPi / 2 + i * kPi / 5;
                const double r = i % 2 ? 6.5 : 15.0;
                star.push_back({c + std::cos(a) * r, c + 1.0 + std::sin(a) * r});
            }
            d.Polygon(star);
            Solid(d, Colour{1.0, 0.80, 0.10, 1.0}, 1.4);
            break;
        }
        case 2:  // blue gem
            Poly(d, {{c - 13, c - 4}, {c - 7, c - 11}, {c + 7, c - 11}, {c + 13, c - 4}, {c, c + 14}});
            Solid(d, Colour{0.20, 0.62, 0.98, 1.0}, 1.4);
            // The lighter facet has no outline and goes on after the gem's body, sharing its upper
            // edge from c - 7 to c + 7.
            Poly(d, {{c - 7, c - 11}, {c - 3, c - 4}, {c + 3, c - 4}, {c + 7, c - 11}});
            d.Fill(Colour{0.75, 0.92, 1.0, 1.0});
            break;
        case 3:  // pink heart locket
            d.NewPath();
            d.MoveTo(c, c + 13);
            d.CurveTo(c - 18, c, c - 10, c - 16, c, c - 6);
            d.CurveTo(c + 10, c - 16, c + 18, c, c, c + 13);
            d.ClosePath();
            Solid(d, Colour{0.98, 0.35, 0.60, 1.0}, 1.4);
            d.Ellipse(c - 4, c - 4, 2.5, 2.0);
            d.Fill(Colour{1.0, 0.85, 0.9, 1.0});
            break;
        case 4:  // violet perfume bottle
            d.RoundedRectangle(c - 10, c - 4, 20, 17, 5);
            Solid(d, Colour{0.62, 0.35, 0.90, 1.0}, 1.4);
            d.Rectangle(c - 4, c - 10, 8, 6);
            Solid(d, Colour{0.95, 0.80, 0.30, 1.0}, 1.0);
            d.Ellipse(c, c - 13, 4, 3.5);
            Solid(d, Colour{0.95, 0.80, 0.30, 1.0}, 1.0);
            d.Ellipse(c - 4, c + 2, 2.5, 4);
            d.Fill(Colour{0.90, 0.80, 1.0, 0.8});
            break;
        default:  // green gift box with a red ribbon
            d.Rectangle(c - 12, c - 5, 24, 18);
            Solid(d, Colour{0.20, 0.70, 0.30, 1.0}, 1.4);
            d.Rectangle(c - 14, c - 9, 28, 6);
            Solid(d, Colour{0.25, 0.78, 0.35, 1.0}, 1.2);
            d.Rectangle(c - 2.5, c - 9, 5, 22);
            d.Fill(Colour{0.90, 0.15, 0.20, 1.0});
            for (const double s : {-1.0, 1.0}) {
                d.Ellipse(c + s * 5, c - 12, 5, 3.5);
                Solid(d, Colour{0.90, 0.15, 0.20, 1.0}, 1.0);
            }
            break;
    }
}

void PaintCoin(draw::Drawing& d) {
    const double c = kCoinSize * 0.5;
    d.Ellipse(c, c, c - 1.5, c - 1.5);
    // The gradient's inner circle sits 3 up and left of the middle, which makes the coin look lit
    // from there.
    d.FillPreserve(draw::Gradient::Radial(c - 3, c - 3, 1, c, c, c).AddStop(0, Colour{1.0, 0.95, 0.6, 1.0}).AddStop(1, Colour{0.90, 0.62, 0.10, 1.0}));
    d.Stroke(Colour{0.55, 0.35, 0.05, 1.0}, draw::Pen{1.4});
    d.Ellipse(c, c, c - 6.0, c - 6.0);
    d.Stroke(Colour{0.75, 0.50, 0.08, 1.0}, draw::Pen{1.2});
}

// ------------------------------------------------------------------------
// Single pictures
// ------------------------------------------------------------------------

void PaintSpark(draw::Drawing& d) {
    // The centre and the radius both come from the width, so the picture has to be square for the
    // spark to sit in the middle and fade out at all four sides.
    const double c = d.Width() * 0.5;
    d.PaintAll(draw::Gradient::Radial(c, c, 0.5, c, c, c)
                   .AddStop(0, kWhite)
                   .AddStop(0.35, Colour{1, 1, 1, 0.7})
                   .AddStop(1, Colour{1, 1, 1, 0.0}));
}

void PaintMark(draw::Drawing& d) {
    const double c = d.Width() * 0.5;
    d.Ellipse(c, c, c - 1.5, c - 1.5);
    d.FillPreserve(Colour{1.0, 0.75, 0.10, 1.0});
    d.Stroke(Colour{0.45, 0.22, 0.02, 1.0}, draw::Pen{1.5});
    d.Ellipse(c - 1.5, c - 1.5, 2.0, 2.0);
    d.Fill(Colour{1.0, 0.95, 0.7, 1.0});
}

void PaintPriceTag(draw::Drawing& d) {
    const double w = d.Width(), h = d.Height();
    Poly(d, {{1.0, h * 0.5}, {9.0, 1.0}, {w - 2.0, 1.0}, {w - 2.0, h - 1.0}, {9.0, h - 1.0}});
    d.FillPreserve(Colour{0.62, 0.10, 0.22, 1.0});
    d.Stroke(Colour{0.98, 0.82, 0.50, 1.0}, draw::Pen{1.3, draw::Cap::Round, draw::Join::Round});
    d.Ellipse(7.0, h * 0.5, 2.0, 2.0);
    d.Fill(Colour{0.98, 0.90, 0.70, 1.0});
}

// Paints a white balloon with a thin rim, either a plain ellipse or a cloud of bumps around a
// smaller ellipse.
void PaintBalloon(draw::Drawing& d, bool puffy) {
    const double w = d.Width(), h = d.Height();
    const Colour edge{0.45, 0.45, 0.55, 1.0};
    const auto body = [&] {
        if (puffy) {
            // One bump per 14 of width, but at least six: a width of 140 gives ten, while a width
            // of 50 would give three and is raised to six.
            const int n = std::max(6, static_cast<int>(w / 14.0));
            for (int i = 0; i < n; ++i) {
                const double a = 2.0 * kPi * i / n;
                d.Ellipse(w * 0.5 + std::cos(a) * (w * 0.5 - 9.0), h * 0.5 + std::sin(a) * (h * 0.5 - 8.0), 9.0, 7.5);
            }
        }
        d.Ellipse(w * 0.5, h * 0.5, w * 0.5 - (puffy ? 6.0 : 1.5), h * 0.5 - (puffy ? 5.0 : 1.5));
    };
    // The shape is laid twice: first in the edge colour, grown by 1.5, then in white at its true
    // size, so only the rim stays visible. Stroking the path instead would draw the outline of
    // every bump across the white.
    body();
    FillGrown(d, edge, 1.5);
    body();
    d.Fill(Colour{1.0, 1.0, 1.0, 1.0});
}

void PaintWrongCloth(draw::Drawing& d) {
    const double w = d.Width(), h = d.Height();
    d.NewPath();
    d.MoveTo(5.0, 5.0);
    d.LineTo(w - 5.0, h - 5.0);
    d.MoveTo(w - 5.0, 5.0);
    d.LineTo(5.0, h - 5.0);
    // A wider white cross goes under the red one: 7.0 against 4.5 leaves a white border of 1.25 on
    // either side. The path is laid again for the second stroke.
    d.Stroke(kWhite, draw::Pen{7.0, draw::Cap::Round});
    d.MoveTo(5.0, 5.0);
    d.LineTo(w - 5.0, h - 5.0);
    d.MoveTo(w - 5.0, 5.0);
    d.LineTo(5.0, h - 5.0);
    d.Stroke(Colour{0.88, 0.08, 0.10, 0.95}, draw::Pen{4.5, draw::Cap::Round});
}

void PaintHeart(draw::Drawing& d, bool full) {
    const double w = d.Width(), h = d.Height();
    d.NewPath();
    d.MoveTo(w * 0.5, h - 1.5);
    // Some control points lie just outside the picture. They only pull the curve towards them, so
    // the heart itself stays inside. Full and empty hearts share this path and so match in shape
    // and place.
    d.CurveTo(-1.0, h * 0.45, w * 0.15, -1.5, w * 0.5, h * 0.3);
    d.CurveTo(w * 0.85, -1.5, w + 1.0, h * 0.45, w * 0.5, h - 1.5);
    d.ClosePath();
    if (full) {
        d.FillPreserve(Colour{0.92, 0.12, 0.22, 1.0});
        d.Stroke(Colour{0.40, 0.02, 0.06, 1.0}, draw::Pen{1.2});
    } else {
        d.FillPreserve(Colour{0.80, 0.80, 0.82, 0.75});
        d.Stroke(Colour{0.30, 0.30, 0.34, 1.0}, draw::Pen{1.2});
    }
}

// Paints the wall down to y = 236, then the floor, then the rug and the mat over the planks. The
// size comes from the screen constants, not from the drawing, and the rug, mat and mirrors have
// fixed places.
void PaintShopBackground(draw::Drawing& d) {
    constexpr double wall = 236.0;
    const double w = kScreenWidth, h = kScreenHeight;
    // Striped wallpaper.
    d.Rectangle(0, 0, w, wall);
    d.Fill(Colour{0.96, 0.90, 0.82, 1.0});
    d.NewPath();
    // Stripes 14 wide every 32; they are collected in one path and filled at once.
    for (double x = 0; x < w; x += 32.0) d.Rectangle(x, 0, 14.0, wall);
    d.Fill(Colour{0.93, 0.84, 0.76, 1.0});
    // A cornice, the wainscot and the skirting board.
    d.Rectangle(0, 0, w, 10.0);
    d.Fill(Colour{0.78, 0.62, 0.50, 1.0});
    d.Rectangle(0, wall - 54.0, w, 46.0);
    d.Fill(Colour{0.55, 0.22, 0.32, 1.0});
    d.NewPath();
    for (double x = 12.0; x < w - 40.0; x += 64.0) d.RoundedRectangle(x, wall - 48.0, 52.0, 34.0, 4.0);
    d.Stroke(Colour{0.70, 0.36, 0.46, 1.0}, draw::Pen{2.0});
    // Overlaps the wainscot's last 2 units (226 to 228), so no wallpaper shows between them.
    d.Rectangle(0, wall - 10.0, w, 10.0);
    d.Fill(Colour{0.35, 0.16, 0.20, 1.0});
    // Two framed mirrors on the wall.
    for (const double x : {360.0, 560.0}) {
        // The corner radius of 30 is half the width of 60, so the mirror's top and bottom become
        // half circles.
        d.RoundedRectangle(x, 40.0, 60.0, 100.0, 30.0);
        d.FillPreserve(draw::Gradient::Linear(x, 40, x + 60, 140).AddStop(0, Colour{0.80, 0.92, 0.98, 1.0}).AddStop(1, Colour{0.55, 0.70, 0.82, 1.0}));
        d.Stroke(Colour{0.85, 0.68, 0.30, 1.0}, draw::Pen{5.0});
    }
    // Wooden floor planks in rows, joints staggered.
    const Colour oak{0.86, 0.70, 0.50, 1.0};
    // A fixed seed gives the same planks on every run, so the picture's bytes do not change by
    // themselves and the file need not be written again. The unsigned arithmetic may wrap round,
    // which is well defined.
    std::uint32_t seed = 12345u;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // Takes 15 of the upper bits and scales them to 0 to 1, both ends included.
        return static_cast<double>((seed >> 16) & 0x7FFF) / 32767.0;
    };
    int row = 0;
    for (double y = wall; y < h; y += 28.0, ++row) {
        // Rows start at 0, -60 and -120 in turn, so the first joints do not line up. Starting left
        // of the picture leaves no gap at the edge.
        double x = (row % 3) * -60.0;
        while (x < w) {
            // Each plank draws two numbers, first its length (150 to 240) and then its tone (0.93
            // to 1.02). One more or one fewer draw, or another order, changes every plank that
            // follows.
            const double len = 150.0 + next() * 90.0;
            d.Rectangle(x, y, len, 28.0);
            d.FillPreserve(Shade(oak, 0.93 + next() * 0.09));
            d.Stroke(Colour{0.62, 0.46, 0.30, 1.0}, draw::Pen{1.0});
            x += len;
        }
    }
    // A soft rug in the middle of the floor and a mat at the door.
    d.Ellipse(470.0, 615.0, 230.0, 80.0);
    // Alpha 0.65 lets the planks show through the rug, so it must come after the floor.
    d.FillPreserve(Colour{0.80, 0.62, 0.68, 0.65});
    d.Stroke(Colour{0.62, 0.40, 0.48, 0.8}, draw::Pen{5.0});
    d.Ellipse(470.0, 615.0, 205.0, 62.0);
    d.Stroke(Colour{0.95, 0.88, 0.80, 0.6}, draw::Pen{2.0});
    d.RoundedRectangle(432.0, 738.0, 160.0, 30.0, 6.0);
    d.FillPreserve(Colour{0.30, 0.38, 0.34, 1.0});
    d.Stroke(Colour{0.18, 0.24, 0.20, 1.0}, draw::Pen{2.0});
}

}  // namespace contentgen::shop
