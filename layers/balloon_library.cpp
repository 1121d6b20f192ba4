#include "layers/balloon_library.h"

#include <array>

#include "framework/wide_file.h"
#include "layers/balloon_presets.h"
#include "rtl/string_list.h"
#include "vector/core/gradient.h"

namespace zf {

namespace {

// One row per callout of "Callouts.cvshapes", measured from the drawn shapes by the script that draws them.
constexpr std::array<TvxRect, kCalloutCount> kCalloutPadding{{
#include "layers/callout_margins.inc"
}};

// Top to bottom, as the preset buttons show them.
void SetVerticalGradient(TvxBrush* Brush, const char* From, const char* To) {
    Brush->SetStyle(vxBrushGradient);
    TvxGradient* g = Brush->Gradient();
    g->SetStyle(vxLinearGradient);
    g->SetColor(From);
    g->SetColor1(To);
    g->SetAngle(-90);
}

struct TPresetLook {
    const char* FillFrom; // a solid fill when FillTo is empty, none when both are
    const char* FillTo;
    float FillOpacity;
    const char* Stroke;
    float StrokeOpacity;
    float StrokeThickness;
    const char* Text;
};

// The balloon panel's presets: 1 to 5 take the look of their buttons, 6 a faint violet of its own.
constexpr std::array<TPresetLook, 6> kPresets{{
    {"#FFFFFFFF", "#FFE9E9E9", 1, "#FF000000", 1, 2, "#FF000000"},
    {"#FFFA7E71", "#FFDF0705", 1, "#FFFFFFFF", 1, 4, "#FFFFFFFF"},
    {"", "", 1, "#FFF99B00", 1, 5, "#FFF99B00"},
    {"#FFF7FBFE", "#FFBCDBE5", 1, "#FF64C8E6", 1, 3, "#FF166E82"},
    {"#FFFFD718", "", 1, "#FF000000", 1, 1, "#FFEA1D29"},
    {"#FFC39ED3", "#FFB600DF", 0.2f, "#FFFFFFFF", 0.8f, 4, "#FFFFFFFF"},
}};

} // namespace

TvxRect ShapeTextPadding(int Index) {
    if (Index < 0 || Index >= kCalloutCount) return {0, 0, 0, 0};
    return kCalloutPadding[size_t(Index)];
}

std::string ShapeLibraryFile(const std::string& Name, const std::string& Folder) {
    const std::string folder = WideIncludeTrailingBackslash(Folder);
    if (!Name.empty()) {
        std::string file = folder + WideChangeFileExt(Name, kShapeLibraryExt);
        if (WideFileExists(file)) return file;
    }
    return folder + kDefaultShapeLibrary + kShapeLibraryExt;
}

bool LoadShapeLibrary(const std::string& Name, TStrings* Lines, const std::string& Folder) {
    const std::string file = ShapeLibraryFile(Name, Folder);
    if (!Lines || !WideFileExists(file)) return false;
    auto read = MakeOwned<TStringList>();
    read->LoadFromFile(file);
    Lines->Assign(read.get());
    return true;
}

int CreateBalloonPresets(TvxBalloonPresets* Presets) {
    const int first = Presets->Count();
    for (const TPresetLook& look : kPresets) {
        TvxBalloonPreset* preset = Presets->AddPreset(nullptr);
        TvxOverlaySettings* fill = preset->OverlaySettings();
        if (!*look.FillFrom) {
            fill->SetStyle(vxBrushNone);
        } else if (!*look.FillTo) {
            fill->SetStyle(vxBrushSolid);
            fill->SetColor(look.FillFrom);
        } else {
            SetVerticalGradient(fill, look.FillFrom, look.FillTo);
        }
        fill->SetOpacity(look.FillOpacity);
        TvxStrokeSettings* stroke = preset->StrokeSettings();
        stroke->SetStyle(vxBrushSolid);
        stroke->SetColor(look.Stroke);
        stroke->SetOpacity(look.StrokeOpacity);
        stroke->SetThickness(look.StrokeThickness);
        preset->FontFill()->SetStyle(vxBrushSolid);
        preset->FontFill()->SetColor(look.Text);
    }
    // The first button's gradient keeps white as its plain colour.
    Presets->Items(first)->OverlaySettings()->SetSolidColor(0xFFFFFFFF);
    return first;
}

int ColumnsFor(int n, int Limit) {
    constexpr std::array<int, 9> kFrom{4, 7, 16, 25, 36, 49, 64, 81, 100};
    int columns = 1;
    for (int from : kFrom)
        columns += n >= from;
    return Limit > 0 ? std::min(columns, Limit) : columns;
}

} // namespace zf
