// The engine's one camera: a look-at position and the right-handed view and
// projection matrices built from it.
#pragma once

#include <cstdint>

#include "platform/gfx/Types.h"

/// The camera. Created by the renderer's Init and registered in CSingleton
/// slot 4; the device sets its projection at every frame start, and the
/// particle systems read the viewing direction (target - eye) from the fields.
class CCamera {
public:
    /// Eye (0, 2.5, 1.5), target (0, 1.2, 0), up (0, 1, 0), perspective.
    CCamera();

    /// The right-handed look-at matrix of eye, target and up, into out; returns out.
    virtual platform::GfxMatrix* GetViewMatrix(platform::GfxMatrix* out) const;
    /// The right-handed projection for the viewport's width and height: a
    /// perspective of pi/4 radians with the viewport's aspect (orthographic
    /// of width by height when m_bOrthographic is set), near 0.1, far 80.0.
    virtual platform::GfxMatrix* GetProjectionMatrix(platform::GfxMatrix* out,
                                                     const platform::GfxViewport& viewport) const;
    virtual ~CCamera();

    std::int32_t m_bOrthographic;  ///< orthographic instead of perspective projection (never set)
    platform::GfxVector3 m_vEye;     ///< camera position
    platform::GfxVector3 m_vTarget;  ///< point looked at
    platform::GfxVector3 m_vUp;      ///< up direction
};
