#pragma once
// TvxBitmapEditor: the modal window that picks and trims a picture for a kit bitmap: load a picture file,
// view it at a scale, mark a crop with a selection frame, resize, clear or save it, and hand it back. The
// crop is applied only when the result is handed back (AssignToBitmap), clipped to the picture.

#include <string>

#include "platform/lcl/forms.h"
#include "vector/core/bitmap.h"
#include "vector/scene/object.h"

namespace zf {

class TvxBackground;
class TvxButton;
class TvxGroupBox;
class TvxLabel;
class TvxLayout;
class TvxNumberBox;
class TvxPaintBox;
class TvxPanel;
class TvxScene;
class TvxScrollBox;
class TvxSelection;
class TvxTrack;
class TSaveDialog;

class TvxBitmapEditor : public TForm {
    ZF_CLASS(TvxBitmapEditor, TForm)
public:
    explicit TvxBitmapEditor(TComponent* AOwner = nullptr);
    ~TvxBitmapEditor() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // The scale in percent.
    float BitmapScale() const;
    // A copy of Source becomes the picture; editing and OK are enabled for a picture wider than one pixel.
    // Nothing for nullptr.
    void AssignFromBitmap(TvxBitmap* Source);
    // The picture, or the part under the crop frame clipped to the picture, into Dest; nothing for nullptr.
    void AssignToBitmap(TvxBitmap* Dest);
    // Reads a picture file (the picture stays as it was and EInvalidGraphic is raised when it cannot be read).
    void LoadPicture(const std::string& FileName);

    // Handlers.
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void btnSaveClick(TObject* Sender);
    void btnPasteClick(TObject* Sender);
    void Button3Click(TObject* Sender);
    void btnFitClick(TObject* Sender);
    void btnOriginalClick(TObject* Sender);
    void trackScaleChange(TObject* Sender);
    void trackScaleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void PreviewPaint(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect);
    void cropButtonClick(TObject* Sender);
    void btnResizeClick(TObject* Sender);
    void newWidthChange(TObject* Sender);
    void newHeightChange(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button5Click(TObject* Sender);

    // The parts.
    TvxBitmap* WorkBitmap() const { return FBitmap; }
    const std::string& FileName() const { return FFileName; }
    // Only the name kept for saving; nothing is read.
    void SetFileName(const std::string& Value) { FFileName = Value; }
    TvxScene* Scene() const { return FScene; }
    TvxTrack* trackScale() const { return FTrackScale; }
    TvxLabel* labelScale() const { return FLabelScale; }
    TvxLayout* editControl() const { return FEditControl; }
    TvxButton* btnOk() const { return FBtnOk; }
    TvxButton* cropButton() const { return FCropButton; }
    TvxScrollBox* ScrollBox1() const { return FScrollBox; }
    TvxPaintBox* Preview() const { return FPreview; }
    TvxSelection* CropSelection() const { return FSelection; }
    TvxBackground* resizeLayout() const { return FResizeLayout; }
    TvxNumberBox* newWidth() const { return FNewWidth; }
    TvxNumberBox* newHeight() const { return FNewHeight; }
    TSaveDialog* SaveDialog1() const { return FSaveDialog; }

private:
    void BuildScene();
    void BitmapSizeChanged();
    void SetScale(float Value);
    float Scale() const;
    void SlideResizeAway();

    TvxBitmap* FBitmap = nullptr; // owned
    TvxRect FBitmapRect{};
    std::string FFileName;
    float FPrevScale = 1;
    bool FInSizeLink = false;
    TvxScene* FScene = nullptr;
    TvxBackground* FRoot = nullptr;
    TvxLayout* FRight = nullptr;
    TvxButton* FBtnOk = nullptr;
    TvxButton* FButton2 = nullptr;
    TvxButton* FButton1 = nullptr;
    TvxButton* FBtnSave = nullptr;
    TvxButton* FBtnPaste = nullptr;
    TvxLayout* FEditControl = nullptr;
    TvxButton* FButton3 = nullptr;
    TvxButton* FBtnResize = nullptr;
    TvxButton* FCropButton = nullptr;
    TvxLabel* FLabelScale = nullptr;
    TvxTrack* FTrackScale = nullptr;
    TvxButton* FBtnFit = nullptr;
    TvxButton* FBtnOriginal = nullptr;
    TvxPanel* FRectangle1 = nullptr;
    TvxScrollBox* FScrollBox = nullptr;
    TvxPaintBox* FPreview = nullptr;
    TvxSelection* FSelection = nullptr; // owned by the form while it exists
    TvxBackground* FResizeLayout = nullptr;
    TvxNumberBox* FNewWidth = nullptr;
    TvxNumberBox* FNewHeight = nullptr;
    TSaveDialog* FSaveDialog = nullptr;
};

// The open bitmap editor (the one the brush designer shows); nullptr while none is open.
extern TvxBitmapEditor* vxBitmapEditor;

} // namespace zf
