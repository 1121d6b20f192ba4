#include "scene3d/core/value_types.h"

#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/small_blocks.h"
#include "vector/core/geometry.h"
#include "vector/core/vx_numbers.h"

namespace zf {

void* TdxPosition::operator new(std::size_t Size) {
    return AllocateSmallBlock(Size);
}

void TdxPosition::operator delete(void* Memory, std::size_t Size) {
    FreeSmallBlock(Memory, Size);
}

void* TdxBounds::operator new(std::size_t Size) {
    return AllocateSmallBlock(Size);
}

void TdxBounds::operator delete(void* Memory, std::size_t Size) {
    FreeSmallBlock(Memory, Size);
}

// --- TdxPosition --------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxPosition) {
    // The three values stream together as "Point".
    c.Property("X", &TdxPosition::X, &TdxPosition::SetX).Stored(false);
    c.Property("Y", &TdxPosition::Y, &TdxPosition::SetY).Stored(false);
    c.Property("Z", &TdxPosition::Z, &TdxPosition::SetZ).Stored(false);
}

TdxPosition::TdxPosition(const TdxPoint& ADefaultValue)
    : FX(ADefaultValue.X), FY(ADefaultValue.Y), FZ(ADefaultValue.Z), FDefaultValue(ADefaultValue),
      FSave{ADefaultValue.X, ADefaultValue.Y, ADefaultValue.Z, 1} {}

void TdxPosition::SetAxis(float& Field, float& Saved, float Value, const TNotifyEvent& AxisEvent) {
    if (Field == Value) return;
    Saved = Field;
    Field = Value;
    if (AxisEvent)
        AxisEvent(this);
    else if (FOnChange)
        FOnChange(this);
}

void TdxPosition::SetX(float Value) {
    SetAxis(FX, FSave.X, Value, FOnXChange);
}

void TdxPosition::SetY(float Value) {
    SetAxis(FY, FSave.Y, Value, FOnYChange);
}

void TdxPosition::SetZ(float Value) {
    SetAxis(FZ, FSave.Z, Value, FOnZChange);
}

void TdxPosition::SetPointNoChange(const TdxPoint& P) {
    FSave = Vector();
    FX = P.X;
    FY = P.Y;
    FZ = P.Z;
}

void TdxPosition::SetPoint(const TdxPoint& P) {
    SetPointNoChange(P);
    if (FOnChange) FOnChange(this);
}

void TdxPosition::Assign(TPersistent* Source) {
    if (auto* position = dynamic_cast<TdxPosition*>(Source)) {
        SetPoint(position->Point());
        FSave = Vector();
        return;
    }
    TPersistent::Assign(Source);
}

void TdxPosition::DefineProperties(TFiler* Filer) {
    Filer->DefineProperty(
        "Point", [this](TReader* reader) { SetPoint(dxStringToPoint(reader->ReadString())); },
        [this](TWriter* writer) { writer->WriteString(dxPointToString(Point())); }, Point() != FDefaultValue);
}

// --- TdxBounds ----------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxBounds) {
    // The six values stream together as "NewRect".
    c.Property("left", &TdxBounds::left, &TdxBounds::SetLeft).Stored(false);
    c.Property("top", &TdxBounds::top, &TdxBounds::SetTop).Stored(false);
    c.Property("right", &TdxBounds::right, &TdxBounds::SetRight).Stored(false);
    c.Property("bottom", &TdxBounds::bottom, &TdxBounds::SetBottom).Stored(false);
    c.Property("znear", &TdxBounds::znear, &TdxBounds::SetZNear).Stored(false);
    c.Property("zfar", &TdxBounds::zfar, &TdxBounds::SetZFar).Stored(false);
}

void TdxBounds::SetField(float& Field, float Value) {
    if (Field == Value) return;
    Field = Value;
    if (FOnChange) FOnChange(this);
}

bool TdxBounds::Empty() const {
    return FLeft == 0 && FTop == 0 && FRight == 0 && FBottom == 0 && FZNear == 0 && FZFar == 0;
}

void TdxBounds::Assign(TPersistent* Source) {
    if (auto* bounds = dynamic_cast<TdxBounds*>(Source)) {
        FLeft = bounds->FLeft;
        FTop = bounds->FTop;
        FRight = bounds->FRight;
        FBottom = bounds->FBottom;
        FZNear = bounds->FZNear;
        FZFar = bounds->FZFar;
        if (FOnChange) FOnChange(this);
        return;
    }
    TPersistent::Assign(Source);
}

std::string TdxBounds::NewRectText() const {
    std::string text = "(";
    const float values[] = {FLeft, FTop, FRight, FBottom, FZNear, FZFar};
    for (int i = 0; i < 6; ++i) {
        if (i) text += ',';
        text += vxFloatToStr(values[i], 3);
    }
    return text + ")";
}

void TdxBounds::ReadNewRect(const std::string& Text) {
    std::string s = Text;
    dxGetToken(s, ",()");
    float* const fields[] = {&FLeft, &FTop, &FRight, &FBottom, &FZNear, &FZFar};
    try {
        for (float* field : fields) *field = vxStrToFloat(dxGetToken(s, ",()"));
    } catch (const EConvertError&) {
        // The values read so far stay; the rest keep theirs.
    }
}

void TdxBounds::ReadRect(const std::string& Text) {
    const TvxRect r = vxStringToRect(Text);
    FLeft = r.Left;
    FTop = r.Top;
    FRight = r.Right;
    FBottom = r.Bottom;
}

void TdxBounds::DefineProperties(TFiler* Filer) {
    // "Rect" is the older form: read, never written.
    Filer->DefineProperty(
        "Rect", [this](TReader* reader) { ReadRect(reader->ReadString()); }, nullptr, false);
    Filer->DefineProperty(
        "NewRect", [this](TReader* reader) { ReadNewRect(reader->ReadString()); },
        [this](TWriter* writer) { writer->WriteString(NewRectText()); }, !Empty());
}

// --- TdxBitmapRect ------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxBitmapRect) {
    c.Property("left", &TdxBitmapRect::left, &TdxBitmapRect::SetLeft);
    c.Property("top", &TdxBitmapRect::top, &TdxBitmapRect::SetTop);
    c.Property("right", &TdxBitmapRect::right, &TdxBitmapRect::SetRight);
    c.Property("bottom", &TdxBitmapRect::bottom, &TdxBitmapRect::SetBottom);
}

void TdxBitmapRect::SetField(float& Field, float Value) {
    if (Field == Value) return;
    Field = Value;
    if (FOnChange) FOnChange(this);
}

void TdxBitmapRect::Assign(TPersistent* Source) {
    if (auto* rect = dynamic_cast<TdxBitmapRect*>(Source)) {
        FLeft = rect->FLeft;
        FTop = rect->FTop;
        FRight = rect->FRight;
        FBottom = rect->FBottom;
        if (FOnChange) FOnChange(this);
        return;
    }
    TPersistent::Assign(Source);
}

} // namespace zf
