#include "layers/svg_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <utility>
#include <vector>

#include "framework/translation.h"
#include "helpers/ui/message_dialogs.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/format_settings.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"
#include "vector/core/brush.h"
#include "vector/core/color_text.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/core/radial_transform.h"

namespace zf {

ZF_PUBLISHED(TvxSvgStrings) {}
ZF_PUBLISHED(TvxSvg) {
    c.Property("SVG", &TvxSvg::SVG, &TvxSvg::SetSVG);
    c.Property("OnBeforeChange", &TvxSvg::OnBeforeChange, &TvxSvg::SetOnBeforeChange);
    c.Property("OnChange", &TvxSvg::OnChange, &TvxSvg::SetOnChange);
}

namespace {

struct TXmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using TXmlDoc = std::unique_ptr<xmlDoc, TXmlDocFree>;

struct TParserFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

bool IsElement(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && SameText(reinterpret_cast<const char*>(node->name), name);
}

// The attribute's text with entity references left out: entities are never expanded.
std::string AttrText(const xmlAttr* attr) {
    std::string text;
    for (const xmlNode* child = attr->children; child; child = child->next)
        if (child->type == XML_TEXT_NODE && child->content) text += reinterpret_cast<const char*>(child->content);
    return text;
}

// The element's attributes as (lower-case name, value), in ascending order of the names.
std::vector<std::pair<std::string, std::string>> SortedAttributes(const xmlNode* node) {
    std::vector<std::pair<std::string, std::string>> attrs;
    for (const xmlAttr* a = node->properties; a; a = a->next)
        attrs.emplace_back(LowerCase(reinterpret_cast<const char*>(a->name)), AttrText(a));
    std::stable_sort(attrs.begin(), attrs.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return attrs;
}

// Numbers have a point as decimal separator whatever the user's locale; a unit makes them unreadable.
float Number(const std::string& text) {
    return float(StrToFloat(Trim(text), TFormatSettings::Invariant()));
}

bool IsHexDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
}

// The digits after "#" as six: the short form "#F00" stands for "#FF0000".
std::string SixDigits(const std::string& value) {
    std::string digits = value.substr(1);
    if (digits.size() == 3 && IsHexDigits(digits)) return {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    return digits;
}

// "#" followed by hexadecimal digits gives the colour "#FF" and those digits; false for anything else
// (colour names such as "red" among them, although "ed" would read as digits).
bool HexColor(const std::string& value, TvxBrush* brush) {
    if (value.size() < 2 || value[0] != '#' || !IsHexDigits(std::string_view(value).substr(1))) return false;
    brush->SetColor("#FF" + SixDigits(value));
    return true;
}

// Path data may hold any number; the drawing surface takes coordinates within this range, and one
// outside it (or not a number at all) could not even be written back as path text.
void ClampPoints(TvxPathData* data) {
    bool outside = false;
    for (const TvxPathPoint& p : data->Points())
        outside = outside || !(std::fabs(p.Point.X) <= SvgMaxCoordinate && std::fabs(p.Point.Y) <= SvgMaxCoordinate);
    if (!outside) return;
    auto clamp = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -SvgMaxCoordinate, SvgMaxCoordinate); };
    const std::vector<TvxPathPoint> points = data->Points();
    data->Clear();
    for (size_t i = 0; i < points.size(); ++i) {
        const TvxPoint p{clamp(points[i].Point.X), clamp(points[i].Point.Y)};
        switch (points[i].Kind) {
        case vxPathPointMoveTo: data->MoveTo(p); break;
        case vxPathPointLineTo: data->LineTo(p); break;
        case vxPathPointClose: data->ClosePath(); break;
        case vxPathPointCurveTo:
            if (i + 2 >= points.size()) break;
            data->CurveTo(p, {clamp(points[i + 1].Point.X), clamp(points[i + 1].Point.Y)},
                          {clamp(points[i + 2].Point.X), clamp(points[i + 2].Point.Y)});
            i += 2;
            break;
        }
    }
    data->Change();
}

// An opacity of the drawing within 0..1: not a number counts as none given (fully opaque), and one
// beyond either end as that end, so that no value stops the drawing.
float UnitOpacity(float v) { return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f); }

// A path's own opacity: as the drawing gives it above 1 (it multiplies with its group's), within 0..1 else.
float PathOpacity(float v) { return std::isfinite(v) && v > 1 ? v : UnitOpacity(v); }

// An opacity attribute: at most 1 a fraction of 255, above it a whole alpha value (255 at most).
void ApplyOpacity(const std::string& value, TvxBrush* brush) {
    const float v = Number(value);
    const int64_t alpha = v > 1 ? int64_t(std::min(v, 255.0f)) : Trunc(UnitOpacity(v) * 255.0);
    brush->SetSolidColor((TvxColor(alpha) << 24) | (brush->SolidColor() & 0x00FFFFFF));
}

void ReadStops(const xmlNode* element, TvxSvgGradient* gradient) {
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (!IsElement(child, "stop")) continue;
        std::string color;
        float offset = -1;
        for (const auto& [name, value] : SortedAttributes(child)) {
            if (name == "stop-color" && !value.empty())
                color = "#FF" + SixDigits(value);
            else if (name == "offset")
                offset = Number(value);
        }
        if (!color.empty() && offset >= 0) gradient->AddPoint(color, offset);
    }
}

TvxSvgGradient* ReadLinearGradient(const xmlNode* element) {
    Owned<TvxSvgGradient> gradient = MakeOwned<TvxSvgGradient>();
    gradient->SetStyle(vxLinearGradient);
    float x1 = 0.000001f, y1 = 0.000001f, x2 = 0.000001f, y2 = 0.000001f;
    for (const auto& [name, value] : SortedAttributes(element)) {
        if (name == "id")
            gradient->SetName(value);
        else if (name == "x1")
            x1 = Number(value);
        else if (name == "y1")
            y1 = Number(value);
        else if (name == "x2")
            x2 = Number(value);
        else if (name == "y2")
            y2 = Number(value);
    }
    if (x2 - x1 != 0) gradient->SetAngle(float(-std::atan((y2 - y1) / (x2 - x1)) * 180 / std::numbers::pi));
    ReadStops(element, gradient.get());
    if (x1 > x2 || y1 > y2) gradient->InvertPoints();
    return gradient.release();
}

TvxSvgGradient* ReadRadialGradient(const xmlNode* element) {
    Owned<TvxSvgGradient> gradient = MakeOwned<TvxSvgGradient>();
    gradient->SetStyle(vxRadialGradient);
    TvxPoint centre{};
    for (const auto& [name, value] : SortedAttributes(element)) {
        if (name == "id")
            gradient->SetName(value);
        else if (name == "cx")
            centre.X = Number(value);
        else if (name == "cy")
            centre.Y = Number(value);
        else if (name == "r")
            gradient->SetSvgRadius(Number(value));
    }
    gradient->SetSvgCenter(centre);
    ReadStops(element, gradient.get());
    // SVG counts radial offsets from the centre, the kit's radial gradient from the rim.
    gradient->InvertPoints();
    return gradient.release();
}

// Every element of that name at any depth below node, in document order.
void Descendants(const xmlNode* node, const char* name, std::vector<const xmlNode*>& found) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (IsElement(child, name)) found.push_back(child);
        Descendants(child, name, found);
    }
}

class TSvgDocumentReader {
public:
    TSvgDocumentReader(TvxSvg* svg) : FSvg(svg) {}

    // Returns the combined outline text.
    std::string Read(const xmlNode* root) {
        for (const xmlAttr* a = root->properties; a; a = a->next) {
            const char* name = reinterpret_cast<const char*>(a->name);
            // Read (so that an unreadable size stops the reading) but not used further.
            if (SameText(name, "width") || SameText(name, "height")) Number(StringReplace(AttrText(a), "px", "", TReplaceFlags{rfReplaceAll}));
        }
        for (const xmlNode* child = root->children; child; child = child->next) {
            if (!IsElement(child, "defs")) continue;
            for (auto [kind, reader] : {std::pair{"linearGradient", &ReadLinearGradient},
                                        std::pair{"radialGradient", &ReadRadialGradient}}) {
                std::vector<const xmlNode*> found;
                Descendants(child, kind, found);
                for (const xmlNode* g : found)
                    FSvg->Gradients()->Add(reader(g));
            }
        }
        std::string outline;
        for (const xmlNode* child = root->children; child; child = child->next)
            if (IsElement(child, "g")) outline += ReadGroup(child, 1);
        return outline;
    }

private:
    std::string ReadGroup(const xmlNode* group, int depth) {
        // Deeper groups than any drawing needs are not followed: the reading stops and says so.
        if (depth > SvgMaxGroupDepth)
            throw Exception(Format("The drawing nests groups deeper than %d levels", {int64_t(SvgMaxGroupDepth)}));
        float opacity = 1;
        for (const xmlAttr* a = group->properties; a; a = a->next)
            if (SameText(reinterpret_cast<const char*>(a->name), "opacity"))
                opacity = UnitOpacity(Number(AttrText(a)));
        std::string text;
        for (const xmlNode* child = group->children; child; child = child->next) {
            if (!IsElement(child, "path")) continue;
            TvxSvgPath* path = ReadPath(child);
            // A group's opacity is its own: an enclosing group's is not multiplied in.
            path->SetOpacity(opacity * path->Opacity());
            text += path->Data();
        }
        for (const xmlNode* child = group->children; child; child = child->next)
            if (IsElement(child, "g")) text += ReadGroup(child, depth + 1);
        return text;
    }

    TvxSvgPath* ReadPath(const xmlNode* element) {
        auto* path = Create<TvxSvgPath>(FSvg);
        FSvg->Paths()->Add(path);
        path->Fill()->SetStyle(vxBrushNone);
        path->Stroke()->SetStyle(vxBrushNone);
        for (const auto& [name, value] : SortedAttributes(element)) {
            if (name == "d") {
                std::string data = Trim(value);
                if (data.empty() || (data.back() != 'Z' && data.back() != 'z')) data += "Z";
                path->SetData(data + "\n");
                ClampPoints(path);
            } else if (name == "opacity") {
                path->SetOpacity(PathOpacity(Number(value)));
            } else if (name == "fill") {
                ReadFill(value, path);
            } else if (name == "fill-opacity") {
                ApplyOpacity(value, path->Fill());
            } else if (name == "stroke") {
                path->Stroke()->SetStyle(vxBrushSolid);
                HexColor(value, path->Stroke());
            } else if (name == "stroke-opacity") {
                ApplyOpacity(value, path->Stroke());
            } else if (name == "stroke-width") {
                path->SetStrokeThickness(Number(value));
            }
        }
        return path;
    }

    void ReadFill(const std::string& value, TvxSvgPath* path) {
        TvxBrush* fill = path->Fill();
        fill->SetStyle(vxBrushSolid);
        if (value.size() >= 6 && SameText(value.substr(0, 5), "url(#")) {
            if (TvxSvgGradient* gradient = FSvg->Gradients()->GradientByName(value.substr(5, value.size() - 6))) {
                fill->SetStyle(vxBrushGradient);
                fill->SetGradient(gradient);
                path->SetGradient(gradient);
            }
            return;
        }
        HexColor(value, fill);
    }

    TvxSvg* FSvg;
};

} // namespace

TvxSvg::TvxSvg(TComponent* AOwner)
    : TvxMacPath(AOwner), FBitmaps(Create<TvxSvgBitmapList>()), FGradients(Create<TvxSvgGradientList>()),
      FPaths(Create<TvxSvgPathList>()), FSVG(Create<TvxSvgStrings>()) {
    // Edits of the list itself: what was read before a failure stays, the failure goes no further.
    FSVG->SetOnChange([this](TObject*) {
        try {
            SVGChanged();
        } catch (const Exception&) {
        }
    });
}

TvxSvg::~TvxSvg() {
    FSVG->Free();
    FPaths->Free();
    FGradients->Free();
    FBitmaps->Free();
}

void TvxSvg::AfterConstruction() {
    TvxMacPath::AfterConstruction();
    Fill()->SetStyle(vxBrushNone);
    Stroke()->SetStyle(vxBrushNone);
}

void TvxSvg::DoBeforeChange() {
    if (FOnBeforeChange) FOnBeforeChange(this);
}

void TvxSvg::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxSvg::SetSVG(TvxSvgStrings* Value) {
    TakeLines(Value);
}

void TvxSvg::TakeLines(TStrings* Lines) {
    // The list's change report comes from inside its own update bracket, where nothing may raise; so the
    // lines go in quietly and are read here, where a failure reaches the caller.
    TNotifyEvent changed = FSVG->OnChange();
    FSVG->SetOnChange(nullptr);
    struct TRewire {
        TvxSvgStrings* Lines;
        TNotifyEvent& Changed;
        ~TRewire() { Lines->SetOnChange(std::move(Changed)); }
    } rewire{FSVG, changed};
    FSVG->Assign(Lines);
    SVGChanged();
}

void TvxSvg::SVGChanged() {
    if (FSVG->Count() == 0) return; // empty text keeps the drawing
    const TvxRect before = BoundsRect();
    // Any failure reaches the caller of the change, after the size is settled.
    struct TRestore {
        TvxSvg* Svg;
        TvxRect Before;
        ~TRestore() {
            if (Svg->Align() == vaClient || Svg->IsLoading() || Svg->IsDesigning()) Svg->SetBoundsRect(Before);
        }
    } restore{this, before};
    ReadSVG();
}

void TvxSvg::ReadSVG() {
    ++FReadCount;
    BeginUpdate();
    struct TEnd {
        TvxSvg* Svg;
        ~TEnd() { Svg->EndUpdate(); }
    } end{this};
    Data()->Clear();
    FPaths->Clear();
    FGradients->Clear();
    FBitmaps->Clear();

    const std::string text = FSVG->Text();
    if (text.size() > SvgMaxDocumentSize)
        throw Exception(Format("The drawing is larger than %d bytes", {int64_t(SvgMaxDocumentSize)}));
    std::unique_ptr<xmlParserCtxt, TParserFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) throw EOutOfMemory("Out of memory");
    // No network, no external DTD, no entity substitution.
    TXmlDoc doc(xmlCtxtReadMemory(ctxt.get(), text.data(), int(text.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError* error = xmlCtxtGetLastError(ctxt.get());
        std::string message = error && error->message ? Trim(error->message) : "not a well-formed document";
        throw Exception(Format("The drawing cannot be read: %s (line %d)", {message, int64_t(error ? error->line : 0)}));
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) return;

    Data()->SetData(TSvgDocumentReader(this).Read(root));

    const TvxRect u = FPaths->UnionRect();
    if (!vxRectIsEmpty(u)) SetBounds(Position()->X(), Position()->Y(), u.Right - u.Left, u.Bottom - u.Top);
    for (int i = 0; i < FPaths->Count(); ++i) {
        TvxSvgPath* path = FPaths->Items(i);
        const TvxRect b = path->GetBounds();
        path->SetRect(vxOffsetRectRect(b, -u.Left, -u.Top));
        TvxSvgGradient* gradient = path->Gradient();
        if (!gradient || gradient->Style() != vxRadialGradient) continue;
        const float w = b.Right - b.Left;
        const float h = b.Bottom - b.Top;
        const float m = std::min(w, h);
        if (m <= 0) continue; // a flat outline has no room for a radius
        TvxGradient* fill = path->Fill()->Gradient();
        fill->SetRadius(gradient->SvgRadius() / m);
        fill->RadialTransform()->Position()->SetPoint(
            {(gradient->SvgCenter().X - b.Left) / w, (gradient->SvgCenter().Y - b.Top) / h});
    }
    DoResized();
}

void TvxSvg::DoResized() {
    TvxMacPath::DoResized();
    const TvxRect b = Data()->GetBounds();
    float w = b.Right - b.Left;
    float h = b.Bottom - b.Top;
    if (w == 0) w = 0.000000001f;
    if (h == 0) h = 0.000000001f;
    FScaleX = Width() / w;
    FScaleY = Height() / h;
}

void TvxSvg::EndUpdate() {
    TvxMacPath::EndUpdate();
    Repaint();
}

void TvxSvg::Clear() {
    if (IsUpdating()) return;
    if (FSVG->Count() > 0) {
        // Emptying the text reads nothing and keeps the drawing; the paths go below.
        FSVG->Clear();
    }
    if (FPaths->Count() > 0) FPaths->Clear();
}

void TvxSvg::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TvxSvg*>(Source);
    if (!source) return;
    BeginUpdate();
    {
        struct TEnd {
            TvxSvg* Svg;
            ~TEnd() { Svg->EndUpdate(); }
        } end{this};
        Fill()->Assign(source->Fill());
        Stroke()->Assign(source->Stroke());
        SetStrokeCap(source->StrokeCap());
        SetStrokeDash(source->StrokeDash());
        SetStrokeJoin(source->StrokeJoin());
        SetStrokeThickness(source->StrokeThickness());
        SetWrapMode(source->WrapMode());
        SetSVG(source->SVG());
    }
    DoChange();
    Repaint();
}

void TvxSvg::FlipHorizontal() {
    for (int i = 0; i < FPaths->Count(); ++i)
        FPaths->Items(i)->FlipHorizontal();
    for (int i = 0; i < FGradients->Count(); ++i)
        FGradients->Items(i)->SetAngle(FGradients->Items(i)->Angle() + 180);
    Data()->FlipHorizontal();
}

void TvxSvg::FlipVertical() {
    for (int i = 0; i < FPaths->Count(); ++i)
        FPaths->Items(i)->FlipVertical();
    for (int i = 0; i < FGradients->Count(); ++i)
        FGradients->Items(i)->SetAngle(FGradients->Items(i)->Angle() + 180);
    Data()->FlipVertical();
}

void TvxSvg::LoadDataStream(TStream* Stream) {
    // The size is known before a byte is read: a larger document is refused before it is held in memory.
    if (Stream->Size() - Stream->Position() > int64_t(SvgMaxDocumentSize))
        throw Exception(Format("The drawing is larger than %d bytes", {int64_t(SvgMaxDocumentSize)}));
    Owned<TStringList> lines = MakeOwned<TStringList>();
    lines->LoadFromStream(Stream);
    TakeLines(lines.get());
}

void TvxSvg::LoadFromFile(const std::string& FileName) {
    if (!std::filesystem::is_regular_file(FileName)) {
        ShowMessageDlg(Format(TranslateText("File %s does not exist"), {FileName}), {mbOK}, mtInformation);
        return;
    }
    try {
        Owned<TFileStream> stream = MakeOwned<TFileStream>(FileName, fmOpenRead | fmShareDenyNone);
        LoadDataStream(stream.get());
    } catch (const std::exception&) {
        // A broken clip-art file shows as an empty item, whatever failed (running out of memory among
        // them); the others still load.
        Owned<TStringList> none = MakeOwned<TStringList>();
        TakeLines(none.get());
        Data()->Clear();
        FPaths->Clear();
        FGradients->Clear();
        FBitmaps->Clear();
        Repaint();
    }
}

void TvxSvg::Paint() {
    if (FSVG->Count() == 0) {
        TvxMacPath::Paint();
        return;
    }
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const int state = canvas->SaveCanvas();
    for (int i = 0; i < FPaths->Count(); ++i)
        PaintObject(FPaths->Items(i));
    for (int i = 0; i < FBitmaps->Count(); ++i)
        PaintObject(FBitmaps->Items(i));
    if (Fill()->Style() != vxBrushNone) {
        canvas->Fill()->Assign(Fill());
        canvas->FillPath(Data(), ShapeRect(), AbsoluteOpacity());
    }
    if (Stroke()->Style() != vxBrushNone) {
        canvas->Stroke()->Assign(Stroke());
        canvas->SetStrokeThickness(StrokeThickness());
        canvas->SetStrokeCap(StrokeCap());
        canvas->SetStrokeDash(StrokeDash());
        canvas->SetStrokeJoin(StrokeJoin());
        canvas->DrawPath(Data(), ShapeRect(), AbsoluteOpacity());
    }
    canvas->RestoreCanvas(state);
}

void PaintSvgPath(TvxCanvas* Canvas, TvxSvgPath* Path, const TvxRect& Box, float Scale, float Opacity) {
    if (Path->Fill()->Style() != vxBrushNone) {
        Canvas->Fill()->Assign(Path->Fill());
        Canvas->FillPath(Path, Box, Opacity);
    }
    if (Path->Stroke()->Style() != vxBrushNone) {
        Canvas->Stroke()->Assign(Path->Stroke());
        Canvas->SetStrokeCap(Path->StrokeCap());
        Canvas->SetStrokeDash(Path->StrokeDash());
        Canvas->SetStrokeJoin(Path->StrokeJoin());
        const float t = Path->StrokeThickness() * Scale;
        Canvas->SetStrokeThickness(t);
        Canvas->DrawPath(Path, vxInflatedRect(Box, t / 2, t / 2), Opacity);
    }
}

void TvxSvg::PaintObject(TObject* Obj) {
    TvxCanvas* canvas = Canvas();
    if (!canvas || !Obj) return;
    if (auto* path = dynamic_cast<TvxSvgPath*>(Obj)) {
        const TvxRect& r = path->Rect();
        const TvxRect scaled{FScaleX * r.Left, FScaleY * r.Top, FScaleX * r.Right, FScaleY * r.Bottom};
        // A path's opacity from elsewhere than the reader (a layer's text) is held to what a canvas takes.
        PaintSvgPath(canvas, path, scaled, std::min(FScaleX, FScaleY), UnitOpacity(AbsoluteOpacity() * path->Opacity()));
    } else if (auto* bitmap = dynamic_cast<TvxSvgBitmap*>(Obj)) {
        const TvxRect dst{bitmap->Position()->X() * FScaleX, bitmap->Position()->Y() * FScaleY,
                          bitmap->Width() * FScaleX, bitmap->Height() * FScaleY};
        canvas->DrawBitmap(bitmap, bitmap->BoundsRect(), dst, UnitOpacity(AbsoluteOpacity() * bitmap->Opacity()),
                           false, 1);
    }
}

} // namespace zf
