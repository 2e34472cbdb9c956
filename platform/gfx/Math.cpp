// Matrix and vector helpers: row-vector conventions (a point is a row, v' = v M,
// so a translation lives in the fourth row), right-handed look-at and
// projections mapping depth to 0 .. 1.
#include "platform/gfx/Math.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Builds 4 by 4 float matrices and computes with small vectors. The simple matrices start from a
// fresh identity and overwrite a few cells, while the product, the view and the projections fill a
// zeroed local and copy it out at the end. The view matrix is assembled from the normalize, cross
// and dot helpers defined further down. No state survives a call, and callers must pass valid
// pointers for everything but the optional determinant.
GfxMatrix Identity() {
    GfxMatrix m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

GfxVector3 Sub(const GfxVector3& a, const GfxVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

GfxMatrix* GfxMatrixIdentity(GfxMatrix* out) {
    *out = Identity();
    return out;
}

GfxMatrix* GfxMatrixScaling(GfxMatrix* out, float sx, float sy, float sz) {
    *out = Identity();
    out->m[0][0] = sx;
    out->m[1][1] = sy;
    out->m[2][2] = sz;
    return out;
}

GfxMatrix* GfxMatrixTranslation(GfxMatrix* out, float x, float y, float z) {
    *out = Identity();
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

// The angle is in radians, and a positive one turns +y toward +z: at 90 degrees the row vector (0,
// 1, 0) picks out row 1 and becomes (0, 0, 1).
GfxMatrix* GfxMatrixRotationX(GfxMatrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = Identity();
    out->m[1][1] = c;
    out->m[1][2] = s;
    out->m[2][1] = -s;
    out->m[2][2] = c;
    return out;
}

// The sine signs are mirrored compared with the X and Z rotations, so a positive angle turns +z
// toward +x: (0, 0, 1) becomes (1, 0, 0) at 90 degrees.
GfxMatrix* GfxMatrixRotationY(GfxMatrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = Identity();
    out->m[0][0] = c;
    out->m[0][2] = -s;
    out->m[2][0] = s;
    out->m[2][2] = c;
    return out;
}

// A positive angle turns +x toward +y.
GfxMatrix* GfxMatrixRotationZ(GfxMatrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = Identity();
    out->m[0][0] = c;
    out->m[0][1] = s;
    out->m[1][0] = -s;
    out->m[1][1] = c;
    return out;
}

GfxMatrix* GfxMatrixMultiply(GfxMatrix* out, const GfxMatrix* a, const GfxMatrix* b) {
    // The product is gathered in a local because later sums still read cells of a and b that an
    // aliased out would already have overwritten. With row vectors the result applies a first,
    // then b.
    GfxMatrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a->m[i][k] * b->m[k][j];
            r.m[i][j] = sum;
        }
    }
    *out = r;
    return out;
}

// Reduces the left half of a 4 by 8 table to the identity while the same row operations turn the
// right half from the identity into the inverse.
GfxMatrix* GfxMatrixInverse(GfxMatrix* out, float* determinant, const GfxMatrix* m) {
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double a[4][8];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m->m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    }
    double det = 1.0;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // Picking the largest remaining entry of the column keeps the divisions below from
        // magnifying rounding errors.
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        }
        // Only an exact zero counts as singular, so a nearly singular matrix still yields an
        // inverse, with large entries. The determinant is reported on this path too.
        if (a[pivot][col] == 0.0) {
            if (determinant) *determinant = 0.0f;
            return nullptr;
        }
        if (pivot != col) {
            for (int j = 0; j < 8; ++j) std::swap(a[pivot][j], a[col][j]);
            // Exchanging two rows flips the sign of the determinant.
            det = -det;
        }
        const double p = a[col][col];
        // The determinant is the product of the pivots before they are scaled to 1: a diagonal of
        // 2, 4, 1, 1 gives 8.
        det *= p;
        for (int j = 0; j < 8; ++j) a[col][j] /= p;
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            const double f = a[row][col];
            if (f == 0.0) continue;
            for (int j = 0; j < 8; ++j) a[row][j] -= f * a[col][j];
        }
    }
    if (determinant) *determinant = static_cast<float>(det);
    // out is first written here, after m was copied and the elimination succeeded, so out may be m
    // itself.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out->m[i][j] = static_cast<float>(a[i][j + 4]);
    }
    return out;
}

GfxMatrix* GfxMatrixLookAtRH(GfxMatrix* out, const GfxVector3* eye, const GfxVector3* at, const GfxVector3* up) {
    // Points from the target back to the eye, so the camera looks along its own negative z. With
    // the eye at (0, 0, 5), the target at the origin and up +y, the axes equal the world axes and
    // the origin lands at z = -5.
    GfxVector3 zAxis = Sub(*eye, *at);
    GfxVec3Normalize(&zAxis, &zAxis);
    GfxVector3 xAxis;
    // up need not have unit length, but it must not be parallel to the viewing direction, or this
    // axis becomes zero and the matrix singular. The y axis needs no normalizing, being the cross
    // product of two perpendicular unit vectors.
    GfxVec3Cross(&xAxis, up, &zAxis);
    GfxVec3Normalize(&xAxis, &xAxis);
    GfxVector3 yAxis;
    GfxVec3Cross(&yAxis, &zAxis, &xAxis);
    GfxMatrix r{};
    r.m[0][0] = xAxis.x;
    r.m[1][0] = xAxis.y;
    r.m[2][0] = xAxis.z;
    r.m[0][1] = yAxis.x;
    r.m[1][1] = yAxis.y;
    r.m[2][1] = yAxis.z;
    r.m[0][2] = zAxis.x;
    r.m[1][2] = zAxis.y;
    r.m[2][2] = zAxis.z;
    // The fourth row moves the eye to the origin, measured along the camera's axes.
    r.m[3][0] = -GfxVec3Dot(&xAxis, eye);
    r.m[3][1] = -GfxVec3Dot(&yAxis, eye);
    r.m[3][2] = -GfxVec3Dot(&zAxis, eye);
    r.m[3][3] = 1.0f;
    *out = r;
    return out;
}

GfxMatrix* GfxMatrixPerspectiveFovRH(GfxMatrix* out, float fovY, float aspect, float zNear, float zFar) {
    // fovY is the full vertical angle in radians: 90 degrees gives a yScale of 1, and an aspect of
    // 2 then gives an xScale of 0.5.
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    GfxMatrix r{};
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    // With zNear 1 and zFar 101 both depth terms are -1.01: z = -1 gives 0 / 1 = 0, and z = -101
    // gives 101 / 101 = 1.
    r.m[2][2] = zFar / (zNear - zFar);
    // Makes w the distance in front of the camera, which the later division by w turns into
    // foreshortening.
    r.m[2][3] = -1.0f;
    r.m[3][2] = zNear * zFar / (zNear - zFar);
    *out = r;
    return out;
}

GfxMatrix* GfxMatrixOrthoRH(GfxMatrix* out, float width, float height, float zNear, float zFar) {
    GfxMatrix r{};
    r.m[0][0] = 2.0f / width;
    r.m[1][1] = 2.0f / height;
    // Depth is linear here because w stays 1: with zNear 0 and zFar 10, z = -5 maps to 0.5.
    r.m[2][2] = 1.0f / (zNear - zFar);
    r.m[3][2] = zNear / (zNear - zFar);
    r.m[3][3] = 1.0f;
    *out = r;
    return out;
}

GfxVector2* GfxVec2TransformCoordArray(GfxVector2* out, std::size_t outStride, const GfxVector2* in,
                                       std::size_t inStride, const GfxMatrix* m, std::size_t count) {
    auto* dst = reinterpret_cast<unsigned char*>(out);
    const auto* src = reinterpret_cast<const unsigned char*>(in);
    for (std::size_t i = 0; i < count; ++i) {
        GfxVector2 v;
        // Copying through memcpy lets the points sit at any byte offset inside larger vertices,
        // and bytes between them stay untouched.
        std::memcpy(&v, src + i * inStride, sizeof v);
        const float x = v.x * m->m[0][0] + v.y * m->m[1][0] + m->m[3][0];
        const float y = v.x * m->m[0][1] + v.y * m->m[1][1] + m->m[3][1];
        // m must give each point a nonzero w, since both coordinates are divided by it.
        const float w = v.x * m->m[0][3] + v.y * m->m[1][3] + m->m[3][3];
        const GfxVector2 r{x / w, y / w};
        std::memcpy(dst + i * outStride, &r, sizeof r);
    }
    return out;
}

GfxVector3* GfxVec3TransformCoord(GfxVector3* out, const GfxVector3* v, const GfxMatrix* m) {
    const float x = v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0] + m->m[3][0];
    const float y = v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1] + m->m[3][1];
    const float z = v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2] + m->m[3][2];
    const float w = v->x * m->m[0][3] + v->y * m->m[1][3] + v->z * m->m[2][3] + m->m[3][3];
    *out = GfxVector3{x / w, y / w, z / w};
    return out;
}

GfxVector3* GfxVec3Normalize(GfxVector3* out, const GfxVector3* v) {
    const float length = GfxVec3Length(v);
    // Guards the division below; a vector of any other length is scaled.
    if (length == 0.0f) {
        *out = GfxVector3{0.0f, 0.0f, 0.0f};
    } else {
        *out = GfxVector3{v->x / length, v->y / length, v->z / length};
    }
    return out;
}

GfxVector3* GfxVec3Cross(GfxVector3* out, const GfxVector3* a, const GfxVector3* b) {
    *out = GfxVector3{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    return out;
}

float GfxVec3Dot(const GfxVector3* a, const GfxVector3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

float GfxVec3Length(const GfxVector3* v) { return std::sqrt(GfxVec3Dot(v, v)); }

GfxVector3* GfxVec3Hermite(GfxVector3* out, const GfxVector3* p1, const GfxVector3* t1, const GfxVector3* p2,
                           const GfxVector3* t2, float s) {
    // The weights h1 to h4 are 1, 0, 0, 0 at s = 0 and 0, 0, 1, 0 at s = 1, so the curve meets
    // both end points. At s = 0.5 they are 0.5, 0.125, 0.5 and -0.125.
    const float s2 = s * s, s3 = s2 * s;
    const float h1 = 2 * s3 - 3 * s2 + 1;
    const float h2 = s3 - 2 * s2 + s;
    const float h3 = -2 * s3 + 3 * s2;
    const float h4 = s3 - s2;
    *out = GfxVector3{h1 * p1->x + h2 * t1->x + h3 * p2->x + h4 * t2->x,
                      h1 * p1->y + h2 * t1->y + h3 * p2->y + h4 * t2->y,
                      h1 * p1->z + h2 * t1->z + h3 * p2->z + h4 * t2->z};
    return out;
}

}  // namespace platform
