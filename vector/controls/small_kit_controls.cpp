/*
 * Four independent controls that recompute what they show when input or a property changes. The
 * drop target runs the inherited drag handling first and then adds its own answer or event. The
 * button copies its brush into a shape looked up in the style, both when the brush changes and
 * when the style is applied. The dock stores the last pointer position and lets Realign derive
 * order and sizes from the items' current geometry, so each pass reads what the previous one
 * wrote. The grid paints from its centre outwards, using a brush and two numbers.
 */
#include "vector/controls/small_kit_controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vector/controls/published.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/positions.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxDropTarget) {
    using C = TvxDropTarget;
    c.Property("Filter", &C::Filter, &C::SetFilter);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("OnDroped", &C::OnDroped, &C::SetOnDroped);
}

TvxDropTarget::TvxDropTarget(TComponent* AOwner) : TvxTextControl(AOwner) {
    SetDragDisableHighlight(true);
    SetWidth(120);
    SetHeight(120);
}

void TvxDropTarget::DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) {
    TvxTextControl::DragOver(Data, Point, Accept);
    // Set after the inherited call so that whatever it left in Accept is overridden.
    Accept = true;
}

void TvxDropTarget::DragDrop(const TvxDragObject& Data, const TvxPoint& Point) {
    TvxTextControl::DragDrop(Data, Point);
    DoDroped(Data, Point);
}

void TvxDropTarget::DoDroped(const TvxDragObject& Data, const TvxPoint& Point) {
    if (FOnDroped) FOnDroped(this, Data, Point);
}

ZF_PUBLISHED(TvxIPhoneButton) { c.Property("Background", &TvxIPhoneButton::Background, &TvxIPhoneButton::SetBackground); }
ZF_PUBLISHED(TvxDockBar) {
    c.Property("MaxSize", &TvxDockBar::MaxSize, &TvxDockBar::SetMaxSize).Default(64.0f);
    c.Property("MinSize", &TvxDockBar::MinSize, &TvxDockBar::SetMinSize).Default(32.0f);
}
ZF_PUBLISHED(TvxPlotGrid) {
    c.Property("LineFill", &TvxPlotGrid::LineFill, &TvxPlotGrid::SetLineFill);
    c.Property("Marks", &TvxPlotGrid::Marks, &TvxPlotGrid::SetMarks).Default(25.0f);
    c.Property("Frequency", &TvxPlotGrid::Frequency, &TvxPlotGrid::SetFrequency).Default(5.0f);
}

// --- TvxIPhoneButton --------------------------------------------------------------------------------------

TvxIPhoneButton::TvxIPhoneButton(TComponent* AOwner) : TvxBitmapButton(AOwner) {
    FBackground = Create<TvxBrush>(vxBrushSolid, 0xFF808080);
    // Edits made through the brush's own properties bypass SetBackground, so this callback is what
    // carries them to the style.
    FBackground->SetOnChanged([this](TObject*) { BackgroundChanged(); });
}

TvxIPhoneButton::~TvxIPhoneButton() { FreeAndNil(FBackground); }

void TvxIPhoneButton::BackgroundChanged() {
    // Does nothing when the lookup finds no object of that name or finds one that is not a shape.
    if (auto* shape = dynamic_cast<TvxShape*>(FindResource("background"))) shape->Fill()->Assign(FBackground);
}

void TvxIPhoneButton::ApplyStyle() {
    TvxBitmapButton::ApplyStyle();
    // Applied after the inherited call, so the lookup runs against the newly applied style and a
    // brush set earlier still reaches it.
    BackgroundChanged();
}

// --- TvxDockBar -------------------------------------------------------------------------------------------

TvxDockBar::TvxDockBar(TComponent* AOwner) : TvxControl(AOwner) {}

void TvxDockBar::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    FMousePos = {X, Y};
    Realign();
}

void TvxDockBar::MouseLeave() {
    TvxControl::MouseLeave();
    // X of 0 stands for "no pointer" in Realign and selects the resting layout; a real pointer at
    // X 0 does the same.
    FMousePos = {0, 0};
    Realign();
}

void TvxDockBar::Realign() {
    TvxControl::Realign();
    if (ChildrenCount() == 0 || !IsAlignEnabled()) return;
    // Held while items are moved and resized, and lowered on both exits, so an exception cannot
    // leave alignment disabled.
    ++FDisableAlign;
    try {
        std::vector<TvxVisualObject*> items;
        for (int i = 0; i < ChildrenCount(); ++i)
            if (TvxVisualObject* v = Children(i)->Visual(); v && v->Visible() && v != FStyleObject) items.push_back(v);
        // The row order comes from the current X positions; items with equal X keep their child
        // order.
        std::stable_sort(items.begin(), items.end(),
                         [](TvxVisualObject* a, TvxVisualObject* b) { return a->Position()->X() < b->Position()->X(); });
        const float n = static_cast<float>(items.size());
        if (FMousePos.X == 0) {
            for (size_t i = 0; i < items.size(); ++i) {
                items[i]->Position()->SetY(Height() - FMinSize);
                items[i]->Position()->SetX(Width() / 2 - n * FMinSize / 2 + static_cast<float>(i) * FMinSize);
                items[i]->SetHeight(FMinSize);
                items[i]->SetWidth(FMinSize);
            }
        } else {
            const float r = 1.5f * FMaxSize;
            float total = n * FMinSize;
            const float mx = FMousePos.X;
            // Settled before any width changes, because items left of the pointer need the answer
            // before the loop reaches the hit one. Without a hit, every item returns to FMinSize.
            const bool hit = std::any_of(items.begin(), items.end(), [mx](TvxVisualObject* v) {
                return v->Position()->X() <= mx && mx <= v->Position()->X() + v->Width();
            });
            for (TvxVisualObject* v : items) {
                const float x = v->Position()->X(), w = v->Width();
                if (x <= mx && mx <= x + w) {
                    v->SetWidth(FMaxSize);
                    v->SetHeight(FMaxSize);
                    total += FMaxSize - FMinSize;
                } else if (const float d = x + w / 2 - mx; std::fabs(d) < r && hit) {
                    const float pi = std::numbers::pi_v<float>;
                    // The size falls along a sine from FMaxSize at distance 0 to FMinSize at r.
                    // With sizes 32 and 64, r is 96, and an item 48 away gets 32 + 32 * 0.707,
                    // about 54.6.
                    const float s = FMinSize + (FMaxSize - FMinSize) * std::sin(pi / 2 * d / r + pi / 2);
                    v->SetWidth(s);
                    v->SetHeight(v->Width());
                    total += s - FMinSize;
                } else {
                    v->SetWidth(FMinSize);
                    v->SetHeight(FMinSize);
                }
            }
            // total has gathered each item's growth, so the widened row stays centred.
            float x0 = Width() / 2 - total / 2;
            for (TvxVisualObject* v : items) {
                v->Position()->SetY(Height() - v->Height() - 1);
                v->Position()->SetX(x0);
                x0 += v->Width();
            }
        }
    } catch (...) {
        --FDisableAlign;
        throw;
    }
    --FDisableAlign;
}

// --- TvxPlotGrid ------------------------------------------------------------------------------------------

TvxPlotGrid::TvxPlotGrid(TComponent* AOwner) : TvxVisualObject(AOwner) {
    FLineFill = Create<TvxBrush>(vxBrushSolid, 0xFF505050);
    FLineFill->SetOnChanged([this](TObject*) { Repaint(); });
}

TvxPlotGrid::~TvxPlotGrid() { FreeAndNil(FLineFill); }

void TvxPlotGrid::SetMarks(float Value) {
    if (FMarks == Value) return;
    FMarks = Value;
    Repaint();
}

void TvxPlotGrid::SetFrequency(float Value) {
    if (FFrequency == Value) return;
    // Paint steps by this value, and a step of zero would never end its loop.
    FFrequency = Value < 0.001f ? 0.001f : Value;
    Repaint();
}

void TvxPlotGrid::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Stroke()->Assign(FLineFill);
    // Read from the grid's own brush, so fading the canvas stroke for one line does not carry into
    // the next.
    const TvxColor full = FLineFill->SolidColor();
    auto frac = [](float v) { return v - std::trunc(v); };
    auto lines = [&](float extent, bool vertical) {
        for (float p = 0; p < extent / 2; p += FFrequency) {
            if (p == 0) {
                canvas->SetStrokeThickness(2);
                canvas->Stroke()->SetSolidColor(full);
            } else {
                canvas->SetStrokeThickness(1);
                // Marks 0 makes every line faint rather than dividing by nothing.
                const bool strong = FMarks != 0 && frac(p) == 0 && frac(p / FFrequency / FMarks) == 0;
                // With Marks 25 and Frequency 5, full colour falls on every 25th line, at 125, 250
                // and so on from the centre; a line at a fractional offset is always faint.
                canvas->Stroke()->SetSolidColor(strong ? full : vxOpacity(full, 0.4f));
            }
            const float c = RoundEven(extent / 2), t = canvas->StrokeThickness();
            // Half the thickness is added so the stroke starts on a whole coordinate: for extent
            // 100 and p 5, the lines lie at 55.5 and 45.5.
            for (float at : {c + p + t / 2, c - p + t / 2}) {
                if (vertical) canvas->DrawLine({at, 0}, {at, Height()}, AbsoluteOpacity());
                else canvas->DrawLine({0, at}, {Width(), at}, AbsoluteOpacity());
                // At p 0 both positions coincide, so the axis is drawn once.
                if (p == 0) break;
            }
        }
    };
    lines(Width(), true);
    lines(Height(), false);
}

} // namespace zf
