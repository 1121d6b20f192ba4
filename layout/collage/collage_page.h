#pragma once
// Collage pages and the collage: a page is a rectangle with margins, an optional background texture, an
// optional header and footer and its slots; the collage is the layout being printed or shown, its pages and
// the defaults a new page takes over.

#include <string>

#include "framework/xom_model.h"
#include "layout/collage/collage_slot.h"
#include "layout/bitmap/transforms.h"
#include "layout/collage/collage_texts.h"

namespace zf {

class TCollage;
class TCollagePages;
class TcvImageViewer;

class TCollagePage : public TXOMObject {
    ZF_CLASS(TCollagePage, TXOMObject)
public:
    explicit TCollagePage(TCollection* collection = nullptr) : TXOMObject(collection) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TCollageSlots* Slots() const { return FSlots; }
    void SetSlots(TCollageSlots* value);
    TColor PageColor() const { return FPageColor; }
    void SetPageColor(TColor value) { FPageColor = value; }
    // Percent of the page's width (left, right) and height (top, bottom).
    float MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(float value) { FMarginLeft = value; }
    float MarginTop() const { return FMarginTop; }
    void SetMarginTop(float value) { FMarginTop = value; }
    float MarginRight() const { return FMarginRight; }
    void SetMarginRight(float value) { FMarginRight = value; }
    float MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(float value) { FMarginBottom = value; }
    ZF_COLLAGE_TEXT_PROPERTIES(FTexts)
    TDrawStyle TexturePosition() const { return FTexturePosition; }
    void SetTexturePosition(TDrawStyle value) { FTexturePosition = value; }
    bool TextureScaled() const { return FTextureScaled; }
    void SetTextureScaled(bool value) { FTextureScaled = value; }
    TCollageFitMode FitMode() const { return FFitMode; }
    void SetFitMode(TCollageFitMode value) { FFitMode = value; }

    TCollageParseTextEvent OnParseText;
    // Sender: the new slot layer.
    TNotifyEvent OnAfterNewSlotLayer;

    // The background picture (empty: none).
    TcvBitmap32Gr* Texture() const { return FTexture; }

    // A slot with the page's fit mode, switches, sub-text and captions.
    TCollageSlot* AddSlot();
    void ParseText(const std::string& text, std::string& expanded);
    void DoAfterNewSlotLayer(TObject* layer);
    TCollage* GetCollage() const;
    // Replaces the viewer's page and slot layers by this page's, on a page of PageWidth x PageHeight inches
    // at Scale pixels per inch; the viewer's other layers stay.
    void CreateLayers(TcvImageViewer* Viewer, float Scale, float PageWidth, float PageHeight);
    // A small rendering of the layout with black blocks for the pictures; the caller owns it.
    TcvBitmap32* RenderPreview(int Width, int Height);

    void Assign(TOMObject* source) override;
    using TXOMObject::Assign;

protected:
    void DefineProperties(TFiler* filer) override;

private:
    friend class TCollage; // hands its defaults over to a new page
    TCollageSlots* FSlots = nullptr;
    TColor FPageColor = 0xFFFFFF;
    float FMarginLeft = 0, FMarginTop = 0, FMarginRight = 0, FMarginBottom = 0;
    TCollageTexts FTexts;
    TDrawStyle FTexturePosition = dsTiled;
    bool FTextureScaled = false;
    TCollageFitMode FFitMode = cfmBestFit;
    TcvBitmap32Gr* FTexture = nullptr;
};

class TCollagePages : public TXOMClass {
    ZF_CLASS(TCollagePages, TXOMClass)
public:
    // collage: the collage the pages belong to; none for a designer's template pages.
    explicit TCollagePages(TCollage* collage = nullptr);
    TCollage* Collage() const { return FCollage; }
    TCollagePage* Items(int index) const override {
        return static_cast<TCollagePage*>(TXOMClass::Items(index));
    }
    TCollagePage* Add() override { return static_cast<TCollagePage*>(TXOMClass::Add()); }

private:
    TCollage* FCollage;
};

class TCollage : public TXOMModel {
    ZF_CLASS(TCollage, TXOMModel)
public:
    explicit TCollage(TComponent* owner = nullptr);
    ~TCollage() override;

    TCollagePages* Pages() const { return FPages; }
    void SetPages(TCollagePages* value);
    float PageWidth() const { return FPageWidth; }
    void SetPageWidth(float value) { FPageWidth = value; }
    float PageHeight() const { return FPageHeight; }
    void SetPageHeight(float value) { FPageHeight = value; }
    float DesignScale() const { return FDesignScale; }
    void SetDesignScale(float value) { FDesignScale = value; }
    float MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(float value) { FMarginLeft = value; }
    float MarginTop() const { return FMarginTop; }
    void SetMarginTop(float value) { FMarginTop = value; }
    float MarginRight() const { return FMarginRight; }
    void SetMarginRight(float value) { FMarginRight = value; }
    float MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(float value) { FMarginBottom = value; }
    float SpacingX() const { return FSpacingX; }
    void SetSpacingX(float value) { FSpacingX = value; }
    float SpacingY() const { return FSpacingY; }
    void SetSpacingY(float value) { FSpacingY = value; }
    TCollageFitMode FitMode() const { return FFitMode; }
    void SetFitMode(TCollageFitMode value) { FFitMode = value; }
    ZF_COLLAGE_TEXT_PROPERTIES(FTexts)

    TCollageParseTextEvent OnParseText;

    // A page with the collage's defaults, moved to index when that is a valid position (else last).
    TCollagePage* AddPage(int index);
    // The part of page inside its margins (and below its header, above its footer), in page units; scale is
    // the pixels per unit the header and footer are measured at.
    void GetContentRect(TCollagePage* page, TvxRect& rect, float scale) const;

private:
    TCollagePages* FPages = nullptr;
    float FPageWidth = 100, FPageHeight = 100;
    float FDesignScale = 1;
    float FMarginLeft = 0.2f, FMarginTop = 0.3f, FMarginRight = 0.2f, FMarginBottom = 0.5f;
    float FSpacingX = 5, FSpacingY = 5;
    TCollageFitMode FFitMode = cfmBestFit;
    TCollageTexts FTexts;
};

} // namespace zf
