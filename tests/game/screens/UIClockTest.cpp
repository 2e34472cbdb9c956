// The clock: the hand's angle over the day (and a day of no length), the
// easing of the shown value, and real frames on the OpenGL device read back:
// the dial under the hand, the hand pointing left at the start of the day, up
// at noon and right at the end, the filtering and world transform restored.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/graphics/CDevice.h"
#include "engine/ui/UIPage.h"
#include "game/screens/UIClock.h"
#include "platform/gfx/Math.h"
#include "tests/engine/ui/UIPixelFixture.h"
#include "tests/support/GfxTestSupport.h"

namespace {

constexpr std::uint32_t kDialBlue = 0xFF0000FFu;
constexpr std::uint32_t kHandRed = 0xFFFF0000u;
constexpr float kPi = std::numbers::pi_v<float>;

bool IsRed(std::uint32_t c) { return bvtest::ColorsNear(c, kHandRed, 60); }
bool IsBlue(std::uint32_t c) { return bvtest::ColorsNear(c, kDialBlue, 60); }

TEST(UIClockTest, TheHandTurnsHalfARoundOverTheDay) {
    UIClock clock(u"sb");
    EXPECT_EQ(clock.m_nRange, 1000);
    EXPECT_EQ(clock.m_nSpeed, 2);
    EXPECT_EQ(clock.m_nDial, -1);
    struct Case {
        int range;
        int shown;
        float angle;
    };
    const Case cases[] = {
        {90, 0, -kPi}, {90, 45, -kPi / 2}, {90, 90, 0.0f}, {90, 180, kPi},
        // A day of no length is over: the hand stands at the end.
        {0, 0, 0.0f},  {0, 10, 0.0f},      {-30, 5, 0.0f},
    };
    for (const Case& c : cases) {
        clock.m_nRange = c.range;
        clock.m_nShown = c.shown;
        const float angle = clock.GetAngle();
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.angle, 1e-5f) << c.range << " " << c.shown;
    }
}

class UIClockPixelTest : public uitest::UIPixelFixture {
protected:
    void SetUp() override {
        uitest::UIPixelFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("dial.png"), 60, 60, kDialBlue));
        ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("hand.png"), 40, 8, kHandRed));
        m_page = m_manager->CreatePage(u"clock", 0, 0, 1024, 768, 0);
        auto clock = std::make_unique<UIClock>(u"sb");
        clock->SetImage(m_renderer->LoadImage(u"hand.png", true));
        clock->m_nDial = m_renderer->LoadImage(u"dial.png", true);
        clock->SetSize(60, 60);
        clock->SetPosition(100, 100);
        m_clock = m_page->AddControl(std::move(clock));
        m_manager->AddToZOrder(m_page);
    }

    /// Red pixels of the rectangle in a frame.
    static int Red(const bvtest::Pixels& p, int left, int top, int right, int bottom) {
        return bvtest::CountPixels(p, left, top, right, bottom, IsRed);
    }

    UIPage* m_page = nullptr;
    UIClock* m_clock = nullptr;
};

TEST_F(UIClockPixelTest, TheHandPointsLeftAtTheStartUpAtNoonAndRightAtTheEnd) {
    // The dial spans (100, 100)-(160, 160); the hand turns about (130, 130)
    // and reaches 36 pixels out from it.
    struct Case {
        const char* when;
        int range;
        int shown;
        int left, top, right, bottom;  // where the hand lies
    };
    const Case cases[] = {
        {"start", 90, 0, 97, 128, 124, 132},
        {"noon", 90, 45, 128, 97, 132, 124},
        {"end", 90, 90, 136, 128, 163, 132},
        {"a day of no length", 0, 0, 136, 128, 163, 132},
    };
    const struct {
        int left, top, right, bottom;
    } arms[4] = {{97, 128, 124, 132}, {128, 97, 132, 124}, {136, 128, 163, 132}, {128, 136, 132, 163}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        bvtest::SaveBackBufferOnFailure save(CSingleton::GetDevice()->GetD3DDevice());
        m_clock->m_nRange = c.range;
        m_clock->m_nShown = m_clock->m_nTarget = c.shown;
        const bvtest::Pixels p = Frame();
        ASSERT_EQ(p.width, 1024);
        EXPECT_EQ(Red(p, c.left, c.top, c.right, c.bottom), (c.right - c.left) * (c.bottom - c.top));
        for (const auto& arm : arms) {
            if (arm.left == c.left && arm.top == c.top) continue;
            EXPECT_EQ(Red(p, arm.left, arm.top, arm.right, arm.bottom), 0) << arm.left << "," << arm.top;
        }
        // The dial lies under the hand, drawn opaque over the whole rectangle.
        EXPECT_TRUE(IsBlue(p.At(105, 105)));
        EXPECT_TRUE(IsBlue(p.At(155, 155)));
        EXPECT_FALSE(IsBlue(p.At(98, 98)));
    }
}

TEST_F(UIClockPixelTest, TheClockIsOpaqueAndLeavesFilteringAndTransformAsItFoundThem) {
    // Neither the clock's transparency nor the page's fade applies.
    m_clock->m_nTransparency = 200;
    m_page->SetFadeAlpha(200);
    for (const bool filtering : {true, false}) {
        m_renderer->SetPointFiltering(filtering);
        const bvtest::Pixels p = Frame();
        EXPECT_TRUE(IsBlue(p.At(150, 150))) << std::hex << p.At(150, 150);
        EXPECT_EQ(m_renderer->GetPointFiltering(), filtering);
        const platform::GfxMatrix& world = m_renderer->GetWorldMatrix();
        platform::GfxMatrix identity;
        platform::GfxMatrixIdentity(&identity);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col) EXPECT_FLOAT_EQ(world.m[r][col], identity.m[r][col]);
    }
}

TEST(UIClockEaseTest, TheShownValueEasesTowardTheTargetWithoutPassingIt) {
    // Without a device the frame-time scale is 1: the step is the speed.
    struct Case {
        int speed;
        int shown;
        int target;
        std::vector<int> path;
    };
    const Case cases[] = {
        {2, 0, 5, {2, 4, 5, 5}},
        {2, 5, 0, {3, 1, 0, 0}},
        {0, 0, 2, {1, 2, 2}},  // at least 1 a frame
    };
    for (const Case& c : cases) {
        UIClock clock(u"sb");
        clock.m_nSpeed = c.speed;
        clock.m_nShown = c.shown;
        clock.m_nTarget = c.target;
        std::vector<int> path;
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            clock.Update();
            path.push_back(clock.m_nShown);
        }
        EXPECT_EQ(path, c.path) << c.speed << " " << c.shown << " " << c.target;
    }
}

}  // namespace
