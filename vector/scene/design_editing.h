#pragma once
// What every host of a 2D scene that is being designed shares (the scene window, and the vector-scene layers of
// the 3D kit): the grips of the selected object, the snapping of a dragged object to its siblings' edges and
// centres, the invalidation of the guide lines, and the design overlay (selection frame, grips, guide lines,
// place-into label). A host describes its state to these routines with a TvxDesignView.

#include <array>
#include <functional>
#include <vector>

#include "vector/core/types.h"

namespace zf {

class TvxCanvas;
class TvxVisualObject;

// The design grips, in the order the designer tests them.
enum TvxGrip {
    vxGripRotate, vxGripTopLeft, vxGripTopRight, vxGripBottomLeft, vxGripBottomRight, vxGripTopMiddle,
    vxGripBottomMiddle, vxGripLeftMiddle, vxGripRightMiddle
};
inline constexpr int vxGripCount = 9;

// A host's design state, by reference: the routines below read it and change the guides, the mouse point and
// the selection's position.
struct TvxDesignView {
    TvxVisualObject* Selected = nullptr;
    TvxVisualObject* PlaceTarget = nullptr;
    bool DesignTime = false;
    bool Moving = false;
    bool SnapToLines = false;
    const std::array<bool, vxGripCount>* GripDragged = nullptr;
    const std::array<bool, vxGripCount>* GripHot = nullptr;
    std::vector<TvxVisualObject*>* Guides = nullptr;
    // Moved along with the selection when a guide snaps it.
    TvxPoint* MousePos = nullptr;
    // The host's pending rectangles and how to add one.
    const std::vector<TvxRect>* UpdateRects = nullptr;
    std::function<void(const TvxRect&)> AddUpdateRect;
};

// A grip's rectangle in the coordinates of an object of that size.
TvxRect vxGripRect(TvxGrip AGrip, float AWidth, float AHeight);
// The grip at a point of the object's coordinates (the rotation grip first), or -1. The middle grips are hit
// where they are not drawn, too.
int vxGripAt(TvxVisualObject* AObject, const TvxPoint& ALocal);
// True for the selection points of path editors: they get no frame, grips nor guides.
bool vxIsSelectionPoint(TvxVisualObject* AObject);

// The siblings whose edge or centre lies within 2 pixels of the selection's join Guides; with Apply the
// selection moves onto them (and MousePos with it). Then the guide lines are invalidated.
void vxFindSnapGuides(const TvxDesignView& AView, bool Apply);
// P (the selection's coordinates) pulled onto the guides' edges within 4 pixels.
TvxPoint vxSnapPointToGuides(const TvxDesignView& AView, const TvxPoint& P);
void vxInvalidateSnapGuides(const TvxDesignView& AView);
// Selection frame, grips, guide lines and the place-into label; the canvas matrix is left changed.
void vxPaintDesignSelection(TvxCanvas* ACanvas, const TvxDesignView& AView);

} // namespace zf
