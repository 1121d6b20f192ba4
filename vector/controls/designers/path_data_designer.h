#pragma once
// TvxPathDataDesigner: the modal editor of a path's text (SVG-like path data): a memo for the text and a
// preview of the shape that follows every edit. Whoever shows it fills the memo and reads it after OK.

#include "platform/lcl/forms.h"

namespace zf {

class TvxBackground;
class TvxButton;
class TvxLabel;
class TvxLayout;
class TvxMemo;
class TvxPath;
class TvxScene;

class TvxPathDataDesigner : public TForm {
    ZF_CLASS(TvxPathDataDesigner, TForm)
public:
    explicit TvxPathDataDesigner(TComponent* AOwner = nullptr);
    ~TvxPathDataDesigner() override;
    void AfterConstruction() override;

    // Handlers.
    void PathDataChange(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button1Click(TObject* Sender);

    TvxScene* Scene() const { return FScene; }
    TvxMemo* PathData() const { return FPathData; }
    TvxLayout* previewLayout() const { return FPreviewLayout; }
    TvxPath* previewPath() const { return FPreviewPath; }

private:
    TvxScene* FScene = nullptr;
    TvxBackground* FRoot = nullptr;
    TvxMemo* FPathData = nullptr;
    TvxLayout* FPreviewLayout = nullptr;
    TvxPath* FPreviewPath = nullptr;
};

// The open path designer; nullptr while none is open.
extern TvxPathDataDesigner* vxPathDataDesigner;

} // namespace zf
