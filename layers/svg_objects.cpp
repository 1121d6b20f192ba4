/*
 * Keeps the pieces of a drawing (outlines with brushes, gradients, pictures) and reports edits to
 * whoever listens. An edit of a path's brush or stroke setting runs through Change to the path's
 * OnChange handler; a picture's opacity reports through its own handler. The lists own their
 * items, so an Assign first destroys what the target held, and pointers into it die with it. It
 * then builds independent copies, which start without change handlers.
 */
#include "layers/svg_objects.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "rtl/string_utils.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/scene/object.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxSvgPath)
ZF_IMPLEMENT_CLASS(TvxSvgGradient)
ZF_IMPLEMENT_CLASS(TvxSvgBitmap)
ZF_IMPLEMENT_CLASS(TvxSvgPathList)
ZF_IMPLEMENT_CLASS(TvxSvgGradientList)
ZF_IMPLEMENT_CLASS(TvxSvgBitmapList)

// --- paths ---------------------------------------------------------------------------------------------

TvxSvgPath::TvxSvgPath(TvxVisualObject* AOwner)
    : FFill(Create<TvxBrush>(vxBrushSolid, TvxColor(0xFFE0E0E0))), FOwner(AOwner),
      FStroke(Create<TvxBrush>(vxBrushNone, TvxColor(0xFF000000))) {
    // Edits made directly on a brush reach the path only through these handlers, as they bypass
    // the path's setters.
    FFill->SetOnChanged([this](TObject* Sender) { FillChanged(Sender); });
    FStroke->SetOnChanged([this](TObject* Sender) { StrokeChanged(Sender); });
}

TvxSvgPath::~TvxSvgPath() {
    FStroke->Free();
    FFill->Free();
}

void TvxSvgPath::Change() {
    if (FOnChange) FOnChange(this);
}

void TvxSvgPath::FillChanged(TObject*) {
    Change();
}
void TvxSvgPath::StrokeChanged(TObject*) {
    Change();
}

// The field is written before Change, so a handler reads the new value. Setting an equal value
// reports nothing.
template <class V> void TvxSvgPath::ChangeValue(V& Field, const V& Value) {
    if (Field == Value) return;
    Field = Value;
    Change();
}

void TvxSvgPath::SetOpacity(float Value) {
    ChangeValue(FOpacity, Value);
}
void TvxSvgPath::SetStrokeThickness(float Value) {
    ChangeValue(FStrokeThickness, Value);
}
void TvxSvgPath::SetStrokeCap(TvxStrokeCap Value) {
    ChangeValue(FStrokeCap, Value);
}
void TvxSvgPath::SetStrokeJoin(TvxStrokeJoin Value) {
    ChangeValue(FStrokeJoin, Value);
}
void TvxSvgPath::SetStrokeDash(TvxStrokeDash Value) {
    ChangeValue(FStrokeDash, Value);
}

void TvxSvgPath::FlipHorizontal() {
    TvxPathData::FlipHorizontal();
    // The hook runs with or without an owner, and before FRect moves, so an override still sees
    // the old rectangle.
    Flipped();
    if (!FOwner) return;
    // The width is taken first because Left is overwritten next. With an owner 100 wide, a
    // rectangle from 10 to 30 gets Left = 100 - 20 - 10 = 70 and Right = 90.
    const float width = FRect.Right - FRect.Left;
    FRect.Left = FOwner->Width() - width - FRect.Left;
    FRect.Right = FRect.Left + width;
}

void TvxSvgPath::FlipVertical() {
    TvxPathData::FlipVertical();
    Flipped();
    if (!FOwner) return;
    const float height = FRect.Bottom - FRect.Top;
    FRect.Top = FOwner->Height() - height - FRect.Top;
    FRect.Bottom = FRect.Top + height;
}

// --- gradients -----------------------------------------------------------------------------------------

TvxSvgGradient::TvxSvgGradient() {
    Points()->Clear();
}

void TvxSvgGradient::InvertPoints() {
    struct TStop {
        TvxColor Color;
        float Offset;
    };
    // The stops are copied out before any is written, since writing in place would overwrite stops
    // still to be read. Offsets 0, 0.3, 1 with colours A, B, C become 0, 0.7, 1 with C, B, A, so
    // ascending offsets stay ascending.
    std::vector<TStop> stops;
    for (int i = Points()->Count() - 1; i >= 0; --i)
        stops.push_back({Points()->Points(i)->IntColor(), 1 - Points()->Points(i)->Offset()});
    for (size_t i = 0; i < stops.size(); ++i) {
        Points()->Points(int(i))->SetIntColor(stops[i].Color);
        Points()->Points(int(i))->SetOffset(stops[i].Offset);
    }
}

// --- embedded pictures ---------------------------------------------------------------------------------

TvxSvgBitmap::TvxSvgBitmap(int AWidth, int AHeight)
    : TvxBitmap(AWidth, AHeight), FPosition(Create<TvxPosition>(TvxPoint{})) {}

TvxSvgBitmap::~TvxSvgBitmap() {
    FPosition->Free();
}

void TvxSvgBitmap::SetOpacity(float Value) {
    if (FOpacity == Value) return;
    // A handler called by DoChange sees the clamped value: 1.5 is stored as 1, and -0.2 as 0.
    FOpacity = std::clamp(Value, 0.0f, 1.0f);
    DoChange();
}

void TvxSvgBitmap::DoChange() {
    if (FOnChange) FOnChange(this);
}

// --- lists ---------------------------------------------------------------------------------------------

TvxRect TvxSvgPathList::UnionRect() const {
    if (Count() == 0) return {};
    // Starting from the first outline rather than an empty rectangle keeps the origin out of the
    // result. The reader subtracts this union's Left and Top to place each path.
    TvxRect r = Items(0)->GetBounds();
    for (int i = 1; i < Count(); ++i)
        r = vxUnionRect(r, Items(i)->GetBounds());
    return r;
}

void TvxSvgPathList::Assign(TvxSvgPathList* Source) {
    Clear();
    for (int i = 0; i < Source->Count(); ++i) {
        TvxSvgPath* from = Source->Items(i);
        // Items yields nullptr for an entry of another class; such entries are left out of the
        // copy.
        if (!from) continue;
        // The copy keeps the source path's owner, so its flips mirror within that same control's
        // size.
        auto* path = Create<TvxSvgPath>(from->Owner());
        path->Fill()->Assign(from->Fill());
        path->Stroke()->Assign(from->Stroke());
        path->SetStrokeCap(from->StrokeCap());
        path->SetStrokeDash(from->StrokeDash());
        path->SetStrokeJoin(from->StrokeJoin());
        path->SetStrokeThickness(from->StrokeThickness());
        path->SetData(from->Data());
        Add(path);
    }
}

TvxSvgGradient* TvxSvgGradientList::GradientByName(const std::string& Name) const {
    for (int i = 0; i < Count(); ++i)
        if (TvxSvgGradient* g = Items(i); g && SameText(g->Name(), Name)) return g;
    return nullptr;
}

void TvxSvgGradientList::Assign(TvxSvgGradientList* Source) {
    Clear();
    for (int i = 0; i < Source->Count(); ++i) {
        TvxSvgGradient* from = Source->Items(i);
        if (!from) continue;
        auto* gradient = Create<TvxSvgGradient>();
        gradient->Assign(from);
        gradient->SetName(from->Name());
        gradient->SetRadius(from->Radius());
        Add(gradient);
    }
}

TvxRect TvxSvgBitmapList::UnionRect() const {
    if (Count() == 0) return {};
    // Beginning at the origin distorts nothing, as the rectangles joined here start there too: 20
    // x 50 and 40 x 10 give 40 x 50.
    TvxRect r{};
    for (int i = 0; i < Count(); ++i)
        if (TvxSvgBitmap* b = Items(i)) r = vxUnionRect(r, b->BoundsRect());
    return r;
}

void TvxSvgBitmapList::Assign(TvxSvgBitmapList* Source) {
    Clear();
    for (int i = 0; i < Source->Count(); ++i) {
        TvxSvgBitmap* from = Source->Items(i);
        if (!from) continue;
        auto* bitmap = Create<TvxSvgBitmap>(from->Width(), from->Height());
        // The new bitmap has the source's size, so the pixel counts match. Widening to size_t
        // before multiplying keeps a large picture's count from overflowing int. Opacity is not
        // carried over, so the copy is fully opaque.
        if (from->Bits()) std::copy_n(from->Bits(), size_t(from->Width()) * from->Height(), bitmap->Bits());
        bitmap->Position()->Assign(from->Position());
        Add(bitmap);
    }
}

} // namespace zf
