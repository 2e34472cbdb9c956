// Tests of the matrix and vector helpers: row-vector conventions, products,
// inverses, the right-handed look-at and projections (the camera's own
// values), 2D point arrays with strides, normalising and the Hermite spline.
#include "platform/gfx/Math.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTol = 1e-5f;

// A tolerance of 0 asks for exact equality.
void ExpectVec(const GfxVector3& v, float x, float y, float z, float tol = kTol) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

void ExpectIdentity(const GfxMatrix& m, float tol) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.m[i][j], i == j ? 1.0f : 0.0f, tol) << i << "," << j;
    }
}

// Treats v as a row vector with w = 1 and divides the result by w, so the same helper serves
// affine and projection matrices. Taking v by value lets the tests pass braced coordinates.
GfxVector3 Through(const GfxMatrix& m, GfxVector3 v) {
    GfxVector3 out;
    GfxVec3TransformCoord(&out, &v, &m);
    return out;
}

TEST(GfxMath, ScalingThenTranslationMovesRowVectors) {
    GfxMatrix s, t, st, ts;
    GfxMatrixScaling(&s, 2, 3, 4);
    GfxMatrixTranslation(&t, 10, 20, 30);
    GfxMatrixMultiply(&st, &s, &t);
    GfxMatrixMultiply(&ts, &t, &s);
    // Scaling first gives 1 * 2 + 10 = 12 for x. In the other order the translation is scaled too:
    // (1 + 10) * 2 = 22.
    ExpectVec(Through(st, {1, 1, 1}), 12, 23, 34);  // scaled first, then moved
    ExpectVec(Through(ts, {1, 1, 1}), 22, 63, 124);
    EXPECT_FLOAT_EQ(t.m[3][0], 10);  // translation in the fourth row
    GfxMatrix i;
    GfxMatrixIdentity(&i);
    ExpectIdentity(i, 0);
    // out may be one of the inputs.
    GfxMatrixMultiply(&s, &s, &t);
    ExpectVec(Through(s, {1, 1, 1}), 12, 23, 34);
}

TEST(GfxMath, RotationsTurnAxesCounterClockwiseLookingDownTheAxis) {
    GfxMatrix r;
    GfxMatrixRotationZ(&r, kPi / 2);
    // Positive quarter turns carry x to y, y to z and z to x. Transposed matrices would turn the
    // other way and give negative coordinates.
    ExpectVec(Through(r, {1, 0, 0}), 0, 1, 0);
    GfxMatrixRotationX(&r, kPi / 2);
    ExpectVec(Through(r, {0, 1, 0}), 0, 0, 1);
    GfxMatrixRotationY(&r, kPi / 2);
    ExpectVec(Through(r, {0, 0, 1}), 1, 0, 0);
}

TEST(GfxMath, InverseTimesMatrixIsIdentity) {
    GfxMatrix rot, scale, move, m, tmp;
    GfxMatrixRotationY(&rot, 0.7f);
    GfxMatrixScaling(&scale, 2, 3, 4);
    GfxMatrixTranslation(&move, 1, -2, 3);
    GfxMatrixMultiply(&tmp, &rot, &scale);
    GfxMatrixMultiply(&m, &tmp, &move);
    GfxMatrix inv;
    float det = 0;
    // On success the return value is the output pointer itself. On failure it is null, which is
    // how callers tell the two apart.
    ASSERT_EQ(GfxMatrixInverse(&inv, &det, &m), &inv);
    // The rotation has determinant 1 and the translation does not change it, so 2 * 3 * 4 = 24
    // remains.
    EXPECT_NEAR(det, 24.0f, 1e-4f);
    GfxMatrix product;
    GfxMatrixMultiply(&product, &inv, &m);
    ExpectIdentity(product, 1e-5f);
    GfxMatrixMultiply(&product, &m, &inv);
    ExpectIdentity(product, 1e-5f);

    GfxMatrix perspective;
    GfxMatrixPerspectiveFovRH(&perspective, kPi / 4, 1.6f, 0.1f, 80.0f);
    // The determinant is optional; null is accepted in its place.
    ASSERT_TRUE(GfxMatrixInverse(&inv, nullptr, &perspective));
    GfxMatrixMultiply(&product, &inv, &perspective);
    // Looser than above: the inverse of this projection has entries close to 10, as it divides by
    // about 0.1, so rounding errors grow.
    ExpectIdentity(product, 1e-4f);
}

TEST(GfxMath, SingularMatrixHasNoInverseAndLeavesOutAlone) {
    GfxMatrix flat, out;
    // Scaling y by 0 flattens space into a plane, so the determinant is 0 and nothing can undo it.
    GfxMatrixScaling(&flat, 1, 0, 1);
    GfxMatrixTranslation(&out, 5, 6, 7);
    // Starts at 3 so that the 0 below is known to have been written even though the inversion
    // failed.
    float det = 3;
    EXPECT_EQ(GfxMatrixInverse(&out, &det, &flat), nullptr);
    EXPECT_EQ(det, 0.0f);
    // The 6 is the y translation put into out beforehand.
    EXPECT_FLOAT_EQ(out.m[3][1], 6);
}

TEST(GfxMath, LookAtRHFollowsTheStandardAxes) {
    GfxMatrix view;
    const GfxVector3 eye{0, 0, 5}, at{0, 0, 0}, up{0, 1, 0};
    GfxMatrixLookAtRH(&view, &eye, &at, &up);
    ExpectVec(Through(view, {0, 0, 0}), 0, 0, -5);   // in front of the camera is negative z
    ExpectVec(Through(view, {1, 2, 0}), 1, 2, -5);

    // The camera's own placement: x axis (1,0,0), z axis along eye - target.
    const GfxVector3 camEye{0, 2.5f, 1.5f}, camAt{0, 1.2f, 0};
    GfxMatrixLookAtRH(&view, &camEye, &camAt, &up);
    // Eye minus target is (0, 1.3, 1.5), with length about 1.985.
    const float len = std::sqrt(1.3f * 1.3f + 1.5f * 1.5f);
    EXPECT_NEAR(view.m[0][0], 1, kTol);
    // With row vectors the camera's axes stand in the columns of the matrix. Column 2 is the z
    // axis, about (0, 0.655, 0.756), and column 1 the y axis, about (0, 0.756, -0.655).
    EXPECT_NEAR(view.m[1][2], 1.3f / len, kTol);
    EXPECT_NEAR(view.m[2][2], 1.5f / len, kTol);
    EXPECT_NEAR(view.m[1][1], 1.5f / len, kTol);
    EXPECT_NEAR(view.m[2][1], -1.3f / len, kTol);
    EXPECT_NEAR(view.m[3][3], 1, 0);
    // The target lies straight ahead at the full distance, and the eye itself becomes the origin.
    ExpectVec(Through(view, camAt), 0, 0, -len);
    ExpectVec(Through(view, camEye), 0, 0, 0);
}

TEST(GfxMath, PerspectiveFovRHHasTheStandardTerms) {
    GfxMatrix p;
    const float fov = 0.7853982f, aspect = 1280.0f / 800.0f, zn = 0.1f, zf = 80.0f;
    GfxMatrixPerspectiveFovRH(&p, fov, aspect, zn, zf);
    // About 2.414 for this field of view of 45 degrees. The angle is the vertical one, so only the
    // x scale is divided by the aspect ratio.
    const float yScale = 1.0f / std::tan(fov / 2);
    EXPECT_NEAR(p.m[0][0], yScale / aspect, kTol);
    EXPECT_NEAR(p.m[1][1], yScale, kTol);
    EXPECT_NEAR(p.m[2][2], zf / (zn - zf), kTol);
    // Puts -z into w. Points in front of the camera have negative z, so they get a positive w to
    // divide by.
    EXPECT_EQ(p.m[2][3], -1.0f);
    EXPECT_NEAR(p.m[3][2], zn * zf / (zn - zf), kTol);
    EXPECT_EQ(p.m[3][3], 0.0f);
    EXPECT_EQ(p.m[0][1], 0.0f);
    // Near and far planes map to depth 0 and 1; the frustum's edges to +-1.
    EXPECT_NEAR(Through(p, {0, 0, -zn}).z, 0, kTol);
    EXPECT_NEAR(Through(p, {0, 0, -zf}).z, 1, kTol);
    // Half the visible height at distance 5, about 2.071. Multiplied by yScale and divided by w =
    // 5 it gives 1, the upper edge. The right edge is the aspect ratio times as far out.
    const float half = std::tan(fov / 2) * 5;
    EXPECT_NEAR(Through(p, {0, half, -5}).y, 1, kTol);
    EXPECT_NEAR(Through(p, {aspect * half, 0, -5}).x, 1, kTol);
}

TEST(GfxMath, PointThroughLookAtAndPerspective) {
    GfxMatrix view, proj, both;
    const GfxVector3 eye{0, 2.5f, 1.5f}, at{0, 1.2f, 0}, up{0, 1, 0};
    GfxMatrixLookAtRH(&view, &eye, &at, &up);
    GfxMatrixPerspectiveFovRH(&proj, 0.7853982f, 1024.0f / 768.0f, 0.1f, 80.0f);
    // The view comes first because row vectors meet the left matrix first.
    GfxMatrixMultiply(&both, &view, &proj);
    const float d = std::sqrt(1.3f * 1.3f + 1.5f * 1.5f);
    const GfxVector3 target = Through(both, at);
    EXPECT_NEAR(target.x, 0, kTol);
    EXPECT_NEAR(target.y, 0, kTol);
    // The target has view z = -d, so the projected z is 80 * (d - 0.1) / 79.9, and w is d. With d
    // about 1.985 the depth is about 0.951.
    EXPECT_NEAR(target.z, 80.0f * (d - 0.1f) / (d * 79.9f), kTol);
    // A point one unit to the right of the target lands right of centre.
    const GfxVector3 right = Through(both, {1, 1.2f, 0});
    // The camera's x axis is the world's, so the step to the right keeps the depth d. The expected
    // value is about 0.912, still inside the right edge at 1.
    EXPECT_NEAR(right.x, 1.0f / (d * std::tan(0.7853982f / 2) * (1024.0f / 768.0f)), 1e-4f);
    EXPECT_NEAR(right.y, 0, kTol);
}

TEST(GfxMath, OrthoRHHasTheStandardTerms) {
    GfxMatrix o;
    // Width 2, height 4, near 1, far 11: the scales are 2 / 2 and 2 / 4, and both depth terms are
    // 1 / (1 - 11) = -0.1.
    GfxMatrixOrthoRH(&o, 2, 4, 1, 11);
    EXPECT_FLOAT_EQ(o.m[0][0], 1);
    EXPECT_FLOAT_EQ(o.m[1][1], 0.5f);
    EXPECT_FLOAT_EQ(o.m[2][2], -0.1f);
    EXPECT_FLOAT_EQ(o.m[3][2], -0.1f);
    EXPECT_FLOAT_EQ(o.m[3][3], 1);
    ExpectVec(Through(o, {1, 2, -1}), 1, 1, 0);
    // 11 * 0.1 - 0.1 = 1 at the far plane. w stays 1, so unlike in the perspective case depth is
    // linear in z.
    ExpectVec(Through(o, {0, 0, -11}), 0, 0, 1);
}

TEST(GfxMath, TransformCoordArrayHonoursStridesAndDividesByW) {
    // Quad corners inside 32-byte vertices, transformed in place.
    struct Vertex {
        GfxVector2 pos;
        float z, rhw;
        std::uint32_t colour, added;
        float u, v;
    };
    // The size serves as the stride below: each step skips the 24 bytes that follow the position.
    static_assert(sizeof(Vertex) == 32);
    Vertex quad[4] = {{{0, 0}, 0, 1, 1, 2, 0, 0}, {{1, 0}, 0, 1, 1, 2, 1, 0},
                      {{0, 1}, 0, 1, 1, 2, 0, 1}, {{1, 1}, 0, 1, 1, 2, 1, 1}};
    GfxMatrix scale, move, m;
    GfxMatrixScaling(&scale, 64, 32, 1);
    GfxMatrixTranslation(&move, 100, 200, 0);
    GfxMatrixMultiply(&m, &scale, &move);
    // Input and output are the same array. The corner (1, 1) becomes (64 + 100, 32 + 200) = (164,
    // 232).
    GfxVec2TransformCoordArray(&quad[0].pos, sizeof(Vertex), &quad[0].pos, sizeof(Vertex), &m, 4);
    EXPECT_FLOAT_EQ(quad[0].pos.x, 100);
    EXPECT_FLOAT_EQ(quad[0].pos.y, 200);
    EXPECT_FLOAT_EQ(quad[3].pos.x, 164);
    EXPECT_FLOAT_EQ(quad[3].pos.y, 232);
    EXPECT_EQ(quad[3].colour, 1u);  // the rest of each vertex is untouched
    EXPECT_FLOAT_EQ(quad[3].u, 1);

    GfxMatrix projective;
    GfxMatrixIdentity(&projective);
    projective.m[0][3] = 1;  // w = x + 1
    const GfxVector2 in[2] = {{1, 2}, {3, 8}};
    GfxVector2 out[2];
    GfxVec2TransformCoordArray(out, sizeof(GfxVector2), in, sizeof(GfxVector2), &projective, 2);
    // The point (1, 2) has w = 2 and becomes (0.5, 1). The point (3, 8) has w = 4 and becomes
    // (0.75, 2).
    EXPECT_FLOAT_EQ(out[0].x, 0.5f);
    EXPECT_FLOAT_EQ(out[0].y, 1);
    EXPECT_FLOAT_EQ(out[1].x, 0.75f);
    EXPECT_FLOAT_EQ(out[1].y, 2);
}

TEST(GfxMath, VectorBasics) {
    const GfxVector3 zero{0, 0, 0};
    // The nines show that normalising a zero vector writes zeros, and does not leave the output as
    // it was.
    GfxVector3 n{9, 9, 9};
    GfxVec3Normalize(&n, &zero);
    ExpectVec(n, 0, 0, 0, 0);
    EXPECT_FALSE(std::isnan(n.x));
    const GfxVector3 v{3, 4, 0};
    GfxVec3Normalize(&n, &v);
    ExpectVec(n, 0.6f, 0.8f, 0);
    EXPECT_FLOAT_EQ(GfxVec3Length(&v), 5);
    const GfxVector3 x{1, 0, 0}, y{0, 1, 0};
    GfxVector3 c;
    GfxVec3Cross(&c, &x, &y);
    // x cross y gives +z, the right-handed result. Swapped operands would give -z.
    ExpectVec(c, 0, 0, 1);
    EXPECT_FLOAT_EQ(GfxVec3Dot(&v, &y), 4);
}

TEST(GfxMath, HermiteUsesTheStandardBasis) {
    // Equal tangents make the middle easy to check: at s = 0.5 their weights are 0.125 and -0.125
    // and cancel, leaving the mean of the two points.
    const GfxVector3 p1{0, 0, 0}, t1{1, 0, 0}, p2{1, 1, 0}, t2{1, 0, 0};
    GfxVector3 out;
    GfxVec3Hermite(&out, &p1, &t1, &p2, &t2, 0);
    ExpectVec(out, 0, 0, 0);
    GfxVec3Hermite(&out, &p1, &t1, &p2, &t2, 1);
    ExpectVec(out, 1, 1, 0);
    GfxVec3Hermite(&out, &p1, &t1, &p2, &t2, 0.5f);
    ExpectVec(out, 0.5f, 0.5f, 0);
    // s = 0.25: h1 = 0.84375, h2 = 0.140625, h3 = 0.15625, h4 = -0.046875.
    const GfxVector3 q1{2, 0, 0}, u1{0, 4, 0}, q2{6, 0, 0}, u2{0, 0, 8};
    GfxVec3Hermite(&out, &q1, &u1, &q2, &u2, 0.25f);
    ExpectVec(out, 0.84375f * 2 + 0.15625f * 6, 0.140625f * 4, -0.046875f * 8);
}

}  // namespace
