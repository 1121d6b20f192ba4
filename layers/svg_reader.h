#pragma once
// TvxSvg: a path control that holds the text of one small SVG document (clip-art, face items, shapes),
// reads it into drawing objects whenever the text changes and paints them scaled to its own size. The reader
// understands a small subset: gradients inside defs, groups directly under the root with their paths and
// nested groups, and on paths d, fill, fill-opacity, stroke, stroke-opacity, stroke-width and opacity.
//
// Documents are outside input: they are parsed without loading DTDs or expanding entities, and their size
// and nesting are bounded.

#include <string>

#include "controls/mac_path.h"
#include "layers/svg_objects.h"
#include "rtl/string_list.h"

namespace zf {

class TvxSvgStrings : public TStringList {
    ZF_CLASS(TvxSvgStrings, TStringList)
public:
    using TStringList::TStringList;
};

// The largest document text the reader accepts, and the deepest nesting of groups it follows.
inline constexpr size_t SvgMaxDocumentSize = 16u << 20;
inline constexpr int SvgMaxGroupDepth = 64;
// Path coordinates are clamped to the drawing surface's range (its unbounded region spans 2^23 units).
inline constexpr float SvgMaxCoordinate = 4194304.0f;

class TvxCanvas;

// One path of a drawing into Box (its rectangle already scaled): its fill, then its stroke, the thickness
// times Scale, kept inside by half of it.
void PaintSvgPath(TvxCanvas* Canvas, TvxSvgPath* Path, const TvxRect& Box, float Scale, float Opacity);

class TvxSvg : public TvxMacPath {
    ZF_CLASS(TvxSvg, TvxMacPath)
public:
    explicit TvxSvg(TComponent* AOwner = nullptr);
    ~TvxSvg() override;
    void AfterConstruction() override;

    // Paints one path or one bitmap of the drawing.
    virtual void PaintObject(TObject* Obj);
    // Reads the document in SVG into Paths, Gradients, Bitmaps and the combined outline.
    virtual void ReadSVG();
    virtual void DoBeforeChange();
    virtual void DoChange();
    virtual void SetSVG(TvxSvgStrings* Value);
    // Empties the text and the paths (not while updating); gradients and bitmaps stay until the next reading.
    virtual void Clear();
    virtual void FlipHorizontal();
    virtual void FlipVertical();

    // Only from another TvxSvg: brushes, stroke settings, wrap mode and the document (a document that cannot
    // be read raises, with what was read before the failure kept).
    void Assign(TPersistent* Source) override;
    void DoResized() override;
    void Paint() override;
    void EndUpdate() override;
    // The stream's lines become the document.
    void LoadDataStream(TStream* Stream) override;
    // A missing file shows a message and changes nothing. A file that cannot be read as a drawing leaves
    // the drawing empty and does not raise, so that one bad file never stops a list of them from loading.
    void LoadFromFile(const std::string& FileName);

    // The drawing's extent in document units.
    TvxRect UnionRect() const { return FPaths->UnionRect(); }

    TvxSvgBitmapList* Bitmaps() const { return FBitmaps; }
    TvxSvgGradientList* Gradients() const { return FGradients; }
    TvxSvgPathList* Paths() const { return FPaths; }
    float ScaleX() const { return FScaleX; }
    float ScaleY() const { return FScaleY; }
    TvxSvgStrings* SVG() const { return FSVG; }
    // How many times the document was read (each reading gives the drawing unflipped).
    int ReadCount() const { return FReadCount; }
    const TNotifyEvent& OnBeforeChange() const { return FOnBeforeChange; }
    void SetOnBeforeChange(TNotifyEvent Value) { FOnBeforeChange = std::move(Value); }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    // Lines become the document, read at once; a reading failure raises.
    void TakeLines(TStrings* Lines);
    void SVGChanged();

    TvxSvgBitmapList* FBitmaps;     // owned
    TvxSvgGradientList* FGradients; // owned
    TvxSvgPathList* FPaths;         // owned
    float FScaleX = 1;
    float FScaleY = 1;
    TvxSvgStrings* FSVG;            // owned
    int FReadCount = 0;
    TNotifyEvent FOnBeforeChange;
    TNotifyEvent FOnChange;
};

} // namespace zf
