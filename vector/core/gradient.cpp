/*
 * Holds a colour gradient as a list of colour stops plus the geometry that lays it out: a start
 * and stop position for the linear style, a transform and radius for the radial one. The gradient
 * creates and frees these sub-objects itself, and its setters copy into them instead of adopting
 * the caller's object. Handlers on the positions and the transform lead to Change, which passes
 * the news to FOnChanged. InterpolateColor turns an offset into a colour from the stops alone,
 * whatever the style.
 */
#include "vector/core/gradient.h"

#include <cmath>

#include "vector/core/color_text.h"
#include "vector/core/interpolation.h"
#include "vector/core/notify_persistent.h"
#include "vector/core/positions.h"
#include "vector/core/radial_transform.h"

namespace zf {

// --- points ---

ZF_PUBLISHED(TvxGradientPoint) {
    c.Property("Color", &TvxGradientPoint::Color, &TvxGradientPoint::SetColor);
    c.Property("Offset", &TvxGradientPoint::Offset, &TvxGradientPoint::SetOffset).Default(0.0f);
}

std::string TvxGradientPoint::Color() const {
    return vxColorToStr(FColor);
}

void TvxGradientPoint::SetColor(const std::string& value) {
    // Only the parsed value is kept, so Color returns the spelling of vxColorToStr, which need not
    // match the text given here.
    FColor = vxStrToColor(value);
}

void TvxGradientPoint::Assign(TPersistent* source) {
    // The cast yields null for any other class, or for a null source, and the base class then
    // deals with it.
    if (auto* point = dynamic_cast<TvxGradientPoint*>(source)) {
        FColor = point->FColor;
        FOffset = point->FOffset;
        return;
    }
    TCollectionItem::Assign(source);
}

ZF_IMPLEMENT_CLASS(TvxGradientPoints)

TvxGradientPoints::TvxGradientPoints() : TCollection(TvxGradientPoint::StaticClass()) {}

TvxGradientPoint* TvxGradientPoints::Points(int index) const {
    // The unchecked cast relies on the constructor having registered TvxGradientPoint as the item
    // class.
    return static_cast<TvxGradientPoint*>(Items(index));
}

TvxGradientPoint* TvxGradientPoints::AddPoint(const std::string& colorText, float offset) {
    auto* point = static_cast<TvxGradientPoint*>(Add());
    point->SetColor(colorText);
    point->SetOffset(offset);
    return point;
}

// --- gradient ---

namespace {

// The rules receive a plain TObject and cast it unchecked, so they may only be attached to
// properties of TvxGradient.
bool IsLinear(const TObject* o) {
    return static_cast<const TvxGradient*>(o)->Style() == vxLinearGradient;
}
bool IsRadial(const TObject* o) {
    return static_cast<const TvxGradient*>(o)->Style() == vxRadialGradient;
}

} // namespace

ZF_PUBLISHED(TvxGradient) {
    using T = TvxGradient;
    using Rule = std::function<bool(const TObject*)>;
    c.Property("Points", &T::Points, &T::SetPoints);
    c.Property("Style", &T::Style, &T::SetStyle);
    // The storing rules follow the style: the two positions belong to a linear gradient, the
    // transform to a radial one. Radius has no such rule, only a default.
    c.Property("StartPosition", &T::StartPosition, &T::SetStartPosition).Stored(Rule(IsLinear));
    c.Property("StopPosition", &T::StopPosition, &T::SetStopPosition).Stored(Rule(IsLinear));
    c.Property("Radius", &T::Radius, &T::SetRadius).Default(0.5f);
    c.Property("RadialTransform", &T::RadialTransform, &T::SetRadialTransform).Stored(Rule(IsRadial));
}

TvxGradient::TvxGradient()
    : FPoints(Create<TvxGradientPoints>()), FStartPosition(Create<TvxPosition>(TvxPoint{0, 0})),
      FStopPosition(Create<TvxPosition>(TvxPoint{1, 0})), FRadialTransform(Create<TvxRadialTransform>()) {
    // The handlers capture this, which works because the gradient owns these objects and frees
    // them in its destructor.
    FStartPosition->SetOnChange([this](TObject*) { Change(); });
    FStopPosition->SetOnChange([this](TObject*) { Change(); });
    // The centre is set before the handler is attached, so this initial move does not go through
    // Change.
    FRadialTransform->Position()->SetPoint({0.5f, 0.5f});
    FRadialTransform->SetOnChanged([this](TObject*) { Change(); });
    // Two stops from the start, because InterpolateColor gives 0 with fewer.
    FPoints->AddPoint("#FF000000", 0);
    FPoints->AddPoint("#FFFFFFFF", 1);
}

TvxGradient::~TvxGradient() {
    FRadialTransform->Free();
    FStopPosition->Free();
    FStartPosition->Free();
    FPoints->Free();
}

void TvxGradient::Change() {
    if (FOnChanged) FOnChanged(this);
}

void TvxGradient::SetPoints(TvxGradientPoints* value) {
    // Copies the contents, so FPoints remains the same object and the caller keeps ownership of
    // value.
    FPoints->Assign(value);
}

void TvxGradient::SetStyle(TvxGradientStyle value) {
    if (UpdateValue(FStyle, value)) Change();
}

void TvxGradient::SetStartPosition(TvxPosition* value) {
    FStartPosition->Assign(value);
}
void TvxGradient::SetStopPosition(TvxPosition* value) {
    FStopPosition->Assign(value);
}
void TvxGradient::SetRadialTransform(TvxRadialTransform* value) {
    FRadialTransform->Assign(value);
}

void TvxGradient::SetRadius(float value) {
    // Compares the value before clamping: setting 2 while the radius is already 1 passes this
    // test, stores 1 again and still notifies a radial gradient.
    if (FRadius == value) return;
    // fmax returns the other operand for a value that is not a number, so such input becomes 0.
    FRadius = std::fmin(std::fmax(value, 0.0f), 1.0f);
    // A linear gradient stores the radius silently, since it does not affect that style.
    if (FStyle == vxRadialGradient) Change();
}

float TvxGradient::Angle() const {
    const float dx = FStopPosition->X() - FStartPosition->X();
    const float dy = FStopPosition->Y() - FStartPosition->Y();
    if (dx == 0 && dy == 0) return 0; // no direction
    const float d = dx == 0 ? 0.000001f : dx;
    // Negated because Y grows downwards: a line from (0, 1) to (1, 0) rises on screen and gives
    // 45.
    const float degrees = -static_cast<float>(std::atan(dy / d) * 180 / M_PI);
    // The arctangent covers only half a turn, so lines running left are taken 180 further: (1, 1)
    // to (0, 0) gives -45 - 180 = -225, the same direction as 135.
    return dx > 0 ? degrees : degrees - 180;
}

void TvxGradient::SetAngle(float value) {
    const double r = value * M_PI / 180;
    const double c = std::cos(r), s = std::sin(r);
    // The factor stretches the line to the square's corners for angles near the diagonals.
    auto factor = [](double v) {
        if (v == 0) return 1.0;
        const double k = std::fabs(1 / v);
        // 1.42 lies just above the square root of 2, the largest factor the longer component can
        // need; the shorter one exceeds it and falls back to 1. At 45 degrees the factor is 1.414,
        // l is 0.707 and the line runs from (0, 1) to (1, 0). At 0 degrees it runs from (0, 0.5)
        // to (1, 0.5).
        return k >= 1 && k <= 1.42 ? k : 1.0;
    };
    const double l = std::fmax(factor(c), factor(s)) * 0.5;
    FStartPosition->SetPoint({static_cast<float>(0.5 - c * l), static_cast<float>(0.5 + s * l)});
    FStopPosition->SetPoint({static_cast<float>(0.5 + c * l), static_cast<float>(0.5 - s * l)});
}

std::string TvxGradient::Color() const {
    return FPoints->Count() > 0 ? FPoints->Points(0)->Color() : std::string();
}

void TvxGradient::SetColor(const std::string& value) {
    // Without a first stop the colour is silently dropped; none is created.
    if (FPoints->Count() > 0) FPoints->Points(0)->SetColor(value);
}

std::string TvxGradient::Color1() const {
    // This is the second stop in the list, which is not the last one once there are more than two.
    return FPoints->Count() > 1 ? FPoints->Points(1)->Color() : std::string();
}

void TvxGradient::SetColor1(const std::string& value) {
    if (FPoints->Count() > 1) FPoints->Points(1)->SetColor(value);
}

TvxGradientPoint* TvxGradient::AddPoint(const std::string& colorText, float offset) {
    return FPoints->AddPoint(colorText, offset);
}

TvxColor TvxGradient::InterpolateColor(float offset) const {
    const int count = FPoints->Count();
    if (count < 2) return 0;
    float t = offset;
    if (!(t >= 0)) t = 0; // below 0, or not a number
    if (t > 1) t = 1;
    const TvxGradientPoint* first = FPoints->Points(0);
    const TvxGradientPoint* last = FPoints->Points(count - 1);
    // Offsets outside the range of the stops take the nearest end's colour. Past this test the
    // first pair always qualifies in the loop, so result is always set.
    if (t < first->Offset()) return first->IntColor();
    if (t > last->Offset()) return last->IntColor();
    TvxColor result = 0;
    // Points are taken in list order, not sorted: the last pair that starts at or before t wins.
    for (int i = 0; i < count - 1; ++i) {
        const TvxGradientPoint* a = FPoints->Points(i);
        const TvxGradientPoint* b = FPoints->Points(i + 1);
        // The loop goes on after a match. With stops at 0, 0.5 and 1 and t = 0.7, the first pair
        // computes with 1.4, then the second replaces that with 0.4, the right fraction.
        if (a->Offset() > t) continue;
        // Stops at the same offset form a hard edge and would otherwise divide by zero.
        if (b->Offset() <= a->Offset())
            result = a->IntColor();
        else
            result = vxInterpolateColor(a->IntColor(), b->IntColor(),
                                        (t - a->Offset()) / (b->Offset() - a->Offset()));
    }
    return result;
}

void TvxGradient::Assign(TPersistent* source) {
    if (auto* gradient = dynamic_cast<TvxGradient*>(source)) {
        {
            // Lives only to the end of the inner block, so the individual copies are held back and
            // the single Change below comes after it.
            TvxChangeHold hold(FOnChanged);
            FPoints->Clear();
            for (int i = 0; i < gradient->FPoints->Count(); ++i)
                FPoints->Add()->Assign(gradient->FPoints->Points(i));
            // The style goes first because the branch below, and SetRadius, read FStyle.
            SetStyle(gradient->FStyle);
            // Only the geometry the copied style uses is taken over; the target's other settings,
            // including the radius for a linear source, keep their old values.
            if (FStyle == vxRadialGradient) {
                FRadialTransform->Assign(gradient->FRadialTransform);
                SetRadius(gradient->FRadius);
            } else {
                FStopPosition->Assign(gradient->FStopPosition);
                FStartPosition->Assign(gradient->FStartPosition);
            }
        }
        Change();
        return;
    }
    TPersistent::Assign(source);
}

TvxGradientPoint* vxAddGradientPoint(TvxGradient* gradient, TvxColor color, float offset) {
    // The colour travels as text and is parsed again by SetColor, so it relies on vxColorToStr and
    // vxStrToColor agreeing.
    return gradient->AddPoint(vxColorToStr(color), offset);
}

void vxSetGradientAngle(TvxGradient* gradient, float angle) {
    gradient->SetAngle(angle);
}

float vxGetGradientAngle(const TvxGradient* gradient) {
    return gradient->Angle();
}

} // namespace zf
