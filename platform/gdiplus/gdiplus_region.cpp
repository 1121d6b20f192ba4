// Regions: trees of combined rectangles and paths, their bounds, hit tests and rasterisation, and the
// GdipXxxRegion entries. Like GDI+ regions they are aliased: a pixel belongs when its centre does.

#include "platform/gdiplus/gdiplus_objects.h"

#include <algorithm>
#include <cmath>

namespace zf {

// The infinite region is reported as the square from -4194304 to 4194304 (2^22) on both axes. Both
// constants are powers of two, so a float holds them and their sum exactly.
static constexpr REAL kInfiniteOrigin = -4194304.0f;
static constexpr REAL kInfiniteSize = 8388608.0f;

RegionNodePtr MakeEmptyRegion() {
    auto node = std::make_shared<RegionNode>();
    node->FKind = RegionNode::Empty;
    return node;
}

// FKind is not set here: the code relies on a default-built RegionNode being Infinite. All callers
// share the one node, which works because nodes are const once handed out.
RegionNodePtr MakeInfiniteRegion() {
    static const RegionNodePtr infinite = std::make_shared<const RegionNode>();
    return infinite;
}

RegionNodePtr MakeRectRegion(const GpRectF& rect) {
    auto node = std::make_shared<RegionNode>();
    node->FKind = RegionNode::Rect;
    node->FRect = rect;
    return node;
}

RegionNodePtr MakePathRegion(const GpPath& path) {
    auto node = std::make_shared<RegionNode>();
    node->FKind = RegionNode::Path;
    node->FPath = path;
    return node;
}

// Builds the tree for "left mode right". Cases settled by an Empty or Infinite operand return an
// existing or trivial node, so trees stay shallow under repeated clipping. Only the kind is looked
// at, not the geometry: two rectangles that do not meet still give a Combine node under Intersect,
// and its emptiness shows later in the bounds or boxes.
RegionNodePtr CombineRegions(const RegionNodePtr& left, const RegionNodePtr& right, CombineMode mode) {
    const auto kindOf = [](const RegionNodePtr& n) { return n->FKind; };
    switch (mode) {
    case CombineModeReplace:
        return right;
    case CombineModeIntersect:
        if (kindOf(left) == RegionNode::Infinite) return right;
        if (kindOf(right) == RegionNode::Infinite) return left;
        if (kindOf(left) == RegionNode::Empty || kindOf(right) == RegionNode::Empty) return MakeEmptyRegion();
        break;
    case CombineModeUnion:
        if (kindOf(left) == RegionNode::Empty) return right;
        if (kindOf(right) == RegionNode::Empty) return left;
        if (kindOf(left) == RegionNode::Infinite || kindOf(right) == RegionNode::Infinite) return MakeInfiniteRegion();
        break;
    case CombineModeExclude:
        if (kindOf(left) == RegionNode::Empty || kindOf(right) == RegionNode::Infinite) return MakeEmptyRegion();
        if (kindOf(right) == RegionNode::Empty) return left;
        break;
    case CombineModeComplement:
        // Complement is Exclude with the operands swapped: what is left is the part of right
        // outside left.
        if (kindOf(right) == RegionNode::Empty || kindOf(left) == RegionNode::Infinite) return MakeEmptyRegion();
        if (kindOf(left) == RegionNode::Empty) return right;
        break;
    case CombineModeXor:
        // Xor with Infinite has no shortcut, as its result is an inverse that no simple node can
        // express; it stays a Combine node.
        if (kindOf(left) == RegionNode::Empty) return right;
        if (kindOf(right) == RegionNode::Empty) return left;
        break;
    }
    auto node = std::make_shared<RegionNode>();
    node->FKind = RegionNode::Combine;
    node->FMode = mode;
    node->FLeft = left;
    node->FRight = right;
    return node;
}

static GpPath RectPath(const GpRectF& r) {
    GpPath path;
    GdipAddPathRectangle(&path, r.X, r.Y, r.Width, r.Height);
    return path;
}

// Returns a transformed tree and leaves the given one untouched, since other regions may hold the
// same nodes. Empty and Infinite map to themselves, whatever the matrix.
RegionNodePtr TransformRegion(const RegionNodePtr& node, const GpMatrix& matrix) {
    switch (node->FKind) {
    case RegionNode::Empty:
    case RegionNode::Infinite:
        return node;
    case RegionNode::Rect: {
        // Without rotation or shear a rectangle stays a Rect node, which PixelBoxes can turn into
        // boxes without a mask. A negative scale swaps the corners, hence min and abs: {10, 0, 20,
        // 5} mirrored in X gives corners at -10 and -30, and so {-30, 0, 20, 5}.
        if (matrix.M12 == 0 && matrix.M21 == 0) {
            const GpPointF a = matrix.Apply({node->FRect.X, node->FRect.Y});
            const GpPointF b = matrix.Apply({node->FRect.X + node->FRect.Width, node->FRect.Y + node->FRect.Height});
            return MakeRectRegion({std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(b.X - a.X), std::abs(b.Y - a.Y)});
        }
        // Rotated or sheared, the rectangle becomes a parallelogram, which only a path can hold. A
        // quarter turn also comes this way, as its M12 and M21 are not zero.
        GpPath path = RectPath(node->FRect);
        TransformPath(path, matrix);
        return MakePathRegion(path);
    }
    case RegionNode::Path: {
        GpPath path = node->FPath;
        TransformPath(path, matrix);
        return MakePathRegion(path);
    }
    case RegionNode::Combine:
        break;
    }
    // The copy carries over the kind and the mode; both children are then replaced by their
    // transformed versions.
    auto copy = std::make_shared<RegionNode>(*node);
    copy->FLeft = TransformRegion(node->FLeft, matrix);
    copy->FRight = TransformRegion(node->FRight, matrix);
    return copy;
}

// --- bounds ------------------------------------------------------------------------------------------------

static bool RectEmpty(const GpRectF& r) { return !(r.Width > 0 && r.Height > 0); }

// An empty operand is skipped, because its {0, 0, 0, 0} would otherwise pull the union to the
// origin: joined with {100, 100, 10, 10} it would give a box 110 wide instead of 10.
static GpRectF UnionRect(const GpRectF& a, const GpRectF& b) {
    if (RectEmpty(a)) return b;
    if (RectEmpty(b)) return a;
    const REAL l = std::min(a.X, b.X), t = std::min(a.Y, b.Y);
    const REAL r = std::max(a.X + a.Width, b.X + b.Width), bo = std::max(a.Y + a.Height, b.Y + b.Height);
    return {l, t, r - l, bo - t};
}

static GpRectF IntersectRect(const GpRectF& a, const GpRectF& b) {
    const REAL l = std::max(a.X, b.X), t = std::max(a.Y, b.Y);
    const REAL r = std::min(a.X + a.Width, b.X + b.Width), bo = std::min(a.Y + a.Height, b.Y + b.Height);
    // Rectangles that only touch along an edge share no area and count as not meeting.
    if (r <= l || bo <= t) return {0, 0, 0, 0};
    return {l, t, r - l, bo - t};
}

// Gives an outer bound, not always a tight one: the region lies inside it but need not fill it.
// RegionToBoxes and RegionIsEmpty depend on this, as they look for pixels only within these
// bounds.
GpRectF RegionBounds(const RegionNodePtr& node) {
    switch (node->FKind) {
    case RegionNode::Empty:
        return {0, 0, 0, 0};
    case RegionNode::Infinite:
        return {kInfiniteOrigin, kInfiniteOrigin, kInfiniteSize, kInfiniteSize};
    case RegionNode::Rect:
        return RectEmpty(node->FRect) ? GpRectF{0, 0, 0, 0} : node->FRect;
    case RegionNode::Path: {
        GpRectF bounds{};
        // The path is only measured, with neither a matrix nor a pen; the cast is there because
        // the flat API takes a non-const pointer.
        GdipGetPathWorldBounds(const_cast<GpPath*>(&node->FPath), &bounds, nullptr, nullptr);
        return bounds;
    }
    case RegionNode::Combine:
        break;
    }
    const GpRectF l = RegionBounds(node->FLeft), r = RegionBounds(node->FRight);
    switch (node->FMode) {
    case CombineModeIntersect:
        return IntersectRect(l, r);
    // Taking something out can only shrink the left operand, so its bounds still hold. A rectangle
    // excluded from itself therefore reports its full bounds though nothing is left.
    case CombineModeExclude:
        return l;
    case CombineModeComplement:
        return r;
    default:
        return UnionRect(l, r);
    }
}

bool RegionIsInfinite(const RegionNodePtr& node) { return node->FKind == RegionNode::Infinite; }

// Tests the exact point against the geometry, with no rounding to pixels. A Combine node asks both
// children and joins the answers by its mode.
bool RegionContains(const RegionNodePtr& node, GpPointF p) {
    switch (node->FKind) {
    case RegionNode::Empty:
        return false;
    case RegionNode::Infinite:
        return true;
    case RegionNode::Rect: {
        const GpRectF& r = node->FRect;
        // Left and top edges belong to the rectangle, right and bottom do not, so two abutting
        // rectangles never both claim a point. With X 10 and Width 20, 10 is inside and 30 is
        // outside.
        return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
    }
    case RegionNode::Path: {
        BOOL inside = 0;
        GdipIsVisiblePathPoint(const_cast<GpPath*>(&node->FPath), p.X, p.Y, nullptr, &inside);
        return inside;
    }
    case RegionNode::Combine:
        break;
    }
    const bool a = RegionContains(node->FLeft, p), b = RegionContains(node->FRight, p);
    switch (node->FMode) {
    case CombineModeReplace:
        return b;
    case CombineModeIntersect:
        return a && b;
    case CombineModeUnion:
        return a || b;
    case CombineModeXor:
        return a != b;
    case CombineModeExclude:
        return a && !b;
    case CombineModeComplement:
        return b && !a;
    }
    return false;
}

// --- rasterisation -----------------------------------------------------------------------------------------

static void PaintRegion(cairo_t* cr, const RegionNodePtr& node, int width, int height) {
    // Expects cr to draw opaque, without antialiasing, with the OVER operator, onto a mask that is
    // still clear. The left branch is drawn straight onto cr, and the combining step below acts on
    // the whole mask, so anything drawn there before would be combined as if it belonged to the
    // left operand.
    switch (node->FKind) {
    case RegionNode::Empty:
        return;
    case RegionNode::Infinite:
        cairo_paint(cr);
        return;
    case RegionNode::Rect:
        if (RectEmpty(node->FRect)) return;
        cairo_new_path(cr);
        cairo_rectangle(cr, node->FRect.X, node->FRect.Y, node->FRect.Width, node->FRect.Height);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        return;
    case RegionNode::Path:
        cairo_new_path(cr);
        AppendPathToCairo(cr, node->FPath);
        cairo_set_fill_rule(cr, node->FPath.FFillMode == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                                        : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        return;
    case RegionNode::Combine:
        break;
    }
    PaintRegion(cr, node->FLeft, width, height);
    // The right operand goes to its own mask, then onto the left with the operator of the combination
    // (on 0/1 coverage these are exactly the set operations).
    cairo_surface_t* right = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    // A new image surface starts transparent and a new context draws opaque black with OVER, so
    // only the antialias mode and the matrix have to be set to match cr.
    cairo_t* rc = cairo_create(right);
    cairo_set_antialias(rc, CAIRO_ANTIALIAS_NONE);
    cairo_matrix_t m;
    // With the same matrix and size, a pixel of the right mask stands for the same device pixel as
    // in the left one.
    cairo_get_matrix(cr, &m);
    cairo_set_matrix(rc, &m);
    PaintRegion(rc, node->FRight, width, height);
    cairo_destroy(rc);

    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    switch (node->FMode) {
    case CombineModeReplace:
        op = CAIRO_OPERATOR_SOURCE;
        break;
    case CombineModeIntersect:
        // IN keeps the source where the destination is covered. Unlike OVER it also clears left
        // pixels that the right mask leaves at 0, which is what makes it an intersection.
        op = CAIRO_OPERATOR_IN;
        break;
    case CombineModeUnion:
        op = CAIRO_OPERATOR_OVER;
        break;
    case CombineModeXor:
        op = CAIRO_OPERATOR_XOR;
        break;
    case CombineModeExclude:
        // DEST_OUT keeps the left where the right is 0; OUT, used for Complement, keeps the right
        // where the left is 0.
        op = CAIRO_OPERATOR_DEST_OUT;
        break;
    case CombineModeComplement:
        op = CAIRO_OPERATOR_OUT;
        break;
    }
    // The right mask is already in mask pixels, so it is painted under the identity matrix; the
    // region's translation would shift it a second time. The restore matters to an enclosing
    // Combine, which reads the matrix of cr for its own right operand after this call returns.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, op);
    cairo_set_source_surface(cr, right, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(right);
}

// Fills the mask so that its pixel (0, 0) shows device pixel (originX, originY). Earlier contents
// of the surface are wiped first, which PaintRegion needs.
void RenderRegionMask(cairo_surface_t* a8, const RegionNodePtr& node, int originX, int originY) {
    cairo_t* cr = cairo_create(a8);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Without antialiasing a pixel is either fully covered or not at all; the operators in
    // PaintRegion are exact set operations only on such masks.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_translate(cr, -originX, -originY);
    PaintRegion(cr, node, cairo_image_surface_get_width(a8), cairo_image_surface_get_height(a8));
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly, as RasterBoxes does.
    cairo_surface_flush(a8);
}

static std::vector<GpRect> RasterBoxes(const RegionNodePtr& node, const GpRect& area);

namespace {

// Device pixel edges of a box; empty when an edge does not lie past its opposite.
struct TPixelBox {
    // X1 and Y1 are exclusive: boxes from 0 to 4 and from 4 to 9 abut without sharing a pixel. All
    // edges are whole numbers, coming from PixelEdge or from the integer area.
    double X0, Y0, X1, Y1;
    bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
};

// The pixel edge an aliased fill puts at coordinate v: the nearest whole number, as pixel centres inside the
// rectangle are covered. Coordinates near a half (where the rasteriser's fixed point decides) and far ones
// are left to the mask.
bool PixelEdge(REAL v, double& edge) {
    // NaN and infinities are refused here, before any rounding.
    if (!std::isfinite(v) || std::abs(v) > REAL(1 << 22)) return false;
    const double d = double(v);
    // Refuses fractions within 1/128 of a half: 10.3 gives edge 10 and 10.7 gives 11, but 10.495
    // is only 0.005 from the half and returns false.
    if (std::abs(d - std::floor(d) - 0.5) <= 1.0 / 128) return false;
    edge = std::round(d);
    return true;
}

// The pixels of a region as a few disjoint boxes without rasterising: the infinite region, rectangles (edges
// not near a half pixel), intersections of such and such with rectangles taken out, within area. False when
// the region needs the mask.
constexpr size_t kMaxPixelBoxes = 64;

// Drops boxes without area, so callers may pass the raw result of a clip or split, even one whose
// edges have crossed.
void AddBox(std::vector<TPixelBox>& boxes, const TPixelBox& box) {
    if (!box.Empty()) boxes.push_back(box);
}

// Works bottom-up: each leaf is clipped to area and Combine nodes work on the lists of their
// children. True with no boxes means that the region has no pixels in area. After false, boxes may
// hold a partial result and must not be used.
bool PixelBoxes(const RegionNodePtr& node, const GpRect& area, std::vector<TPixelBox>& boxes) {
    boxes.clear();
    switch (node->FKind) {
    case RegionNode::Empty:
        return true;
    case RegionNode::Infinite:
        AddBox(boxes, {double(area.X), double(area.Y), double(area.X) + area.Width, double(area.Y) + area.Height});
        return true;
    case RegionNode::Rect: {
        const GpRectF& r = node->FRect;
        double l = 0, t = 0, rr = 0, b = 0;
        // A single doubtful edge is enough to send the whole tree to the mask, since the failure
        // is passed up through each Combine.
        if (!PixelEdge(r.X, l) || !PixelEdge(r.Y, t) || !PixelEdge(r.X + r.Width, rr) ||
            !PixelEdge(r.Y + r.Height, b))
            return false;
        AddBox(boxes, {std::max<double>(area.X, l), std::max<double>(area.Y, t),
                       std::min<double>(double(area.X) + area.Width, rr),
                       std::min<double>(double(area.Y) + area.Height, b)});
        return true;
    }
    case RegionNode::Combine: {
        const CombineMode mode = node->FMode;
        // The modes let through keep the boxes disjoint: intersecting two disjoint lists pair by
        // pair, or cutting pieces out of one, cannot create an overlap.
        if (mode != CombineModeIntersect && mode != CombineModeReplace && mode != CombineModeExclude) return false;
        std::vector<TPixelBox> right;
        // The right side comes first because Replace needs nothing else; a path on its left then
        // does not force the mask.
        if (!PixelBoxes(node->FRight, area, right)) return false;
        if (mode == CombineModeReplace) {
            boxes = std::move(right);
            return true;
        }
        std::vector<TPixelBox> left;
        if (!PixelBoxes(node->FLeft, area, left)) return false;
        if (mode == CombineModeIntersect) {
            for (const TPixelBox& a : left)
                for (const TPixelBox& b : right)
                    AddBox(boxes, {std::max(a.X0, b.X0), std::max(a.Y0, b.Y0), std::min(a.X1, b.X1),
                                   std::min(a.Y1, b.Y1)});
        } else {
            // Each box taken out splits the boxes it overlaps into the bands above and below it and the
            // pieces beside it.
            boxes = std::move(left);
            // Example: taking x 3 to 6, y 4 to 8 out of a box from 0 to 10 both ways leaves the
            // band y 0 to 4, the pieces x 0 to 3 and x 6 to 10 beside the hole, and the band y 8
            // to 10. Their areas 40 + 12 + 16 + 20 make 88, which is 100 less the 12 taken out.
            std::vector<TPixelBox> rest;
            for (const TPixelBox& b : right) {
                rest.clear();
                for (const TPixelBox& a : boxes) {
                    const double y0 = std::max(a.Y0, b.Y0), y1 = std::min(a.Y1, b.Y1);
                    // A box that is not hit is kept whole; splitting it would only add to the
                    // count.
                    if (y1 <= y0 || std::min(a.X1, b.X1) <= std::max(a.X0, b.X0)) {
                        rest.push_back(a);
                        continue;
                    }
                    AddBox(rest, {a.X0, a.Y0, a.X1, y0});
                    AddBox(rest, {a.X0, y0, std::min(a.X1, b.X0), y1});
                    AddBox(rest, {std::max(a.X0, b.X1), y0, a.X1, y1});
                    AddBox(rest, {a.X0, y1, a.X1, a.Y1});
                }
                // The next box is taken out of the pieces that remain, not out of the original
                // left side.
                boxes.swap(rest);
                // One box taken out can turn a box into four, so the limit is tested after each
                // one, before the list can grow far.
                if (boxes.size() > kMaxPixelBoxes) return false;
            }
        }
        return boxes.size() <= kMaxPixelBoxes;
    }
    default:
        return false;
    }
}

} // namespace

// Gives the region's pixels within area as disjoint device-pixel boxes. It tries the cheap answers
// first and falls back to RasterBoxes only when PixelBoxes gives up.
std::vector<GpRect> RegionToBoxes(const RegionNodePtr& node, const GpRect& area) {
    std::vector<GpRect> boxes;
    if (area.Width <= 0 || area.Height <= 0 || node->FKind == RegionNode::Empty) return boxes;
    if (node->FKind == RegionNode::Infinite) return {area};
    // Clips are mostly rectangles, their intersections and rectangles taken out: these need no rasterising.
    if (std::vector<TPixelBox> pixels; PixelBoxes(node, area, pixels)) {
        // The edges are whole and already clipped to area, so the conversion to int loses nothing.
        for (const TPixelBox& box : pixels)
            boxes.push_back({int(box.X0), int(box.Y0), int(box.X1 - box.X0), int(box.Y1 - box.Y0)});
        return boxes;
    }
    // Rasterise only where the region can be.
    const GpRectF b = RegionBounds(node);
    if (RectEmpty(b)) return boxes;
    // The bounds are widened to whole pixels, for example 2.3 to 7.6 becomes 2 to 8, so that no
    // covered pixel is cut off. Clamping to area is done in double, before the conversion to int,
    // because bounds may lie far outside the int range.
    const double left = std::max<double>(area.X, std::floor(b.X)), top = std::max<double>(area.Y, std::floor(b.Y));
    const double right = std::min<double>(double(area.X) + area.Width, std::ceil(double(b.X) + b.Width));
    const double bottom = std::min<double>(double(area.Y) + area.Height, std::ceil(double(b.Y) + b.Height));
    if (right <= left || bottom <= top) return boxes;
    const GpRect part{int(left), int(top), int(right - left), int(bottom - top)};
    return RasterBoxes(node, part);
}

// The region within area found on its rasterised mask: runs of each row, a run equal to one that ended on
// the row above extending that box downwards.
static std::vector<GpRect> RasterBoxes(const RegionNodePtr& node, const GpRect& area) {
    std::vector<GpRect> boxes;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, area.Width, area.Height);
    RenderRegionMask(mask, node, area.X, area.Y);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    // open holds the boxes that reach down to the row above, next those that reach the current
    // row. They are indices rather than pointers because boxes may reallocate as it grows.
    std::vector<size_t> open, next;
    for (int y = 0; y < area.Height; ++y) {
        const unsigned char* row = data + size_t(y) * stride;
        next.clear();
        for (int x = 0; x < area.Width;) {
            if (row[x] < 128) {
                ++x;
                continue;
            }
            int end = x;
            while (end < area.Width && row[end] >= 128) ++end;
            const int bx = area.X + x, bw = end - x;
            // Both the start and the width must match. Runs at x 2 to 5 on two rows and 2 to 6 on
            // a third give one box of 3 by 2 and another of 4 by 1 below it. Runs within a row do
            // not overlap, so at most one open box can match.
            auto it = std::find_if(open.begin(), open.end(),
                                   [&](size_t i) { return boxes[i].X == bx && boxes[i].Width == bw; });
            if (it != open.end()) {
                boxes[*it].Height += 1;
                next.push_back(*it);
            } else {
                boxes.push_back({bx, area.Y + y, bw, 1});
                next.push_back(boxes.size() - 1);
            }
            x = end;
        }
        // A box that was not extended drops out here, so an equal run after a gap starts a new
        // box.
        open.swap(next);
    }
    cairo_surface_destroy(mask);
    return boxes;
}

// Simple kinds are answered from the node itself. Paths and combinations need the pixels: empty
// bounds prove the region empty, but other bounds do not prove that something is in it.
bool RegionIsEmpty(const RegionNodePtr& node) {
    switch (node->FKind) {
    case RegionNode::Empty:
        return true;
    case RegionNode::Infinite:
        return false;
    case RegionNode::Rect:
        return RectEmpty(node->FRect);
    default:
        break;
    }
    GpRectF b = RegionBounds(node);
    if (RectEmpty(b)) return true;
    // One NaN or infinity makes the sum non-finite, so a single test covers all four values; the
    // finite bounds of the infinite region then stand in.
    if (!std::isfinite(b.X + b.Y + b.Width + b.Height)) b = RegionBounds(MakeInfiniteRegion());
    // Rasterise the bounds, at most 1024 pixels across, and look for a covered pixel.
    const REAL scale = std::min<REAL>(1, 1024 / std::max(b.Width, b.Height));
    // Scaling may shrink a thin side below one pixel, so each side keeps at least one: bounds of
    // 4096 by 2 get scale 0.25 and a mask of 1024 by 1.
    const int w = std::max(1, int(std::ceil(b.Width * scale))), h = std::max(1, int(std::ceil(b.Height * scale)));
    // Moves the corner of the bounds to (0, 0): with b.X 100 and scale 0.25, x 100 maps to 0 and x
    // 4196 to 1024. The matrix has no rotation, so rectangles stay rectangles and may still avoid
    // the mask.
    GpMatrix toMask{scale, 0, 0, scale, -b.X * scale, -b.Y * scale};
    const RegionNodePtr scaled = TransformRegion(node, toMask);
    return RegionToBoxes(scaled, {0, 0, w, h}).empty();
}

// --- entries -----------------------------------------------------------------------------------------------

GpStatus GdipCreateRegion(GpRegion** region) {
    // The caller owns the new region and releases it with GdipDeleteRegion; this holds for the
    // other create and clone entries too.
    if (!region) return InvalidParameter;
    *region = new GpRegion;
    return Ok;
}

GpStatus GdipCreateRegionRect(const GpRectF* rect, GpRegion** region) {
    if (!rect || !region) return InvalidParameter;
    *region = new GpRegion{MakeRectRegion(*rect)};
    return Ok;
}

GpStatus GdipCreateRegionPath(GpPath* path, GpRegion** region) {
    if (!path || !region) return InvalidParameter;
    *region = new GpRegion{MakePathRegion(*path)};
    return Ok;
}

GpStatus GdipCloneRegion(GpRegion* region, GpRegion** cloneRegion) {
    // Later edits to either region replace its FRoot and do not alter nodes, so nodes held by both
    // stay valid for both.
    if (!region || !cloneRegion) return InvalidParameter;
    *cloneRegion = new GpRegion(*region);
    return Ok;
}

GpStatus GdipDeleteRegion(GpRegion* region) {
    if (!region) return InvalidParameter;
    delete region;
    return Ok;
}

GpStatus GdipSetInfinite(GpRegion* region) {
    if (!region) return InvalidParameter;
    region->FRoot = MakeInfiniteRegion();
    return Ok;
}

GpStatus GdipSetEmpty(GpRegion* region) {
    if (!region) return InvalidParameter;
    region->FRoot = MakeEmptyRegion();
    return Ok;
}

// Relies on Replace and Complement being the first and last enum values. It keeps modes that the
// switches do not know out of the tree.
static bool ValidCombineMode(CombineMode mode) { return mode >= CombineModeReplace && mode <= CombineModeComplement; }

// The region is the left operand and the rectangle the right: Exclude takes the rectangle out of
// the region, while Complement leaves the part of the rectangle outside the region.
GpStatus GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode combineMode) {
    if (!region || !rect || !ValidCombineMode(combineMode)) return InvalidParameter;
    region->FRoot = CombineRegions(region->FRoot, MakeRectRegion(*rect), combineMode);
    return Ok;
}

GpStatus GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode combineMode) {
    if (!region || !path || !ValidCombineMode(combineMode)) return InvalidParameter;
    region->FRoot = CombineRegions(region->FRoot, MakePathRegion(*path), combineMode);
    return Ok;
}

GpStatus GdipCombineRegionRegion(GpRegion* region, GpRegion* region2, CombineMode combineMode) {
    if (!region || !region2 || !ValidCombineMode(combineMode)) return InvalidParameter;
    // region2 is only read, and its tree becomes a child of the new node. Passing the same region
    // twice works, as the new tree is built before FRoot is replaced.
    region->FRoot = CombineRegions(region->FRoot, region2->FRoot, combineMode);
    return Ok;
}

GpStatus GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* rect) {
    // graphics must be given but is not otherwise used: the bounds are in the region's own
    // coordinates. The two entries that follow treat it the same way.
    if (!region || !graphics || !rect) return InvalidParameter;
    *rect = RegionBounds(region->FRoot);
    return Ok;
}

GpStatus GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) {
    if (!region || !graphics || !result) return InvalidParameter;
    *result = RegionIsEmpty(region->FRoot);
    return Ok;
}

GpStatus GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) {
    if (!region || !graphics || !result) return InvalidParameter;
    *result = RegionIsInfinite(region->FRoot);
    return Ok;
}

GpStatus GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* /*graphics*/, BOOL* result) {
    // Unlike the queries above, this one accepts a null graphics.
    if (!region || !result) return InvalidParameter;
    *result = RegionContains(region->FRoot, {x, y});
    return Ok;
}

} // namespace zf
