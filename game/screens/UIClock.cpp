// UIClock: the dial, the easing of the shown value and the turned hand.
#include "game/screens/UIClock.h"

#include <algorithm>

#include "engine/core/CSingleton.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/ImgInfo.h"
#include "game/screens/GameScreen.h"
#include "platform/gfx/Math.h"

namespace {

// Degrees to radians, as the hand has always been turned.
constexpr float kDegreesToRadians = 0.0174532924f;

}  // namespace

UIClock::UIClock(const char16_t* name) : UIControl(name) {}

UIClock::~UIClock() = default;

float UIClock::GetAngle() const {
    // A day without length is over before it starts: the hand stands at its
    // end rather than at an angle made of 0 / 0.
    if (m_nRange <= 0) return 0.0f;
    const float degrees = static_cast<float>(m_nShown) * 180.0f / static_cast<float>(m_nRange) - 180.0f;
    return degrees * kDegreesToRadians;
}

void UIClock::Update() {
    if (m_nShown == m_nTarget) return;
    const std::int32_t step = std::max(1, ClampFrameStep(m_nSpeed));
    if (m_nShown < m_nTarget)
        m_nShown = m_nTarget - m_nShown > step ? m_nShown + step : m_nTarget;
    else
        m_nShown = m_nShown - m_nTarget > step ? m_nShown - step : m_nTarget;
}

void UIClock::Render(int offsetX, int offsetY, int /*transparency*/) {
    // The clock is always drawn opaque: neither its own transparency nor the
    // page's fade applies.
    CRenderer* renderer = CSingleton::GetRenderer();
    const platform::Rect rect = MovedRect(offsetX, offsetY);
    if (m_nDial >= 0) renderer->DrawImageStretch(m_nDial, &rect, 255, 0);
    if (m_nImage < 0) return;
    const ImgInfo* hand = FindImage(m_nImage);
    if (!hand) return;

    // The hand turns about its point (h / 2, h / 2), which lands on the
    // dial's centre.
    const float half = static_cast<float>(hand->nHeight) / 2.0f;
    platform::GfxMatrix shift;
    platform::GfxMatrix turn;
    platform::GfxMatrix world;
    platform::GfxMatrixTranslation(&shift, -half, -half, 0.0f);
    platform::GfxMatrixRotationZ(&turn, GetAngle());
    platform::GfxMatrixMultiply(&world, &shift, &turn);
    renderer->SetWorldTransform(world);
    // A turned picture looks ragged point-sampled: smooth it for this draw.
    const bool pointFiltering = renderer->GetPointFiltering();
    renderer->SetPointFiltering(false);
    const int centreX = rect.left + (rect.right - rect.left) / 2;
    const int centreY = rect.top + (rect.bottom - rect.top) / 2;
    renderer->DrawImage(m_nImage, platform::GfxVector2{static_cast<float>(centreX), static_cast<float>(centreY)}, 255,
                        0);
    renderer->SetPointFiltering(pointFiltering);
    renderer->ResetWorldTransform();
}
