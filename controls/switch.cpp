/*
 * Keeps an on/off state and paints it in one of several looks. A click flips the state through
 * SetIsOn, which stores it, calls the change handler and then repaints; the other setters here
 * repaint too when the value differs. Paint picks the routine for the style: the round and square
 * looks share one that stacks shrinking layers at the place KnobRect gives, while the phone look
 * draws its own slider and caption. All of them reuse the canvas's one fill and stroke, so the
 * order of setting and drawing matters.
 */
#include "controls/switch.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "framework/translation.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"

namespace zf {

ZF_PUBLISHED(TvxMacSwitch) {
    using C = TvxMacSwitch;
    // The defaults declared here repeat what AfterConstruction assigns, so change both together;
    // the light colours and the handler declare none.
    c.Property("IsOn", &C::IsOn, &C::SetIsOn).Default(false);
    c.Property("ShowLight", &C::ShowLight, &C::SetShowLight).Default(true);
    c.Property("LightAutoDim", &C::LightAutoDim, &C::SetLightAutoDim).Default(true);
    c.Property("LightColorStart", &C::LightColorStart, &C::SetLightColorStart);
    c.Property("LightColorStop", &C::LightColorStop, &C::SetLightColorStop);
    c.Property("SwitchStyle", &C::SwitchStyle, &C::SetSwitchStyle).Default(ssVertRound);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}

namespace {

// The heavy face of the phone look; fontconfig has no such family here, so the text layer takes its
// substitute (DejaVu Sans, or Liberation Sans where installed) in bold.
constexpr const char* HeavyFamily = "Arial Black";

// Color is a borrowed pointer, so its text must live until the Gradient call that reads it
// returns. Offset runs from 0 at the start point to 1 at the stop point.
struct TStop {
    float Offset;
    const char* Color;
};

// A linear gradient fill between two points of the unit square.
void Gradient(TvxBrush* Brush, TvxPoint Start, TvxPoint Stop, std::initializer_list<TStop> Stops) {
    Brush->SetStyle(vxBrushGradient);
    TvxGradient* gradient = Brush->Gradient();
    gradient->SetStyle(vxLinearGradient);
    // The same canvas brush is refilled for layer after layer, so the old stops must go first or
    // they would mix with the new ones.
    gradient->Points()->Clear();
    gradient->StartPosition()->SetPoint(Start);
    gradient->StopPosition()->SetPoint(Stop);
    for (const TStop& stop : Stops) gradient->AddPoint(stop.Color, stop.Offset);
}

// Runs diagonally from (0.3, 0.2), a little inside the shape, to its bottom right corner.
void Gradient2(TvxBrush* Brush, const std::string& From, const std::string& To) {
    Gradient(Brush, {0.3f, 0.2f}, {1, 1}, {{0, From.c_str()}, {1, To.c_str()}});
}

TvxRect Grown(const TvxRect& R, float By) { return {R.Left - By, R.Top - By, R.Right + By, R.Bottom + By}; }

// "#AARRGGBB" with the alpha replaced; a text too short to hold a colour stays as it is.
std::string WithAlpha(const std::string& Color, const char* Alpha) {
    if (Color.size() < 6) return Color;
    // Keeping only the last six characters drops an alpha that is already there: "#FF1CA40C" with
    // "3F" gives "#3F1CA40C", and so does "#1CA40C".
    return std::string("#") + Alpha + Color.substr(Color.size() - 6);
}

} // namespace

// Assigns the fields directly, so setting the initial state raises no change event. The 20 by 40
// size suits the upright default style.
void TvxMacSwitch::AfterConstruction() {
    TvxControl::AfterConstruction();
    FIsOn = false;
    FShowLight = true;
    FLightAutoDim = true;
    FLightColorStart = "#FF1CA40C";
    FLightColorStop = "#FF77BEAB";
    FSwitchStyle = ssVertRound;
    SetWidth(20);
    SetHeight(40);
}

void TvxMacSwitch::BeforeDestruction() {
    // Dropped before the inherited teardown, so a state change during it can no longer reach the
    // handler.
    FOnChange = nullptr;
    TvxControl::BeforeDestruction();
}

// The new state is stored before DoChange, so a handler that reads IsOn sees it, and the repaint
// comes after the handler. Setting the value it already has does neither.
void TvxMacSwitch::SetIsOn(bool Value) {
    if (FIsOn == Value) return;
    FIsOn = Value;
    DoChange();
    Repaint();
}

void TvxMacSwitch::SetShowLight(bool Value) {
    if (FShowLight == Value) return;
    FShowLight = Value;
    Repaint();
}

void TvxMacSwitch::SetLightColorStart(const std::string& Value) {
    if (FLightColorStart == Value) return;
    FLightColorStart = Value;
    Repaint();
}

void TvxMacSwitch::SetLightColorStop(const std::string& Value) {
    if (FLightColorStop == Value) return;
    FLightColorStop = Value;
    Repaint();
}

void TvxMacSwitch::SetSwitchStyle(TvxMacSwitchStyle Value) {
    if (FSwitchStyle == Value) return;
    FSwitchStyle = Value;
    Repaint();
}

void TvxMacSwitch::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxMacSwitch::Click() {
    // Flipped before the inherited Click, so whatever that runs already sees the new state.
    SetIsOn(!FIsOn);
    TvxControl::Click();
}

void TvxMacSwitch::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    // The painters change the fill, stroke and font, so the state saved here is restored on both
    // ways out; an exception travels on after the restore.
    const int state = canvas->SaveCanvas();
    try {
        switch (FSwitchStyle) {
        case ssVertRound:
        case ssHorzRound: PaintRound(); break;
        case ssVertSquare:
        case ssHorzSquare: PaintSquare(); break;
        case ssIPhone: PaintIPhone(); break;
        }
    } catch (...) {
        canvas->RestoreCanvas(state);
        throw;
    }
    canvas->RestoreCanvas(state);
}

// With the light off, both states get the same grey pair. Dim replaces the colours' own alpha, FF
// while on and 3F while off, so even a half-transparent colour turns opaque while on. Without Dim
// they are returned untouched in either state.
std::pair<std::string, std::string> TvxMacSwitch::LightColors(bool Dim) const {
    if (!FShowLight) return {"#FF6F6F6F", "#FF9F9F9F"};
    if (!Dim) return {FLightColorStart, FLightColorStop};
    const char* alpha = FIsOn ? "FF" : "3F";
    return {WithAlpha(FLightColorStart, alpha), WithAlpha(FLightColorStop, alpha)};
}

// Vertical switches have on at the top, horizontal ones at the right. With A = 1, a vertical 20 by
// 40 switch gives {1, 1, 19, 19} when on and, moved down by 40 - 20, {1, 21, 19, 39} when off.
TvxRect TvxMacSwitch::KnobRect(float A) const {
    const bool vertical = FSwitchStyle == ssVertRound || FSwitchStyle == ssVertSquare;
    const float d = vertical ? Width() : Height();
    TvxRect r{A, A, d - A, d - A};
    if (vertical && !FIsOn) {
        r.Top += Height() - Width();
        r.Bottom += Height() - Width();
    } else if (!vertical && FIsOn) {
        r.Left += Width() - Height();
        r.Right += Width() - Height();
    }
    return r;
}

void TvxMacSwitch::PaintTrackAndKnob(bool Round) {
    TvxCanvas* canvas = Canvas();
    const bool vertical = FSwitchStyle == ssVertRound || FSwitchStyle == ssVertSquare;
    // u is a twentieth of the knob's size, so the insets grow with the control: at a width of 40
    // it is 2, and the light's inset of 5 becomes 10.
    const float d = vertical ? Width() : Height(), u = d / 20, opacity = AbsoluteOpacity();
    const float radius = Round ? d / 2 : 1;
    const TvxRect area{0, 0, Width(), Height()};
    Gradient2(canvas->Fill(), "#FF171717", "#FF404040");
    if (!Round) Gradient2(canvas->Fill(), "#FF101010", "#FF404040");
    canvas->FillRect(area, radius, radius, AllCorners, opacity, vxCornerRound);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#FF808080");
    // Growing the rectangle by half the stroke puts the line's inner edge on the track's edge.
    canvas->DrawRect(Grown(area, canvas->StrokeThickness() / 2), radius, radius, AllCorners, 0.2f, vxCornerRound);
    struct TLayer {
        float Inset;
        const char* From;
        const char* To;
    };
    const TLayer round[] = {{1, "#FFB3B3B3", "#FF7F7F7F"}, {2, "#FF777777", "#FF5F5F5F"}, {4, "#FF1F1F1F", "#FF4F4F4F"}};
    const TLayer square[] = {{1, "#FFD3D3D3", "#FF7F7F7F"}, {2, "#FFC3C3C3", "#FF6F6F6F"}, {4, "#FF2F2F2F", "#FF5F5F5F"}};
    auto fill = [&](const TvxRect& r) {
        if (Round) canvas->FillEllipse(r, opacity);
        else canvas->FillRect(r, 1, 1, AllCorners, opacity, vxCornerRound);
    };
    // Painted from the outside in, so each layer leaves just a rim of the one before. Both tables
    // need the same length, or the conditional would yield a pointer that the loop cannot range
    // over.
    for (const TLayer& layer : Round ? round : square) {
        Gradient2(canvas->Fill(), layer.From, layer.To);
        fill(KnobRect(layer.Inset * u));
    }
    // Square looks always dim the light while off; round ones only with LightAutoDim.
    const auto [from, to] = LightColors(Round ? FLightAutoDim : true);
    Gradient2(canvas->Fill(), from, to);
    fill(KnobRect(5 * u));
}

void TvxMacSwitch::PaintRound() { PaintTrackAndKnob(true); }

void TvxMacSwitch::PaintSquare() { PaintTrackAndKnob(false); }

void TvxMacSwitch::PaintIPhone() {
    TvxCanvas* canvas = Canvas();
    const float v = Height() / 50, opacity = AbsoluteOpacity(), radius = 6 * v;
    const TvxRect area{0, 0, Width(), Height()};
    const TStop on[] = {{0, "#FF0A39A8"}, {0.12f, "#FF2B66CC"}, {0.51f, "#FF3680F8"}, {0.52f, "#FF4E91F3"}, {1, "#FF75ACFC"}};
    const TStop off[] = {{0, "#FF646464"}, {0.12f, "#FFBBBBBB"}, {0.51f, "#FFEDEDED"}, {0.52f, "#FFFAFAFA"}, {1, "#FFFEFEFE"}};
    const TStop* stops = FIsOn ? on : off;
    // Offsets 0.51 and 0.52 lie so close together that the colour changes almost as a hard line
    // across the middle. The stops are passed one by one, so both tables need five.
    Gradient(canvas->Fill(), {0.5f, 0}, {0.5f, 1}, {stops[0], stops[1], stops[2], stops[3], stops[4]});
    canvas->FillRect(area, radius, radius, AllCorners, opacity, vxCornerRound);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor(FIsOn ? "#FF0A39A8" : "#FF646464");
    canvas->DrawRect(area, radius, radius, AllCorners, 0.2f, vxCornerRound);

    TvxRect knob{1, 1, 85 * v, Height() - 1};
    if (FIsOn) {
        // At 150 by 50, v is 1 and the knob is 84 wide, from 1 to 85 when off; on moves it by 150
        // - 84 - 1 = 65, to 66 through 150.
        const float shift = Width() - (knob.Right - knob.Left) - 1;
        knob.Left += shift;
        knob.Right += shift;
    }
    Gradient(canvas->Fill(), {0.5f, 0}, {0.5f, 1}, {{0, "#FFE3E3E3"}, {1, "#FFF0F0F0"}});
    canvas->FillRect(knob, radius, radius, AllCorners, opacity, vxCornerRound);
    Gradient(canvas->Fill(), {0.5f, 0}, {0.5f, 1}, {{0, "#FFCCCCCC"}, {1, "#FFFCFCFC"}});
    // Starts 2 * v lower than the fill before it, which stays visible as a strip along the top.
    canvas->FillRect({knob.Left, 2 * v + 1, knob.Right, knob.Bottom}, radius, radius, AllCorners, opacity, vxCornerRound);
    canvas->Stroke()->SetColor(FIsOn ? "#FF777777" : "#FF999999");
    canvas->DrawRect(Grown(knob, canvas->StrokeThickness() / 2), radius, radius, AllCorners, opacity, vxCornerRound);

    canvas->Font()->SetFamily(HeavyFamily);
    canvas->Font()->SetStyle(vxFontBold);
    canvas->Font()->SetSize(std::round(28 * v));
    const std::string text = TranslateText(FIsOn ? "ON" : "OFF");
    // The caption takes the side the knob leaves free: at 150 by 50 that is 1 to 65 when on and 86
    // to 150 when off.
    TvxRect box{1, 1, Width() - 85 * v, Height() - 1};
    if (!FIsOn) {
        const float shift = Width() - (box.Right - box.Left) - 1;
        box.Left += shift;
        box.Right += shift;
    }
    const TvxRect lower{box.Left, box.Top + 2 * v, box.Right, box.Bottom + 2 * v};
    canvas->Fill()->SetStyle(vxBrushSolid);
    if (FIsOn) {
        // The dark copy goes first; the white one, 2 * v lower, then covers all but a dark edge
        // above the letters.
        canvas->Fill()->SetColor("#FF3F3F3F");
        canvas->FillText(box, box, text, false, opacity, vxTextAlignCenter, vxTextAlignCenter);
        canvas->Fill()->SetColor("#FFFFFFFF");
        canvas->FillText(lower, lower, text, false, opacity, vxTextAlignCenter, vxTextAlignCenter);
    } else {
        canvas->Fill()->SetColor("#FF808080");
        canvas->FillText(lower, lower, text, false, opacity, vxTextAlignCenter, vxTextAlignCenter);
    }
}

} // namespace zf
