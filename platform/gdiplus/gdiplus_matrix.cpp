// Matrices: the GpMatrix value type and the GdipXxxMatrix entries.

#include "platform/gdiplus/gdiplus_objects.h"

#include <cmath>
#include <numbers>

namespace zf {

// Points are row vectors, so the result applies a first and then b, and b's linear part also
// transforms a's offset. With a moving by (10, 0) and b scaling by 2, Dx is 10 * 2 = 20; with the
// arguments swapped it stays 10.
GpMatrix GpMatrix::Product(const GpMatrix& a, const GpMatrix& b) {
    GpMatrix r;
    r.M11 = a.M11 * b.M11 + a.M12 * b.M21;
    r.M12 = a.M11 * b.M12 + a.M12 * b.M22;
    r.M21 = a.M21 * b.M11 + a.M22 * b.M21;
    r.M22 = a.M21 * b.M12 + a.M22 * b.M22;
    r.Dx = a.Dx * b.M11 + a.Dy * b.M21 + b.Dx;
    r.Dy = a.Dx * b.M12 + a.Dy * b.M22 + b.Dy;
    return r;
}

// Append makes other act after this matrix, and any other value makes it act before, so the
// entries below check the order first. Product builds a separate result, so other may be this same
// matrix.
void GpMatrix::Multiply(const GpMatrix& other, GpMatrixOrder order) {
    *this = order == MatrixOrderAppend ? Product(*this, other) : Product(other, *this);
}

bool GpMatrix::Invert() {
    // In double: single-precision determinants of small scales lose too much.
    const double det = double(M11) * M22 - double(M12) * M21;
    // A NaN or infinite linear element gets past the zero test but makes det non-finite. Failure
    // returns before any member is written, so the matrix keeps its old values.
    if (det == 0 || !std::isfinite(det)) return false;
    const double i11 = M22 / det, i12 = -M12 / det, i21 = -M21 / det, i22 = M11 / det;
    // The inverse has to undo the offset after the linear part: scale 2 with Dx = 10 gives i11 =
    // 0.5 and dx = -5, so 3 goes to 16 and back to 3. Both are computed before the assignment
    // overwrites Dx and Dy.
    const double dx = -(Dx * i11 + Dy * i21), dy = -(Dx * i12 + Dy * i22);
    *this = {REAL(i11), REAL(i12), REAL(i21), REAL(i22), REAL(dx), REAL(dy)};
    return true;
}

static bool ValidOrder(GpMatrixOrder order) { return order == MatrixOrderPrepend || order == MatrixOrderAppend; }

GpStatus GdipCreateMatrix(GpMatrix** matrix) {
    if (!matrix) return InvalidParameter;
    *matrix = new GpMatrix;
    return Ok;
}

GpStatus GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix) {
    if (!matrix) return InvalidParameter;
    *matrix = new GpMatrix{m11, m12, m21, m22, dx, dy};
    return Ok;
}

// The copy is a separate heap object that the caller releases with GdipDeleteMatrix, as with the
// two create entries.
GpStatus GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix) {
    if (!matrix || !cloneMatrix) return InvalidParameter;
    *cloneMatrix = new GpMatrix(*matrix);
    return Ok;
}

GpStatus GdipDeleteMatrix(GpMatrix* matrix) {
    if (!matrix) return InvalidParameter;
    delete matrix;
    return Ok;
}

GpStatus GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
    if (!matrix) return InvalidParameter;
    *matrix = {m11, m12, m21, m22, dx, dy};
    return Ok;
}

GpStatus GdipGetMatrixElements(const GpMatrix* matrix, REAL* matrixOut) {
    if (!matrix || !matrixOut) return InvalidParameter;
    // Callers get the linear part row by row, then the offset, the same order
    // GdipSetMatrixElements takes.
    const REAL values[6] = {matrix->M11, matrix->M12, matrix->M21, matrix->M22, matrix->Dx, matrix->Dy};
    for (int i = 0; i < 6; ++i) matrixOut[i] = values[i];
    return Ok;
}

GpStatus GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* matrix2, GpMatrixOrder order) {
    if (!matrix || !matrix2 || !ValidOrder(order)) return InvalidParameter;
    matrix->Multiply(*matrix2, order);
    return Ok;
}

GpStatus GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, GpMatrixOrder order) {
    if (!matrix || !ValidOrder(order)) return InvalidParameter;
    // Prepended, the offset passes through the existing matrix: 5 under a scale of 2 adds 10 to
    // Dx. Appended, it adds 5.
    matrix->Multiply({1, 0, 0, 1, offsetX, offsetY}, order);
    return Ok;
}

GpStatus GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, GpMatrixOrder order) {
    if (!matrix || !ValidOrder(order)) return InvalidParameter;
    matrix->Multiply({scaleX, 0, 0, scaleY, 0, 0}, order);
    return Ok;
}

GpStatus GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order) {
    if (!matrix || !ValidOrder(order)) return InvalidParameter;
    const double rad = angle * std::numbers::pi / 180.0;
    const REAL c = REAL(std::cos(rad)), s = REAL(std::sin(rad));
    // The angle is in degrees. At 90, c is about 0 and s is 1, so (1, 0) goes to (0, 1): clockwise
    // where y points down.
    matrix->Multiply({c, s, -s, c, 0, 0}, order);
    return Ok;
}

GpStatus GdipShearMatrix(GpMatrix* matrix, REAL shearX, REAL shearY, GpMatrixOrder order) {
    if (!matrix || !ValidOrder(order)) return InvalidParameter;
    // x' = x + shearX * y, y' = shearY * x + y
    matrix->Multiply({1, shearY, shearX, 1, 0, 0}, order);
    return Ok;
}

GpStatus GdipInvertMatrix(GpMatrix* matrix) {
    if (!matrix) return InvalidParameter;
    // A singular matrix is reported as InvalidParameter and left unchanged.
    return matrix->Invert() ? Ok : InvalidParameter;
}

GpStatus GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, INT count) {
    if (!matrix || !pts || count <= 0) return InvalidParameter;
    // Points are overwritten in place; a count of zero was already refused above.
    for (INT i = 0; i < count; ++i) pts[i] = matrix->Apply(pts[i]);
    return Ok;
}

GpStatus GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result) {
    if (!matrix || !result) return InvalidParameter;
    *result = matrix->IsIdentity();
    return Ok;
}

} // namespace zf
