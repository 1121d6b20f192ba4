/*
 * Turns clicks on two child arrows into steps of one number. Each arrow's click handler calls the
 * virtual Up or Down, which moves the number by the increment, holds it at the limit in that
 * direction and finishes in DoChange. The arrows are made in AfterConstruction, so Realign has to
 * cope with their absence before that and after BeforeDestruction.
 */
#include "controls/up_down.h"

#include <cmath>

#include "controls/mac_path.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/path_data.h"

namespace zf {

ZF_PUBLISHED(TvxUpDown) {
    using C = TvxUpDown;
    c.Property("Min", &C::Min, &C::SetMin).Default(0);
    c.Property("Max", &C::Max, &C::SetMax).Default(10);
    c.Property("Increment", &C::Increment, &C::SetIncrement).Default(1);
    c.Property("Value", &C::Value, &C::SetValue).Default(0);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}

namespace {

TvxMacPath* NewArrow(TvxUpDown* Owner, const char* Path, TvxAlign Align, TNotifyEvent Click) {
    auto* arrow = Create<TvxMacPath>(Owner);
    arrow->SetStored(false);
    arrow->SetLocked(true);
    arrow->SetSubComponent(true);
    arrow->Fill()->SetColor("#77777777");
    arrow->Padding()->SetTop(1);
    arrow->Padding()->SetBottom(1);
    arrow->Data()->SetData(Path);
    arrow->SetAlign(Align);
    arrow->SetOnClick(std::move(Click));
    Owner->AddObject(arrow);
    return arrow;
}

} // namespace

TvxUpDown::TvxUpDown(TComponent* AOwner) : TvxLayout(AOwner) {}

void TvxUpDown::AfterConstruction() {
    TvxLayout::AfterConstruction();
    FUpArrow = NewArrow(this, "M 0,1 L 0.5,0 L 1,1 L 0,1 Z", vaTop, [this](TObject*) { Up(); });
    FDownArrow = NewArrow(this, "M 0,0 L 0.5,1 L 1,0 L 0,0 Z", vaBottom, [this](TObject*) { Down(); });
    SetWidth(10);
}

void TvxUpDown::BeforeDestruction() {
    for (TvxMacPath** arrow : {&FUpArrow, &FDownArrow})
        if (*arrow) {
            // Detached from the child list before being freed, and nulled so that a later Realign
            // skips it.
            RemoveObject(*arrow);
            FreeAndNil(*arrow);
        }
    TvxLayout::BeforeDestruction();
}

void TvxUpDown::SetIncrement(float Value) {
    // The sign is dropped because Down subtracts by itself: -2.5 is stored as 2.5. A zero step
    // would leave the arrows without effect.
    FIncrement = Value == 0 ? 1 : std::fabs(Value);
}

void TvxUpDown::Up() {
    FValue += FIncrement;
    // With Max 10 and Increment 3, a step from 9 gives 12 and is cut to 10. A click at the limit
    // still reaches DoChange.
    if (FValue > FMax) FValue = FMax;
    DoChange();
}

void TvxUpDown::Down() {
    FValue -= FIncrement;
    if (FValue < FMin) FValue = FMin;
    DoChange();
}

void TvxUpDown::DoChange() {
    if (!IsDestroying() && FOnChange) FOnChange(this);
}

void TvxUpDown::Realign() {
    if (FUpArrow) FUpArrow->SetHeight(Height() / 2);
    if (FDownArrow) FDownArrow->SetHeight(Height() / 2);
    TvxLayout::Realign();
}

} // namespace zf
