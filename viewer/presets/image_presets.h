#pragma once
// Image presets: looks (named recipes) shown as a grid of cells under a title bar. Each cell shows the
// current picture with its recipe applied, its name and how often it was chosen; choosing a cell raises
// OnSelect with its recipe. Previews render in place or, with UseService, on the preset service's workers.

#include <functional>

#include "controls/mac_list_box.h"
#include "vector/core/canvas.h"
#include "vector/scene/control.h"

namespace zf {

class TRecipe;
class TvxBitmap;
class TvxBrush;
class TvxPosition;
class TvxBitmap32;
class TvxImagePresetList;
class TvxLayout;
class TvxMacListBox;
class TvxMacTextBox;

using TvxPresetRenderEvent = std::function<void(TObject* Sender, TvxBitmap32* Bitmap)>;
using TvxPresetSelectEvent = std::function<void(TObject* Sender, TRecipe* Recipe)>;

class TvxImagePreset : public TvxMacListBoxItem {
    ZF_CLASS(TvxImagePreset, TvxMacListBoxItem)
public:
    using TvxMacListBoxItem::TvxMacListBoxItem;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void Realign() override;
    // The name is the title bar's text.
    std::string GetText() const override;
    void SetText(const std::string& Value) override;

    TRecipe* Recipe() const { return FRecipe; }
    // The picture shown in the cell; rendering applies the recipe to it.
    TvxBitmap32* Preview() const { return FPreview; }
    TvxBitmap32* SourceBitmap() const { return FSourceBitmap; }
    // Applied to a copy of the preview before drawing when not empty; SetMask copies it in.
    TvxBitmap* Mask() const { return FMask; }
    void SetMask(TvxBitmap* Value);
    // The outline around the drawn preview; drawn unless its style is none. A change repaints.
    TvxBrush* Border() const { return FBorder; }
    float BorderThickness() const { return FBorderThickness; }
    void SetBorderThickness(float Value);
    TvxStrokeCap BorderCap() const { return FBorderCap; }
    void SetBorderCap(TvxStrokeCap Value);
    TvxStrokeDash BorderDash() const { return FBorderDash; }
    void SetBorderDash(TvxStrokeDash Value);
    TvxStrokeJoin BorderJoin() const { return FBorderJoin; }
    void SetBorderJoin(TvxStrokeJoin Value);
    // Rounded corners of the drawn preview (both above 0 to round).
    float XRadius() const { return FXRadius; }
    void SetXRadius(float Value);
    float YRadius() const { return FYRadius; }
    void SetYRadius(float Value);
    // A change applies the bounds again and repaints.
    TvxPosition* Scale() const { return FScale; }
    TvxMacTextBox* Title() const { return FTitle; }
    int UseCount() const { return FUseCount; }
    void SetUseCount(int Value);
    bool Rendered() const { return FRendered; }
    void SetRendered(bool Value);
    bool NeedsRender() const { return FNeedsRender; }
    const TvxRect& ImageRect() const { return FImageRect; }
    const TvxRect& DrawRect() const { return FDrawRect; }
    // Which render request a delivered preview answers: a newer request makes older results stale.
    int64_t RenderTicket() const { return FRenderTicket; }
    TvxImagePresetList* List() const;
    void SetOnRender(TvxPresetRenderEvent Value) { FOnRender = std::move(Value); }

    virtual void UpdateImageRect();
    // Applies the recipe to the preview, in place or through the preset service.
    virtual void RequestRender();
    virtual void InvalidatePreview();

private:
    void PaintUseCount();
    // The preview through a rounded rectangle of the radii, the size of D.
    void DrawRounded(TvxCanvas* Canvas, TvxBitmap* Shown, const TvxRect& D);

    TRecipe* FRecipe = nullptr;           // owned
    TvxBitmap32* FPreview = nullptr;      // owned
    TvxBitmap32* FSourceBitmap = nullptr; // owned
    TvxBitmap* FMask = nullptr;           // owned
    TvxMacTextBox* FTitle = nullptr;      // owned child
    TvxBrush* FBorder = nullptr;          // owned
    TvxPosition* FScale = nullptr;        // owned
    float FBorderThickness = 1;
    TvxStrokeCap FBorderCap = vxCapFlat;
    TvxStrokeDash FBorderDash = vxDashSolid;
    TvxStrokeJoin FBorderJoin = vxJoinMiter;
    float FXRadius = 0, FYRadius = 0;
    int FUseCount = 0;
    bool FRendered = false;
    bool FNeedsRender = true;
    int64_t FRenderTicket = 0;
    TvxRect FImageRect{}, FDrawRect{};
    TvxPresetRenderEvent FOnRender;
};

class TvxImagePresetList : public TvxControl {
    ZF_CLASS(TvxImagePresetList, TvxControl)
public:
    using TvxControl::TvxControl;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;
    void EndUpdate() override;

    // The picture whose proportions the cells follow (not owned; nullptr: 3 wide by 4 high).
    TvxBitmap32* SourceImage() const { return FSourceImage; }
    void SetSourceImage(TvxBitmap32* Value);
    // The source picture scaled to the cell width.
    TvxBitmap32* Thumbnail() const { return FThumbnail; }
    TvxMacTextBox* Header() const { return FHeader; }
    TvxMacListBox* ListBox() const { return FListBox; }
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    uint8_t ClickMode() const { return FClickMode; }
    void SetClickMode(uint8_t Value) { FClickMode = Value; }
    bool UseService() const { return FUseService; }
    void SetUseService(bool Value) { FUseService = Value; }
    TvxImagePreset* Selected() const { return FSelected; }
    const std::vector<std::pair<std::string, TvxImagePreset*>>& UsedNames() const { return FUsedNames; }
    void SetOnSelect(TvxPresetSelectEvent Value) { FOnSelect = std::move(Value); }

    virtual void DoSelect();
    virtual TvxImagePreset* AddPreset();
    // Lays the cells out for the content's width and the source's proportions.
    void UpdateLayout();
    // What a click on the list box does.
    void ListClick();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TvxBitmap32* FSourceImage = nullptr;
    TvxBitmap32* FThumbnail = nullptr; // owned
    TvxMacTextBox* FHeader = nullptr;
    TvxLayout* FContent = nullptr;
    TvxMacListBox* FListBox = nullptr;
    int FColumns = 2;
    uint8_t FClickMode = 1;
    bool FUseService = false;
    TvxImagePreset* FSelected = nullptr;
    std::vector<std::pair<std::string, TvxImagePreset*>> FUsedNames;
    TvxPresetSelectEvent FOnSelect;
};

} // namespace zf
