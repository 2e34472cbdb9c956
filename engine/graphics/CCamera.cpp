// The camera's look-at position and its view and projection matrices.
#include "engine/graphics/CCamera.h"

#include "platform/gfx/Math.h"

namespace {
constexpr float kFieldOfView = 0.7853982f;  // pi / 4
// The near plane has to stay above zero, because a perspective projection with near 0 loses all
// depth resolution.
constexpr float kNear = 0.1f;
constexpr float kFar = 80.0f;
}  // namespace

// Eye minus target is (0, 1.3, 1.5), so the view slopes down and is not parallel to the up vector,
// which a look-at matrix needs.
CCamera::CCamera() : m_bOrthographic(0), m_vEye{0.0f, 2.5f, 1.5f}, m_vTarget{0.0f, 1.2f, 0.0f}, m_vUp{0.0f, 1.0f, 0.0f} {}

CCamera::~CCamera() = default;

platform::GfxMatrix* CCamera::GetViewMatrix(platform::GfxMatrix* out) const {
    platform::GfxMatrixLookAtRH(out, &m_vEye, &m_vTarget, &m_vUp);
    return out;
}

platform::GfxMatrix* CCamera::GetProjectionMatrix(platform::GfxMatrix* out,
                                                  const platform::GfxViewport& viewport) const {
    const float w = static_cast<float>(viewport.width);
    const float h = static_cast<float>(viewport.height);
    // The perspective aspect is a float division: 1280 by 800 gives 1.6.
    if (m_bOrthographic)
        platform::GfxMatrixOrthoRH(out, w, h, kNear, kFar);
    else
        platform::GfxMatrixPerspectiveFovRH(out, kFieldOfView, w / h, kNear, kFar);
    return out;
}
