#pragma once
// Layouts that only arrange their children: TvxGridLayout puts them in equal cells that wrap,
// TvxScaledLayout draws them stretched from a design size to its present size, TvxSplitLayout is a plain
// container of its own class, and TvxNonVXLayout keeps a window control of the host form on its place in
// the scene. (The plain TvxLayout is the scene layer's.)

#include "vector/controls/tracks.h"
#include "vector/scene/background.h"

namespace zf {

class TControl;
class TvxTimer;

class TvxGridLayout : public TvxVisualObject {
    ZF_CLASS(TvxGridLayout, TvxVisualObject)
public:
    using TvxVisualObject::TvxVisualObject;
    // Every visual child, hidden ones too, gets the next cell; the children's own alignment is ignored.
    void Realign() override;
    float ItemWidth() const { return FItemWidth; }
    void SetItemWidth(float Value);
    float ItemHeight() const { return FItemHeight; }
    void SetItemHeight(float Value);
    TvxOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TvxOrientation Value);

private:
    float FItemWidth = 64;
    float FItemHeight = 64;
    TvxOrientation FOrientation = vxHorizontal;
};

class TvxScaledLayout : public TvxVisualObject {
    ZF_CLASS(TvxScaledLayout, TvxVisualObject)
public:
    explicit TvxScaledLayout(TComponent* AOwner = nullptr);
    void SetHeight(float Value) override;
    void SetWidth(float Value) override;
    TvxMatrix ChildrenMatrix() override;
    void Paint() override;
    void Realign() override;
    float OriginalWidth() const { return FOriginalWidth; }
    // Never below 1.
    void SetOriginalWidth(float Value);
    float OriginalHeight() const { return FOriginalHeight; }
    void SetOriginalHeight(float Value);

private:
    float FOriginalWidth = 50;
    float FOriginalHeight = 50;
};

class TvxSplitLayout : public TvxVisualObject {
    ZF_CLASS(TvxSplitLayout, TvxVisualObject)
public:
    using TvxVisualObject::TvxVisualObject;
};

class TvxNonVXLayout : public TvxLayout {
    ZF_CLASS(TvxNonVXLayout, TvxLayout)
public:
    explicit TvxNonVXLayout(TComponent* AOwner = nullptr);
    ~TvxNonVXLayout() override;
    void ParentVisibleChanged(bool Value) override;
    void SetVisible(bool Value) override;
    void RecalcAbsolute() override;
    bool CheckParentVisible() override;
    void Realign() override;
    // Places the hosted control on the layout's scene rectangle, rounded to whole pixels.
    virtual void UpdateNonVXControl();
    TControl* NonVXControl() const { return FNonVXControl; }
    void SetNonVXControl(TControl* Value);
    TvxTimer* Timer() const { return FTimer; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TControl* FNonVXControl = nullptr;
    TvxTimer* FTimer = nullptr; // owned
};

} // namespace zf
