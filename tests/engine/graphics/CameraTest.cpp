// The camera: its look-at position and the view and projection matrices.
#include <gtest/gtest.h>

#include "engine/graphics/CCamera.h"
#include "platform/gfx/Math.h"

using namespace platform;

namespace {

// Elements are compared with the small rounding tolerance of EXPECT_FLOAT_EQ, and a mismatch names
// its row and column without stopping the test.
void ExpectMatrixEq(const GfxMatrix& a, const GfxMatrix& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(a.m[r][c], b.m[r][c]) << r << "," << c;
}

TEST(CameraTest, StartsAtItsLookAtPosition) {
    const CCamera camera;
    EXPECT_EQ(camera.m_bOrthographic, 0);
    EXPECT_FLOAT_EQ(camera.m_vEye.x, 0.0f);
    EXPECT_FLOAT_EQ(camera.m_vEye.y, 2.5f);
    EXPECT_FLOAT_EQ(camera.m_vEye.z, 1.5f);
    EXPECT_FLOAT_EQ(camera.m_vTarget.x, 0.0f);
    EXPECT_FLOAT_EQ(camera.m_vTarget.y, 1.2f);
    EXPECT_FLOAT_EQ(camera.m_vTarget.z, 0.0f);
    EXPECT_FLOAT_EQ(camera.m_vUp.y, 1.0f);
}

TEST(CameraTest, ViewMatrixLooksFromEyeAtTarget) {
    const CCamera camera;
    GfxMatrix view, expected;
    // The getter returns the pointer it was given, so a call can be passed straight on as an
    // argument.
    EXPECT_EQ(camera.GetViewMatrix(&view), &view);
    // The expected matrix is built from the camera's own fields, so this comparison holds for
    // other positions too; the starting values are pinned in the test above.
    GfxMatrixLookAtRH(&expected, &camera.m_vEye, &camera.m_vTarget, &camera.m_vUp);
    ExpectMatrixEq(view, expected);
    // The eye maps to the origin of view space.
    GfxVector3 eye;
    GfxVec3TransformCoord(&eye, &camera.m_vEye, &view);
    EXPECT_NEAR(eye.x, 0.0f, 1e-5);
    EXPECT_NEAR(eye.y, 0.0f, 1e-5);
    EXPECT_NEAR(eye.z, 0.0f, 1e-5);
}

TEST(CameraTest, ProjectionTakesTheViewportAspect) {
    struct Case {
        std::uint32_t width, height;
        float aspect;
    };
    const Case cases[] = {{1280, 800, 1.6f}, {1024, 768, 1.3333334f}, {800, 600, 1.3333334f}};
    const CCamera camera;
    for (const Case& c : cases) {
        GfxMatrix projection, expected;
        const GfxViewport viewport{0, 0, c.width, c.height, 0.0f, 1.0f};
        EXPECT_EQ(camera.GetProjectionMatrix(&projection, viewport), &projection);
        // The field of view is vertical, pi / 4 or 45 degrees, with the near plane at 0.1 and the
        // far plane at 80.
        GfxMatrixPerspectiveFovRH(&expected, 0.7853982f, c.aspect, 0.1f, 80.0f);
        ExpectMatrixEq(projection, expected);
        // x is scaled by 1 / aspect relative to y.
        EXPECT_NEAR(projection.m[1][1] / projection.m[0][0], c.aspect, 1e-5);
    }
}

TEST(CameraTest, ProjectionChangesOnlyWithTheViewportSize) {
    const CCamera camera;
    GfxMatrix a, b, c;
    camera.GetProjectionMatrix(&a, GfxViewport{0, 0, 1024, 768, 0.0f, 1.0f});
    // Origin and depth range differ from the first call while the size is the same, so the matrix
    // must not change.
    camera.GetProjectionMatrix(&b, GfxViewport{10, 20, 1024, 768, 0.5f, 0.7f});
    ExpectMatrixEq(a, b);
    camera.GetProjectionMatrix(&c, GfxViewport{0, 0, 1280, 768, 0.0f, 1.0f});
    // Widening 1024 to 1280 raises the aspect from 1.333 to 1.667, which lowers the x scale from
    // about 1.811 to 1.449.
    EXPECT_NE(a.m[0][0], c.m[0][0]);
}

TEST(CameraTest, OrthographicProjection) {
    CCamera camera;
    camera.m_bOrthographic = 1;
    GfxMatrix projection, expected;
    camera.GetProjectionMatrix(&projection, GfxViewport{0, 0, 1024, 768, 0.0f, 1.0f});
    // The view volume is as wide and high as the viewport in pixels, so one unit in x or y covers
    // one pixel. The depth planes are those of the perspective case.
    GfxMatrixOrthoRH(&expected, 1024.0f, 768.0f, 0.1f, 80.0f);
    ExpectMatrixEq(projection, expected);
}

}  // namespace
