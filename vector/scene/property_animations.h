#pragma once
// The concrete animations of a scene: each is a child of the object it animates and changes one published
// property reached by a dotted path from that object ("Fill.Color", "Position.X"), interpolating between a
// start and a stop value (colours, gradients, numbers, rectangles, bitmaps, key frames) or moving its
// parent along a path. Styles use them for hover and press looks; AnimateFloat and kin make them in code.

#include <string>

#include "rtl/collection.h"
#include "vector/core/types.h"
#include "vector/scene/animations.h"

namespace zf {

class TvxBitmap;
class TvxBounds;
class TvxGradient;
class TvxPathData;
class TvxSpline;

// The resolved end of a property path: the object holding the property and its name.
struct TvxPropertyTarget {
    TObject* Object = nullptr;
    std::string Name;
    bool Resolved() const { return Object != nullptr; }
};
// Walks the path from ARoot: every part before the last "." that names a class property moves on to that
// object; parts that name none are skipped.
TvxPropertyTarget vxResolvePropertyPath(TObject* ARoot, const std::string& APath);

// The property path, the start-from-current switch and the resolved target that most animations share.
class TvxAnimatedProperty {
public:
    const std::string& PropertyName() const { return FPropertyName; }
    void SetPropertyName(const std::string& Value) { FPropertyName = Value; }
    bool StartFromCurrent() const { return FStartFromCurrent; }
    void SetStartFromCurrent(bool Value) { FStartFromCurrent = Value; }

protected:
    // Resolves the path from ARoot once; the target then stays for later runs.
    void ResolveOnce(TObject* ARoot) {
        if (!FTarget.Resolved()) FTarget = vxResolvePropertyPath(ARoot, FPropertyName);
    }

    std::string FPropertyName;
    bool FStartFromCurrent = false;
    TvxPropertyTarget FTarget;
};

class TvxColorAnimation : public TvxAnimation, public TvxAnimatedProperty {
    ZF_CLASS(TvxColorAnimation, TvxAnimation)
public:
    explicit TvxColorAnimation(TComponent* AOwner = nullptr);
    void Start() override;
    void ProcessAnimation() override;

    std::string StartValue() const;
    void SetStartValue(const std::string& Value);
    std::string StopValue() const;
    void SetStopValue(const std::string& Value);

private:
    TvxColor FStart = 0xFFFFFFFF;
    TvxColor FStop = 0xFFFFFFFF;
};

class TvxGradientAnimation : public TvxAnimation, public TvxAnimatedProperty {
    ZF_CLASS(TvxGradientAnimation, TvxAnimation)
public:
    explicit TvxGradientAnimation(TComponent* AOwner = nullptr);
    ~TvxGradientAnimation() override;
    void Start() override;
    void ProcessAnimation() override;

    TvxGradient* StartValue() const { return FStartValue; }
    void SetStartValue(TvxGradient* Value);
    TvxGradient* StopValue() const { return FStopValue; }
    void SetStopValue(TvxGradient* Value);

private:
    TvxGradient* Target();

    TvxGradient* FStartValue = nullptr; // owned
    TvxGradient* FStopValue = nullptr;  // owned
};

class TvxFloatAnimation : public TvxAnimation, public TvxAnimatedProperty {
    ZF_CLASS(TvxFloatAnimation, TvxAnimation)
public:
    explicit TvxFloatAnimation(TComponent* AOwner = nullptr);
    void Start() override;
    // Forgets the target, so the next Start looks it up again.
    void Stop() override;
    void ProcessAnimation() override;
    // Handles the application's messages while the animation runs, until the application terminates or
    // AOwner is being destroyed; true when the animation no longer runs.
    bool WaitForFinish(TComponent* AOwner);

    float StartValue() const { return FStartValue; }
    void SetStartValue(float Value) { FStartValue = Value; }
    float StopValue() const { return FStopValue; }
    void SetStopValue(float Value) { FStopValue = Value; }

private:
    float FStartValue = 0;
    float FStopValue = 0;
};

class TvxRectAnimation : public TvxAnimation, public TvxAnimatedProperty {
    ZF_CLASS(TvxRectAnimation, TvxAnimation)
public:
    explicit TvxRectAnimation(TComponent* AOwner = nullptr);
    ~TvxRectAnimation() override;
    void Start() override;
    void ProcessAnimation() override;

    TvxBounds* StartValue() const { return FStartValue; }
    void SetStartValue(TvxBounds* Value);
    TvxBounds* StopValue() const { return FStopValue; }
    void SetStopValue(TvxBounds* Value);

private:
    TvxBounds* FStartValue = nullptr; // owned
    TvxBounds* FStopValue = nullptr;  // owned
    TvxBounds* FCurrent = nullptr;    // owned
};

class TvxBitmapAnimation : public TvxAnimation {
    ZF_CLASS(TvxBitmapAnimation, TvxAnimation)
public:
    explicit TvxBitmapAnimation(TComponent* AOwner = nullptr);
    ~TvxBitmapAnimation() override;
    // Cross-fades StartValue into StopValue (or back, with Inverse) into the target bitmap.
    void ProcessAnimation() override;

    const std::string& PropertyName() const { return FPropertyName; }
    void SetPropertyName(const std::string& Value) { FPropertyName = Value; }
    TvxBitmap* StartValue() const { return FStartValue; }
    void SetStartValue(TvxBitmap* Value);
    TvxBitmap* StopValue() const { return FStopValue; }
    void SetStopValue(TvxBitmap* Value);

private:
    std::string FPropertyName;
    TvxBitmap* FStartValue = nullptr; // owned
    TvxBitmap* FStopValue = nullptr;  // owned
    TvxBitmap* FCurrent = nullptr;    // owned
};

class TvxBitmapListAnimation : public TvxAnimation {
    ZF_CLASS(TvxBitmapListAnimation, TvxAnimation)
public:
    explicit TvxBitmapListAnimation(TComponent* AOwner = nullptr);
    ~TvxBitmapListAnimation() override;
    // Shows frame trunc(t * (AnimationCount - 1)) of the frames laid side by side in AnimationBitmap.
    void ProcessAnimation() override;

    const std::string& PropertyName() const { return FPropertyName; }
    void SetPropertyName(const std::string& Value) { FPropertyName = Value; }
    int AnimationCount() const { return FAnimationCount; }
    void SetAnimationCount(int Value) { FAnimationCount = Value; }
    TvxBitmap* AnimationBitmap() const { return FAnimationBitmap; }
    void SetAnimationBitmap(TvxBitmap* Value);

private:
    std::string FPropertyName;
    int FAnimationCount = 1;
    TvxBitmap* FAnimationBitmap = nullptr; // owned
    TvxBitmap* FWork = nullptr;            // owned
};

// --- key frames ---

class TvxKey : public TCollectionItem {
    ZF_CLASS(TvxKey, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    float Key() const { return FKey; }
    // Limited to 0..1.
    void SetKey(float Value);

private:
    float FKey = 0;
};

class TvxColorKey : public TvxKey {
    ZF_CLASS(TvxColorKey, TvxKey)
public:
    using TvxKey::TvxKey;
    const std::string& Value() const { return FValue; }
    void SetValue(const std::string& V) { FValue = V; }

private:
    std::string FValue;
};

class TvxFloatKey : public TvxKey {
    ZF_CLASS(TvxFloatKey, TvxKey)
public:
    using TvxKey::TvxKey;
    float Value() const { return FValue; }
    void SetValue(float V) { FValue = V; }

private:
    float FValue = 0;
};

class TvxKeys : public TCollection {
    ZF_CLASS(TvxKeys, TCollection)
public:
    explicit TvxKeys(TClass AKeyClass = TvxKey::StaticClass()) : TCollection(AKeyClass) {}
    // The first neighbours i, i + 1 in collection order with K1.Key <= T <= K2.Key; false with fewer than
    // two keys or when no pair encloses T.
    bool FindKeys(float T, TvxKey*& K1, TvxKey*& K2) const;
};

class TvxColorKeyAnimation : public TvxAnimation, public TvxAnimatedProperty {
    ZF_CLASS(TvxColorKeyAnimation, TvxAnimation)
public:
    explicit TvxColorKeyAnimation(TComponent* AOwner = nullptr);
    ~TvxColorKeyAnimation() override;
    void Start() override;
    void ProcessAnimation() override;

    TvxKeys* Keys() const { return FKeys; }
    void SetKeys(TvxKeys* Value);

private:
    TvxKeys* FKeys = nullptr; // owned
};

class TvxFloatKeyAnimation : public TvxAnimation, public TvxAnimatedProperty {
    ZF_CLASS(TvxFloatKeyAnimation, TvxAnimation)
public:
    explicit TvxFloatKeyAnimation(TComponent* AOwner = nullptr);
    ~TvxFloatKeyAnimation() override;
    void Start() override;
    void ProcessAnimation() override;

    TvxKeys* Keys() const { return FKeys; }
    void SetKeys(TvxKeys* Value);

private:
    TvxKeys* FKeys = nullptr; // owned
};

// Moves its visual parent along Path (relative to where the parent stood at Start), turning it along the
// way with Rotate.
class TvxPathAnimation : public TvxAnimation {
    ZF_CLASS(TvxPathAnimation, TvxAnimation)
public:
    explicit TvxPathAnimation(TComponent* AOwner = nullptr);
    ~TvxPathAnimation() override;
    void Start() override;
    void ProcessAnimation() override;

    TvxPathData* Path() const { return FPath; }
    void SetPath(TvxPathData* Value);
    bool Rotate() const { return FRotate; }
    void SetRotate(bool Value) { FRotate = Value; }

private:
    TvxPathData* FPath = nullptr; // owned
    bool FRotate = false;
    TvxPolygon FPolygon;
    TvxVisualObject* FObject = nullptr;
    TvxPoint FStart;
    TvxSpline* FSpline = nullptr; // owned
};

// Keeps two path texts for the styles; animates nothing.
class TvxPathSwitcher : public TvxAnimation {
    ZF_CLASS(TvxPathSwitcher, TvxAnimation)
public:
    explicit TvxPathSwitcher(TComponent* AOwner = nullptr);
    const std::string& PropertyName() const { return FPropertyName; }
    void SetPropertyName(const std::string& Value) { FPropertyName = Value; }
    const std::string& PathTrue() const { return FPathTrue; }
    void SetPathTrue(const std::string& Value) { FPathTrue = Value; }
    const std::string& PathFalse() const { return FPathFalse; }
    void SetPathFalse(const std::string& Value) { FPathFalse = Value; }

private:
    std::string FPropertyName;
    std::string FPathTrue;
    std::string FPathFalse;
};

// Registers the animation classes for streaming and gives AnimateFloat and kin theirs.
void RegisterPropertyAnimations();

} // namespace zf
