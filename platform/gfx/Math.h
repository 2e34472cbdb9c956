// Matrix and vector helpers with the device's conventions: row vectors
// (v' = v M), right-handed look-at and projections with depth 0 to 1.
#pragma once

#include <cstddef>

#include "platform/gfx/Types.h"

namespace platform {

GfxMatrix* GfxMatrixIdentity(GfxMatrix* out);
GfxMatrix* GfxMatrixScaling(GfxMatrix* out, float sx, float sy, float sz);
GfxMatrix* GfxMatrixTranslation(GfxMatrix* out, float x, float y, float z);
GfxMatrix* GfxMatrixRotationX(GfxMatrix* out, float angle);
GfxMatrix* GfxMatrixRotationY(GfxMatrix* out, float angle);
GfxMatrix* GfxMatrixRotationZ(GfxMatrix* out, float angle);
/// out = a b (out may be a or b).
GfxMatrix* GfxMatrixMultiply(GfxMatrix* out, const GfxMatrix* a, const GfxMatrix* b);
/// The inverse, or null (out untouched) when m cannot be inverted; determinant may be null.
GfxMatrix* GfxMatrixInverse(GfxMatrix* out, float* determinant, const GfxMatrix* m);
GfxMatrix* GfxMatrixLookAtRH(GfxMatrix* out, const GfxVector3* eye, const GfxVector3* at, const GfxVector3* up);
GfxMatrix* GfxMatrixPerspectiveFovRH(GfxMatrix* out, float fovY, float aspect, float zNear, float zFar);
GfxMatrix* GfxMatrixOrthoRH(GfxMatrix* out, float width, float height, float zNear, float zFar);

/// Transforms 2D points (x, y, 0, 1) by m and divides by w; strides in bytes.
GfxVector2* GfxVec2TransformCoordArray(GfxVector2* out, std::size_t outStride, const GfxVector2* in,
                                       std::size_t inStride, const GfxMatrix* m, std::size_t count);
GfxVector3* GfxVec3TransformCoord(GfxVector3* out, const GfxVector3* v, const GfxMatrix* m);
/// The unit vector of v; a zero vector stays zero.
GfxVector3* GfxVec3Normalize(GfxVector3* out, const GfxVector3* v);
GfxVector3* GfxVec3Cross(GfxVector3* out, const GfxVector3* a, const GfxVector3* b);
float GfxVec3Dot(const GfxVector3* a, const GfxVector3* b);
float GfxVec3Length(const GfxVector3* v);
/// Hermite spline between p1 (tangent t1) and p2 (tangent t2) at s in 0..1.
GfxVector3* GfxVec3Hermite(GfxVector3* out, const GfxVector3* p1, const GfxVector3* t1, const GfxVector3* p2,
                           const GfxVector3* t2, float s);

}  // namespace platform
