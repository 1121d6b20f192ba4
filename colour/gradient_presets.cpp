/*
 * Keeps a list of captioned gradients and moves it to and from files. Each item owns its gradient,
 * and the list remembers the last file name to start the next open dialog from. Removing an item
 * or loading a file ends in OnChange, by which a view can rebuild itself.
 */
#include "colour/gradient_presets.h"

#include "framework/translation.h"
#include "framework/wide_file.h"
#include "platform/lcl/dialogs.h"
#include "vector/core/gradient.h"

namespace zf {

ZF_PUBLISHED(TvxGradientItem) {
    using T = TvxGradientItem;
    c.Property("Caption", &T::Caption, &T::SetCaption).Kind(tkWString);
    c.Property("Gradient", &T::Gradient, &T::SetGradient);
}

TvxGradientItem::TvxGradientItem(TCollection* collection) : TXOMObject(collection) {}

// The gradient exists before the inherited construction and outlives the inherited teardown, so
// neither meets a null one.
void TvxGradientItem::AfterConstruction() {
    FGradient = Create<TvxGradient>();
    TXOMObject::AfterConstruction();
}

void TvxGradientItem::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FGradient);
}

// Copies into the item's own gradient, so pointers obtained from Gradient() stay valid and the
// caller keeps ownership of value.
void TvxGradientItem::SetGradient(TvxGradient* value) { FGradient->Assign(value); }

ZF_IMPLEMENT_CLASS(TvxGradientItems)

TvxGradientItems::TvxGradientItems(TPersistent* owner) : TXOMClass(TvxGradientItem::StaticClass(), owner) {}

TvxGradientItem* TvxGradientItems::Items(int index) const {
    return static_cast<TvxGradientItem*>(TXOMClass::Items(index));
}

TvxGradientItem* TvxGradientItems::Add() { return static_cast<TvxGradientItem*>(TXOMClass::Add()); }

TvxGradient* TvxGradientItems::AddGradient() { return Add()->Gradient(); }

// An item of another list is left alone. The item is already freed when OnChange runs, so handlers
// must not use a pointer they kept to it.
void TvxGradientItems::RemoveGradient(TvxGradientItem* item) {
    if (!item || item->Collection() != this) return;
    item->Free();
    Changed();
}

void TvxGradientItems::Changed() {
    if (OnChange) OnChange(this);
}

void TvxGradientItems::SaveToFile(const std::string& fileName) {
    TXOMClass::SaveToFile(fileName);
    // Remembered only after the write, so an exception there leaves the old name.
    FFileName = fileName;
}

void TvxGradientItems::LoadFromFile(const std::string& fileName) {
    std::string name = fileName;
    if (name.empty()) {
        auto dialog = MakeOwned<TOpenDialog>(nullptr);
        dialog->SetFilter(GradientPresetsFilter());
        dialog->SetInitialDir(WideExtractFilePath(FFileName));
        dialog->SetFileName(FFileName);
        if (dialog->Execute()) name = dialog->FileName();
    }
    // A cancelled dialog also ends here, with the list and the remembered name untouched.
    if (name.empty() || !WideFileExists(name)) return;
    FFileName = name;
    TXOMClass::LoadFromFile(name);
    Changed();
}

// Translations must keep the bars and masks, which the dialog reads as pairs.
std::string GradientPresetsFilter() { return TranslateText("Gradient Presets|*.cvgradients|All|*.*"); }

} // namespace zf
