/*
 * Drives a published property of the animation's parent, or the parent's position, from a start
 * value to a stop value as NormalizedTime changes. On Start, six of the classes resolve the dotted
 * path into FTarget, optionally take the property's current value as their start, and then call
 * the inherited Start; their ProcessAnimation blends for the present time and writes through that
 * target. The two bitmap classes keep no target and resolve the path at every step, while the path
 * mover sets its visual parent's position directly. A path that ends at a missing property or one
 * of an unsuitable kind turns the step into a no-op.
 */
#include "vector/scene/property_animations.h"

#include <algorithm>
#include <cmath>

#include "rtl/string_utils.h"
#include "rtl/typinfo.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/canvas.h"
#include "vector/core/color_text.h"
#include "vector/core/gradient.h"
#include "vector/core/interpolation.h"
#include "vector/core/matrix.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/core/scene_interface.h"
#include "vector/core/spline.h"
#include "vector/scene/kit_registry.h"

namespace zf {

// --- publishing -------------------------------------------------------------------------------------------

#define ZF_PROPERTY_NAME(C) c.Property("PropertyName", &C::PropertyName, &C::SetPropertyName)
// Expands inside a ZF_PUBLISHED body, which supplies c. The default repeats the initialiser of
// FStartFromCurrent; the two must stay equal, as must the other Default values here and their
// fields.
#define ZF_START_FROM_CURRENT(C) \
    c.Property("StartFromCurrent", &C::StartFromCurrent, &C::SetStartFromCurrent).Default(false)

ZF_PUBLISHED(TvxColorAnimation) {
    using C = TvxColorAnimation;
    c.Property("StartValue", &C::StartValue, &C::SetStartValue);
    c.Property("StopValue", &C::StopValue, &C::SetStopValue);
    ZF_START_FROM_CURRENT(C);
    ZF_PROPERTY_NAME(C);
}
ZF_PUBLISHED(TvxGradientAnimation) {
    using C = TvxGradientAnimation;
    c.Property("StartValue", &C::StartValue, &C::SetStartValue);
    c.Property("StopValue", &C::StopValue, &C::SetStopValue);
    ZF_START_FROM_CURRENT(C);
    ZF_PROPERTY_NAME(C);
}
ZF_PUBLISHED(TvxFloatAnimation) {
    using C = TvxFloatAnimation;
    c.Property("StartValue", &C::StartValue, &C::SetStartValue).Default(0.0f);
    c.Property("StopValue", &C::StopValue, &C::SetStopValue).Default(0.0f);
    ZF_START_FROM_CURRENT(C);
    ZF_PROPERTY_NAME(C);
}
ZF_PUBLISHED(TvxRectAnimation) {
    using C = TvxRectAnimation;
    c.Property("StartValue", &C::StartValue, &C::SetStartValue);
    c.Property("StopValue", &C::StopValue, &C::SetStopValue);
    ZF_START_FROM_CURRENT(C);
    ZF_PROPERTY_NAME(C);
}
ZF_PUBLISHED(TvxBitmapAnimation) {
    using C = TvxBitmapAnimation;
    ZF_PROPERTY_NAME(C);
    c.Property("StartValue", &C::StartValue, &C::SetStartValue);
    c.Property("StopValue", &C::StopValue, &C::SetStopValue);
}
ZF_PUBLISHED(TvxBitmapListAnimation) {
    using C = TvxBitmapListAnimation;
    ZF_PROPERTY_NAME(C);
    // The default matches FAnimationCount = 1, which treats the whole animation bitmap as a single
    // frame.
    c.Property("AnimationCount", &C::AnimationCount, &C::SetAnimationCount).Default(1);
    c.Property("AnimationBitmap", &C::AnimationBitmap, &C::SetAnimationBitmap);
}
ZF_PUBLISHED(TvxKey) {
    c.Property("Key", &TvxKey::Key, &TvxKey::SetKey).Default(0.0f);
}
ZF_PUBLISHED(TvxColorKey) {
    // Adds the value only; the time of the key is published by the base class TvxKey.
    c.Property("Value", &TvxColorKey::Value, &TvxColorKey::SetValue);
}
ZF_PUBLISHED(TvxFloatKey) {
    c.Property("Value", &TvxFloatKey::Value, &TvxFloatKey::SetValue).Default(0.0f);
}
// The collection publishes no property of its own, so it needs no ZF_PUBLISHED body.
ZF_IMPLEMENT_CLASS(TvxKeys)
ZF_PUBLISHED(TvxColorKeyAnimation) {
    using C = TvxColorKeyAnimation;
    ZF_PROPERTY_NAME(C);
    c.Property("Keys", &C::Keys, &C::SetKeys);
    ZF_START_FROM_CURRENT(C);
}
ZF_PUBLISHED(TvxFloatKeyAnimation) {
    using C = TvxFloatKeyAnimation;
    ZF_PROPERTY_NAME(C);
    c.Property("Keys", &C::Keys, &C::SetKeys);
    ZF_START_FROM_CURRENT(C);
}
ZF_PUBLISHED(TvxPathAnimation) {
    // No PropertyName here: this animation sets the Position of its visual parent and resolves no
    // path.
    c.Property("Path", &TvxPathAnimation::Path, &TvxPathAnimation::SetPath);
    c.Property("Rotate", &TvxPathAnimation::Rotate, &TvxPathAnimation::SetRotate).Default(false);
}
ZF_PUBLISHED(TvxPathSwitcher) {
    using C = TvxPathSwitcher;
    ZF_PROPERTY_NAME(C);
    c.Property("PathTrue", &C::PathTrue, &C::SetPathTrue);
    c.Property("PathFalse", &C::PathFalse, &C::SetPathFalse);
}

#undef ZF_PROPERTY_NAME
#undef ZF_START_FROM_CURRENT

// --- property access --------------------------------------------------------------------------------------

namespace {

bool IsText(TTypeKind k) {
    return k == tkSString || k == tkLString || k == tkAString || k == tkWString || k == tkUString;
}
// Enumerations and booleans are kinds of their own and do not match, so a colour is not read from
// or written to them.
bool IsInteger(TTypeKind k) { return k == tkInteger || k == tkInt64 || k == tkQWord; }

// Looks the property up again at each access. nullptr covers both an unresolved target and a name
// the object does not publish, and every helper below turns that into "do nothing".
PPropInfo Prop(const TvxPropertyTarget& t) { return t.Object ? GetPropInfo(t.Object, t.Name) : nullptr; }

// The target's property when it holds an object of class T.
template <class T> T* ObjectOf(const TvxPropertyTarget& t) {
    PPropInfo p = Prop(t);
    if (!p || p->Kind != tkClass) return nullptr;
    // The cast yields nullptr for an empty property as well as for an object of another class, so
    // callers need one check only.
    return dynamic_cast<T*>(GetObjectProp(t.Object, p));
}

// A colour property is text ("#FF000000") or an integer holding the colour.
bool ReadColor(const TvxPropertyTarget& t, TvxColor& c) {
    PPropInfo p = Prop(t);
    if (!p) return false;
    // On failure c stays as it was, so callers may use it only after a true result.
    if (IsText(p->Kind)) c = vxStrToColor(GetStrProp(t.Object, p));
    else if (IsInteger(p->Kind)) c = TvxColor(GetOrdProp(t.Object, p));
    else return false;
    return true;
}

void WriteColor(const TvxPropertyTarget& t, TvxColor c) {
    PPropInfo p = Prop(t);
    if (!p) return;
    // Writes in the same form ReadColor accepts, so a captured start colour and the animated one
    // pass through the same property kind.
    if (IsText(p->Kind)) SetStrProp(t.Object, p, vxColorToStr(c));
    else if (IsInteger(p->Kind)) SetOrdProp(t.Object, p, int64_t(c));
}

PPropInfo FloatProp(const TvxPropertyTarget& t) {
    PPropInfo p = Prop(t);
    // Only floating-point properties qualify; an integer property is left alone by the float
    // animations.
    return p && p->Kind == tkFloat ? p : nullptr;
}

} // namespace

// The last part is stored without checking that it exists, so Resolved() can be true for a
// misspelt name and ResolveOnce will then not look again. A null root gives an unresolved target,
// which the next Start retries.
TvxPropertyTarget vxResolvePropertyPath(TObject* ARoot, const std::string& APath) {
    TvxPropertyTarget t;
    if (!ARoot) return t;
    TObject* current = ARoot;
    std::string rest = APath;
    // Each pass cuts one part off the front. For "Fill.Color" the part is "Fill" and the rest
    // "Color"; if Fill holds an object the walk moves there, and the loop ends because no dot
    // remains. A part that is unknown, not a class property or empty leaves current where it was.
    for (size_t dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
        const std::string part = Trim(rest.substr(0, dot));
        rest.erase(0, dot + 1);
        PPropInfo p = GetPropInfo(current, part);
        if (p && p->Kind == tkClass)
            if (TObject* next = GetObjectProp(current, p)) current = next;
    }
    // A plain, unowned pointer: the object found here has to stay alive for as long as an
    // animation keeps the target.
    t.Object = current;
    t.Name = Trim(rest);
    return t;
}

// --- colour -----------------------------------------------------------------------------------------------

TvxColorAnimation::TvxColorAnimation(TComponent* AOwner) : TvxAnimation(AOwner) {}

// The colour is held as a number, so reading the property returns the text vxColorToStr makes and
// not necessarily the text that was set.
std::string TvxColorAnimation::StartValue() const { return vxColorToStr(FStart); }
void TvxColorAnimation::SetStartValue(const std::string& Value) { FStart = vxStrToColor(Value); }
std::string TvxColorAnimation::StopValue() const { return vxColorToStr(FStop); }
void TvxColorAnimation::SetStopValue(const std::string& Value) { FStop = vxStrToColor(Value); }

void TvxColorAnimation::Start() {
    ResolveOnce(Parent());
    TvxColor current;
    // The captured colour replaces FStart itself, so StartValue reports it afterwards. It is taken
    // before the inherited Start so that the run begins with it in place.
    if (FStartFromCurrent && ReadColor(FTarget, current)) FStart = current;
    TvxAnimation::Start();
}

void TvxColorAnimation::ProcessAnimation() {
    WriteColor(FTarget, vxInterpolateColor(FStart, FStop, NormalizedTime()));
}

// --- gradient ---------------------------------------------------------------------------------------------

TvxGradientAnimation::TvxGradientAnimation(TComponent* AOwner) : TvxAnimation(AOwner) {
    // Both gradients exist from construction to destruction, which lets the setters and
    // ProcessAnimation use them without null checks.
    FStartValue = Create<TvxGradient>();
    FStopValue = Create<TvxGradient>();
}

TvxGradientAnimation::~TvxGradientAnimation() {
    FreeAndNil(FStartValue);
    FreeAndNil(FStopValue);
}

// Assigns into the owned object instead of taking the pointer, so the caller keeps ownership of
// what it passes.
void TvxGradientAnimation::SetStartValue(TvxGradient* Value) { FStartValue->Assign(Value); }
void TvxGradientAnimation::SetStopValue(TvxGradient* Value) { FStopValue->Assign(Value); }

// Fetched from the property at each call, so a gradient object exchanged during the run is picked
// up at the next step.
TvxGradient* TvxGradientAnimation::Target() { return ObjectOf<TvxGradient>(FTarget); }

void TvxGradientAnimation::Start() {
    ResolveOnce(Parent());
    if (FStartFromCurrent)
        if (TvxGradient* g = Target()) FStartValue->Assign(g);
    TvxAnimation::Start();
}

void TvxGradientAnimation::ProcessAnimation() {
    TvxGradient* g = Target();
    if (!g) return;
    const float t = NormalizedTime();
    // Points are paired by index and the shortest of the three lists sets the limit. With 4, 2 and
    // 3 points only the first two are recoloured; the others keep their colours. Only colours are
    // blended here, not the places of the points.
    const int n = std::min({g->Points()->Count(), FStartValue->Points()->Count(), FStopValue->Points()->Count()});
    for (int i = 0; i < n; ++i)
        g->Points()->Points(i)->SetColor(vxColorToStr(vxInterpolateColor(
            FStartValue->Points()->Points(i)->IntColor(), FStopValue->Points()->Points(i)->IntColor(), t)));
    // Called once after the loop, when all the paired points have their new colours.
    g->Change();
}

// --- float ------------------------------------------------------------------------------------------------

TvxFloatAnimation::TvxFloatAnimation(TComponent* AOwner) : TvxAnimation(AOwner) {}

void TvxFloatAnimation::Start() {
    ResolveOnce(Parent());
    // Without a float property FStartValue keeps its published value, even with StartFromCurrent
    // set.
    if (PPropInfo p = FloatProp(FTarget); p && FStartFromCurrent) FStartValue = float(GetFloatProp(FTarget.Object, p));
    TvxAnimation::Start();
}

void TvxFloatAnimation::Stop() {
    TvxAnimation::Stop();
    // Cleared after the inherited Stop, so anything that call still writes reaches the old target.
    // The next Start then resolves the path afresh and follows a changed PropertyName or parent,
    // unlike the other classes that use ResolveOnce.
    FTarget = {};
}

bool TvxFloatAnimation::WaitForFinish(TComponent* AOwner) {
    const TvxWaitResult alive = VxWaitWhileRunning(AOwner, this);
    // A freed animation is not touched again.
    return !alive.AnimationAlive || !Running();
}

void TvxFloatAnimation::ProcessAnimation() {
    if (PPropInfo p = FloatProp(FTarget))
        SetFloatProp(FTarget.Object, p, vxInterpolateSingle(FStartValue, FStopValue, NormalizedTime()));
}

// --- rectangle --------------------------------------------------------------------------------------------

TvxRectAnimation::TvxRectAnimation(TComponent* AOwner) : TvxAnimation(AOwner) {
    FStartValue = Create<TvxBounds>(TvxRect{});
    FStopValue = Create<TvxBounds>(TvxRect{});
    // Working rectangle for ProcessAnimation; it is not published.
    FCurrent = Create<TvxBounds>(TvxRect{});
}

TvxRectAnimation::~TvxRectAnimation() {
    FreeAndNil(FStartValue);
    FreeAndNil(FStopValue);
    FreeAndNil(FCurrent);
}

void TvxRectAnimation::SetStartValue(TvxBounds* Value) { FStartValue->Assign(Value); }
void TvxRectAnimation::SetStopValue(TvxBounds* Value) { FStopValue->Assign(Value); }

void TvxRectAnimation::Start() {
    ResolveOnce(Parent());
    if (FStartFromCurrent)
        if (TvxBounds* b = ObjectOf<TvxBounds>(FTarget)) FStartValue->Assign(b);
    TvxAnimation::Start();
}

void TvxRectAnimation::ProcessAnimation() {
    const float t = NormalizedTime();
    // The four sides are blended into FCurrent first, so the target receives a complete rectangle
    // in one Assign and not four partial changes.
    FCurrent->SetLeft(vxInterpolateSingle(FStartValue->Left(), FStopValue->Left(), t));
    FCurrent->SetTop(vxInterpolateSingle(FStartValue->Top(), FStopValue->Top(), t));
    FCurrent->SetRight(vxInterpolateSingle(FStartValue->Right(), FStopValue->Right(), t));
    FCurrent->SetBottom(vxInterpolateSingle(FStartValue->Bottom(), FStopValue->Bottom(), t));
    if (TvxBounds* b = ObjectOf<TvxBounds>(FTarget)) b->Assign(FCurrent);
}

// --- bitmaps ----------------------------------------------------------------------------------------------

TvxBitmapAnimation::TvxBitmapAnimation(TComponent* AOwner) : TvxAnimation(AOwner) {
    FStartValue = Create<TvxBitmap>(1, 1);
    FStopValue = Create<TvxBitmap>(1, 1);
    FCurrent = Create<TvxBitmap>(1, 1);
}

TvxBitmapAnimation::~TvxBitmapAnimation() {
    FreeAndNil(FStartValue);
    FreeAndNil(FStopValue);
    FreeAndNil(FCurrent);
}

void TvxBitmapAnimation::SetStartValue(TvxBitmap* Value) { FStartValue->Assign(Value); }
void TvxBitmapAnimation::SetStopValue(TvxBitmap* Value) { FStopValue->Assign(Value); }

void TvxBitmapAnimation::ProcessAnimation() {
    // Resolved at every step, so a changed PropertyName takes effect during a run.
    TvxBitmap* b = ObjectOf<TvxBitmap>(vxResolvePropertyPath(Parent(), FPropertyName));
    if (!b) return;
    const float t = NormalizedTime();
    TvxBitmap* base = FInverse ? FStopValue : FStartValue;
    TvxBitmap* over = FInverse ? FStartValue : FStopValue;
    FCurrent->Assign(base);
    if (TvxCanvas* canvas = FCurrent->Canvas(); canvas && canvas->BeginScene()) {
        canvas->Clear(0);
        // The weight is t when the stop bitmap is drawn and 1 - t when the start bitmap is. At t =
        // 0.25 that makes 0.25 for the stop bitmap, or 0.75 for the start bitmap with FInverse.
        canvas->DrawBitmap(over, TvxRect{0, 0, float(FCurrent->Width()), float(FCurrent->Height())},
                           TvxRect{0, 0, float(over->Width()), float(over->Height())}, FInverse ? 1 - t : t,
                           false, 1);
        canvas->EndScene();
    }
    // Runs even when no canvas scene could be opened; FCurrent then still holds the base bitmap
    // assigned above.
    b->Assign(FCurrent);
}

TvxBitmapListAnimation::TvxBitmapListAnimation(TComponent* AOwner) : TvxAnimation(AOwner) {
    FAnimationBitmap = Create<TvxBitmap>(0, 0);
    FWork = Create<TvxBitmap>(0, 0);
}

TvxBitmapListAnimation::~TvxBitmapListAnimation() {
    FreeAndNil(FAnimationBitmap);
    FreeAndNil(FWork);
}

void TvxBitmapListAnimation::SetAnimationBitmap(TvxBitmap* Value) { FAnimationBitmap->Assign(Value); }

void TvxBitmapListAnimation::ProcessAnimation() {
    TvxBitmap* b = ObjectOf<TvxBitmap>(vxResolvePropertyPath(Parent(), FPropertyName));
    // The count check also protects the division by FAnimationCount below.
    if (!b || FAnimationCount < 1) return;
    // With 5 frames the range is 0 to 4: t = 0.5 gives frame 2 and t = 0.99 gives 3.96, cut to 3.
    // The last frame appears only when t reaches 1.
    const int index = int(std::trunc(vxInterpolateSingle(0, float(FAnimationCount - 1), NormalizedTime())));
    // Integer division: a bitmap 322 wide with 5 frames gives 64 per frame, frame 2 spans 128 to
    // 192, and the last 2 columns are not used.
    const int frameWidth = FAnimationBitmap->Width() / FAnimationCount;
    // One frame fills the target: frames lie side by side in the animation bitmap.
    FWork->SetSize(b->Width(), b->Height());
    // Empties the work bitmap so that nothing of an earlier frame lies beneath the one drawn next.
    FWork->Clear(0);
    const TvxRect src{float(frameWidth * index), 0, float(frameWidth * (index + 1)), float(FAnimationBitmap->Height())};
    FWork->DrawBitmap(FAnimationBitmap, src, FWork->BoundsRect(), 1, false);
    b->Assign(FWork);
}

// --- key frames -------------------------------------------------------------------------------------------

void TvxKey::SetKey(float Value) { FKey = std::clamp(Value, 0.0f, 1.0f); }

bool TvxKeys::FindKeys(float T, TvxKey*& K1, TvxKey*& K2) const {
    if (Count() < 2) return false;
    for (int i = 0; i + 1 < Count(); ++i) {
        auto* a = static_cast<TvxKey*>(Items(i));
        auto* b = static_cast<TvxKey*>(Items(i + 1));
        if (a->Key() <= T && T <= b->Key()) {
            K1 = a;
            K2 = b;
            return true;
        }
    }
    return false;
}

namespace {

// u between the enclosing keys; false when none enclose t or they sit at one time.
bool KeySpan(TvxKeys* keys, float t, TvxKey*& k1, TvxKey*& k2, float& u) {
    // FindKeys has to succeed before k1 and k2 are read. The equality test keeps the division
    // below from dividing by zero.
    if (!keys->FindKeys(t, k1, k2) || k2->Key() - k1->Key() == 0) return false;
    // For keys at 0.2 and 0.6, t = 0.3 gives u = 0.1 / 0.4 = 0.25.
    u = (t - k1->Key()) / (k2->Key() - k1->Key());
    return true;
}

} // namespace

TvxColorKeyAnimation::TvxColorKeyAnimation(TComponent* AOwner) : TvxAnimation(AOwner) {
    // The item class makes the collection create TvxColorKey items, which the static_casts in
    // Start and ProcessAnimation rely on.
    FKeys = Create<TvxKeys>(TvxColorKey::StaticClass());
}

TvxColorKeyAnimation::~TvxColorKeyAnimation() { FreeAndNil(FKeys); }

void TvxColorKeyAnimation::SetKeys(TvxKeys* Value) { FKeys->Assign(Value); }

void TvxColorKeyAnimation::Start() {
    ResolveOnce(Parent());
    TvxColor current;
    // Overwrites the value of the first key in collection order, whatever its time, and the key
    // keeps that value after the run.
    if (FStartFromCurrent && FKeys->Count() > 0 && ReadColor(FTarget, current))
        static_cast<TvxColorKey*>(FKeys->Items(0))->SetValue(vxColorToStr(current));
    TvxAnimation::Start();
}

void TvxColorKeyAnimation::ProcessAnimation() {
    TvxKey *k1 = nullptr, *k2 = nullptr;
    float u = 0;
    // Before the first key or after the last one there is no span, so the property keeps the
    // colour it last had.
    if (!KeySpan(FKeys, NormalizedTime(), k1, k2, u)) return;
    WriteColor(FTarget, vxInterpolateColor(vxStrToColor(static_cast<TvxColorKey*>(k1)->Value()),
                                           vxStrToColor(static_cast<TvxColorKey*>(k2)->Value()), u));
}

TvxFloatKeyAnimation::TvxFloatKeyAnimation(TComponent* AOwner) : TvxAnimation(AOwner) {
    // As with the colour keys, the item class is what makes the casts to TvxFloatKey valid.
    FKeys = Create<TvxKeys>(TvxFloatKey::StaticClass());
}

TvxFloatKeyAnimation::~TvxFloatKeyAnimation() { FreeAndNil(FKeys); }

void TvxFloatKeyAnimation::SetKeys(TvxKeys* Value) { FKeys->Assign(Value); }

void TvxFloatKeyAnimation::Start() {
    ResolveOnce(Parent());
    // The count is checked because Items(0) needs at least one key; an empty list is simply
    // started without a captured value.
    if (PPropInfo p = FloatProp(FTarget); p && FStartFromCurrent && FKeys->Count() > 0)
        static_cast<TvxFloatKey*>(FKeys->Items(0))->SetValue(float(GetFloatProp(FTarget.Object, p)));
    TvxAnimation::Start();
}

void TvxFloatKeyAnimation::ProcessAnimation() {
    TvxKey *k1 = nullptr, *k2 = nullptr;
    float u = 0;
    PPropInfo p = FloatProp(FTarget);
    // Both conditions must hold before k1 and k2 are used; otherwise the step writes nothing.
    if (!p || !KeySpan(FKeys, NormalizedTime(), k1, k2, u)) return;
    SetFloatProp(FTarget.Object, p,
                 vxInterpolateSingle(static_cast<TvxFloatKey*>(k1)->Value(), static_cast<TvxFloatKey*>(k2)->Value(), u));
}

// --- path -------------------------------------------------------------------------------------------------

TvxPathAnimation::TvxPathAnimation(TComponent* AOwner) : TvxAnimation(AOwner) { FPath = Create<TvxPathData>(); }

TvxPathAnimation::~TvxPathAnimation() {
    FreeAndNil(FSpline);
    FreeAndNil(FPath);
}

void TvxPathAnimation::SetPath(TvxPathData* Value) { FPath->Assign(Value); }

void TvxPathAnimation::Start() {
    TvxAnimation::Start();
    // The curve is rebuilt at every Start, so a change to Path during a run shows at the next one.
    // Dropping the old spline and points first means that without a canvas, or with fewer than two
    // points, ProcessAnimation has no spline and returns.
    FreeAndNil(FSpline);
    FPolygon.clear();
    if (FScene && FScene->GetCanvas()) {
        TvxPoint size;
        FPath->FlattenToPolygon(FPolygon, size, 0.25f);
        if (FPolygon.size() > 1) {
            // ClosePolygon entries are markers, not places, and would pull the curve off the path.
            // Each takes the point before it: (0,0), (10,0), marker becomes (0,0), (10,0), (10,0).
            // The loop starts at 1 because it reads the entry before, and the number of points
            // stays the same.
            for (size_t i = 1; i < FPolygon.size(); ++i)
                if (FPolygon[i] == ClosePolygon) FPolygon[i] = FPolygon[i - 1];
            FSpline = Create<TvxSpline>(FPolygon);
        }
    }
    FObject = Parent() ? Parent()->Visual() : nullptr;
    // The origin of the movement: the path's coordinates are added to it at each step.
    if (FObject) FStart = {FObject->Position()->X(), FObject->Position()->Y()};
}

void TvxPathAnimation::ProcessAnimation() {
    if (FPolygon.empty() || !FObject || !FSpline) return;
    const float t = NormalizedTime();
    const TvxPoint old{FObject->Position()->X(), FObject->Position()->Y()};
    float x = 0, y = 0;
    // The curve is addressed in points, not in 0..1: with 9 points t = 0.5 asks for position 4.5.
    // If that yields (10, 0) and FStart is (100, 50), the object goes to (110, 50).
    FSpline->SplineXY(float(FPolygon.size()) * t, x, y);
    FObject->Position()->SetX(x + FStart.X);
    FObject->Position()->SetY(y + FStart.Y);
    const float nx = FObject->Position()->X(), ny = FObject->Position()->Y();
    // The direction comes from this step's movement, so the old position is read before the new
    // one is set. Both coordinates must have changed, which also keeps a zero-length vector out of
    // the angle calculation; otherwise the last angle stays.
    if (FRotate && t > 0 && t < 1 && nx != old.X && ny != old.Y) {
        const TvxVector v = vxVector(nx - old.X, ny - old.Y);
        // The arc cosine gives 0 to 180 degrees from the +Y axis without a side, so the sign of
        // v.X chooses it. A forward step (3, 3) gives a = 45 and an angle of -45. Going back over
        // it with FInverse, (-3, -3) gives a = 135 and 135 + 180 = 315, the same heading, so the
        // object does not flip round.
        const float a = float(std::acos(vxVectorAngleCosine(v, vxVector(0, 1))) * 180 / 3.14159265358979323846);
        if (!FInverse) FObject->SetRotateAngle(v.X < 0 ? a : -a);
        else FObject->SetRotateAngle(v.X < 0 ? a + 180 : 180 - a);
    }
}

// It has no step of its own to show, so the inherited duration is cut to a tiny value.
TvxPathSwitcher::TvxPathSwitcher(TComponent* AOwner) : TvxAnimation(AOwner) { FDuration = 0.001; }

void RegisterPropertyAnimations() {
    RegisterVXObjectsOnce("Animations",
                          {TvxColorAnimation::StaticClass(), TvxGradientAnimation::StaticClass(),
                           TvxFloatAnimation::StaticClass(), TvxRectAnimation::StaticClass(),
                           TvxBitmapAnimation::StaticClass(), TvxBitmapListAnimation::StaticClass(),
                           TvxColorKeyAnimation::StaticClass(), TvxFloatKeyAnimation::StaticClass(),
                           TvxPathAnimation::StaticClass(), TvxPathSwitcher::StaticClass()});
    // Keys are collection items and not scene objects, so they are registered apart from the list
    // above.
    RegisterClasses({TvxKey::StaticClass(), TvxColorKey::StaticClass(), TvxFloatKey::StaticClass()});
    // Fills the class slots through which code elsewhere makes float, colour and rectangle
    // animations, so this must run before those are used.
    TvxAnimationClasses& classes = VxAnimationClasses();
    classes.FloatAnimation = TvxFloatAnimation::StaticClass();
    classes.ColorAnimation = TvxColorAnimation::StaticClass();
    classes.RectAnimation = TvxRectAnimation::StaticClass();
}

} // namespace zf
