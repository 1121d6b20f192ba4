/*
 * Creates, copies and frees the set of text objects. Make comes first, because CopyFrom and the
 * AssignCollageText overloads fill existing objects and create none.
 */
#include "layout/collage/collage_texts.h"

#include "layout/collage/collage_slot.h"
#include "layout/collage/image_caption.h"
#include "framework/xom_class.h"
#include "helpers/ui/font.h"
#include "layout/collage/slot_effects.h"
#include "rtl/string_list.h"

namespace zf {

namespace {

// Skips a null on either side and a copy onto itself. The target object stays the same one, so
// pointers to it remain valid.
template <class X> void CopyText(X* target, X* value) {
    if (value && target && value != target) target->Assign(value);
}

} // namespace

// Overwrites the pointers without freeing, so it is meant for a set that is empty or has been
// through Free.
void TCollageTexts::Make(int headerSize, bool headerBold, int footerSize) {
    Header = Create<TStringList>();
    HeaderFont = NewFont("Arial", headerSize, headerBold ? TFontStyles{fsBold} : TFontStyles{});
    Footer = Create<TStringList>();
    FooterFont = NewFont("Arial", footerSize);
    SubText = Create<TStringList>();
    SubText->Add(DefaultCollageSubText);
    SubTextFont = NewFont("Arial", 8);
    Captions = Create<TImageCaptions>();
    // Stays null without installed effects, and CopyText then passes over it.
    if (TSlotEffects* effects = SlotEffects()) Watermarks = effects->NewWatermarks();
}

void TCollageTexts::Free() {
    FreeAndNil(Header);
    FreeAndNil(HeaderFont);
    FreeAndNil(Footer);
    FreeAndNil(FooterFont);
    FreeAndNil(SubText);
    FreeAndNil(SubTextFont);
    FreeAndNil(Captions);
    FreeAndNil(Watermarks);
}

// The switches are copied even where an object is missing. An object missing in the source leaves
// the target's content unchanged.
void TCollageTexts::CopyFrom(const TCollageTexts& source) {
    ShowHeader = source.ShowHeader;
    ShowFooter = source.ShowFooter;
    ShowSubText = source.ShowSubText;
    ShowCaptions = source.ShowCaptions;
    ShowWatermarks = source.ShowWatermarks;
    CopyText(Header, source.Header);
    CopyText(HeaderFont, source.HeaderFont);
    CopyText(Footer, source.Footer);
    CopyText(FooterFont, source.FooterFont);
    CopyText(SubText, source.SubText);
    CopyText(SubTextFont, source.SubTextFont);
    CopyText(Captions, source.Captions);
    CopyText(Watermarks, source.Watermarks);
}

// The overloads give the header's inline setters a way to the template, which stays private to
// this file.
void AssignCollageText(TStringList* target, TStringList* value) {
    CopyText(target, value);
}
void AssignCollageText(TFont* target, TFont* value) {
    CopyText(target, value);
}
void AssignCollageText(TImageCaptions* target, TImageCaptions* value) {
    CopyText(target, value);
}
void AssignCollageText(TXOMClass* target, TXOMClass* value) {
    CopyText(target, value);
}

} // namespace zf
