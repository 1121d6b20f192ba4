/*
 * Builds, fills and frees the look of each token, and gives the token list its typed access. A
 * token's brushes and fonts are created in AfterConstruction and released in BeforeDestruction, so
 * the state setters work only between those two calls. Those setters copy into the existing
 * objects and never swap pointers. The list hands its item class to the base once, in the
 * constructor, and its Items, Add, AddObject and AddLineFeed rely on getting that class back.
 */
#include "controls/token_data.h"

#include "framework/translation.h"
#include "platform/lcl/menus.h"
#include "rtl/exceptions.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"

namespace zf {

// The defaults given below repeat the field initialisers in the header (aikItem, aisOff, true);
// change both together. Value, Data, PopupMenu, Tag, IsNot and TagString are not published.
ZF_PUBLISHED(TcvArrayObject) {
    using C = TcvArrayObject;
    c.Property("Caption", &C::Caption, &C::SetCaption).Kind(tkWString);
    c.Property("ItemKind", &C::ItemKind, &C::SetItemKind).Default(aikItem);
    c.Property("ItemState", &C::ItemState, &C::SetItemState).Default(aisOff);
    c.Property("HintText", &C::HintText, &C::SetHintText).Kind(tkWString);
    c.Property("PathData", &C::PathData, &C::SetPathData);
    c.Property("AllowDelete", &C::AllowDelete, &C::SetAllowDelete).Default(true);
    c.Property("BrushStateOff", &C::BrushStateOff, &C::SetBrushStateOff);
    c.Property("BrushStateOn", &C::BrushStateOn, &C::SetBrushStateOn);
    c.Property("HoverBrushStateOff", &C::HoverBrushStateOff, &C::SetHoverBrushStateOff);
    c.Property("HoverBrushStateOn", &C::HoverBrushStateOn, &C::SetHoverBrushStateOn);
    c.Property("FontBrushStateOff", &C::FontBrushStateOff, &C::SetFontBrushStateOff);
    c.Property("FontBrushStateOn", &C::FontBrushStateOn, &C::SetFontBrushStateOn);
    c.Property("HoverFontBrushStateOff", &C::HoverFontBrushStateOff, &C::SetHoverFontBrushStateOff);
    c.Property("HoverFontBrushStateOn", &C::HoverFontBrushStateOn, &C::SetHoverFontBrushStateOn);
    c.Property("FontStateOff", &C::FontStateOff, &C::SetFontStateOff);
    c.Property("FontStateOn", &C::FontStateOn, &C::SetFontStateOn);
    c.Property("HoverFontStateOff", &C::HoverFontStateOff, &C::SetHoverFontStateOff);
    c.Property("HoverFontStateOn", &C::HoverFontStateOn, &C::SetHoverFontStateOn);
    c.Property("PathBrushStateOff", &C::PathBrushStateOff, &C::SetPathBrushStateOff);
    c.Property("PathBrushStateOn", &C::PathBrushStateOn, &C::SetPathBrushStateOn);
    c.Property("HoverPathBrushStateOff", &C::HoverPathBrushStateOff, &C::SetHoverPathBrushStateOff);
    c.Property("HoverPathBrushStateOn", &C::HoverPathBrushStateOn, &C::SetHoverPathBrushStateOn);
    c.Property("StrokeStateOff", &C::StrokeStateOff, &C::SetStrokeStateOff);
    c.Property("StrokeStateOn", &C::StrokeStateOn, &C::SetStrokeStateOn);
    c.Property("HoverStrokeStateOff", &C::HoverStrokeStateOff, &C::SetHoverStrokeStateOff);
    c.Property("HoverStrokeStateOn", &C::HoverStrokeStateOn, &C::SetHoverStrokeStateOn);
}
ZF_IMPLEMENT_CLASS(TcvArrayClass)

TPopupMenu* TcvArrayObject::PopupMenu() const {
    return FPopupMenu.Get();
}

// Keeps a link without taking ownership; BeforeDestruction leaves the menu alone.
void TcvArrayObject::SetPopupMenu(TPopupMenu* Value) {
    FPopupMenu = Value;
}

namespace {

// The caller owns the returned brush; here it goes straight into a state table.
TvxBrush* Solid(TvxColor Colour) {
    return Create<TvxBrush>(vxBrushSolid, Colour);
}
TvxBrush* Hollow(TvxColor Colour) {
    return Create<TvxBrush>(vxBrushNone, Colour);
}
TvxFont* Font12() {
    auto* f = Create<TvxFont>();
    f->SetSize(12);
    return f;
}

} // namespace

// The state tables are still all null after this; AfterConstruction fills them.
TcvArrayObject::TcvArrayObject(TCollection* collection) : TXOMObject(collection) {}
// Frees no brushes or fonts itself, because BeforeDestruction has that job.
TcvArrayObject::~TcvArrayObject() = default;

// A null value is ignored, so a slot keeps its object and its old look. The indexes run on first,
// then hover: HoverBrushStateOff writes FBrush[0][1], BrushStateOn writes FBrush[1][0].
#define ZF_TOKEN_STATE_SETTER(Name, Field, Type, On, Hover)                                                \
    void TcvArrayObject::Set##Name(Type* Value) {                                                          \
        if (Value) Field[On][Hover]->Assign(Value);                                                         \
    }
ZF_TOKEN_STATE_SETTER(BrushStateOff, FBrush, TvxBrush, 0, 0)
ZF_TOKEN_STATE_SETTER(BrushStateOn, FBrush, TvxBrush, 1, 0)
ZF_TOKEN_STATE_SETTER(HoverBrushStateOff, FBrush, TvxBrush, 0, 1)
ZF_TOKEN_STATE_SETTER(HoverBrushStateOn, FBrush, TvxBrush, 1, 1)
ZF_TOKEN_STATE_SETTER(FontBrushStateOff, FFontBrush, TvxBrush, 0, 0)
ZF_TOKEN_STATE_SETTER(FontBrushStateOn, FFontBrush, TvxBrush, 1, 0)
ZF_TOKEN_STATE_SETTER(HoverFontBrushStateOff, FFontBrush, TvxBrush, 0, 1)
ZF_TOKEN_STATE_SETTER(HoverFontBrushStateOn, FFontBrush, TvxBrush, 1, 1)
ZF_TOKEN_STATE_SETTER(FontStateOff, FFont, TvxFont, 0, 0)
ZF_TOKEN_STATE_SETTER(FontStateOn, FFont, TvxFont, 1, 0)
ZF_TOKEN_STATE_SETTER(HoverFontStateOff, FFont, TvxFont, 0, 1)
ZF_TOKEN_STATE_SETTER(HoverFontStateOn, FFont, TvxFont, 1, 1)
ZF_TOKEN_STATE_SETTER(PathBrushStateOff, FPathBrush, TvxBrush, 0, 0)
ZF_TOKEN_STATE_SETTER(PathBrushStateOn, FPathBrush, TvxBrush, 1, 0)
ZF_TOKEN_STATE_SETTER(HoverPathBrushStateOff, FPathBrush, TvxBrush, 0, 1)
ZF_TOKEN_STATE_SETTER(HoverPathBrushStateOn, FPathBrush, TvxBrush, 1, 1)
ZF_TOKEN_STATE_SETTER(StrokeStateOff, FStroke, TvxBrush, 0, 0)
ZF_TOKEN_STATE_SETTER(StrokeStateOn, FStroke, TvxBrush, 1, 0)
ZF_TOKEN_STATE_SETTER(HoverStrokeStateOff, FStroke, TvxBrush, 0, 1)
ZF_TOKEN_STATE_SETTER(HoverStrokeStateOn, FStroke, TvxBrush, 1, 1)
#undef ZF_TOKEN_STATE_SETTER

void TcvArrayObject::AfterConstruction() {
    TXOMObject::AfterConstruction();
    // A starting caption only; AddObject replaces it with the one it is given.
    FCaption = TranslateText("new");
    FValue = Null();
    // Each pass makes ten objects: two background brushes, two strokes, and a font brush, font and
    // path brush for both off and on. Two passes fill all twenty slots, which the setters and
    // BeforeDestruction count on.
    for (int hover = 0; hover < 2; ++hover) {
        FBrush[0][hover] = Solid(hover ? 0x30A0A0A0 : 0x30202020);
        FBrush[1][hover] = Solid(hover ? 0xFFA0A0A0 : 0xFF808080);
        for (int on = 0; on < 2; ++on) {
            FFontBrush[on][hover] = Solid(0xFFF5F5F5);
            FFont[on][hover] = Font12();
            FPathBrush[on][hover] = Solid(0xCCCCCCCC);
        }
        // The off outline has a colour but style none, so giving it a visible outline means
        // changing the style too.
        FStroke[0][hover] = Hollow(0x30404040);
        FStroke[1][hover] = Solid(0xCCCCCCCC);
    }
}

void TcvArrayObject::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    // Walks the same twenty slots that AfterConstruction filled; a new state table must be added
    // to both loops.
    for (int on = 0; on < 2; ++on)
        for (int hover = 0; hover < 2; ++hover) {
            FreeAndNil(FBrush[on][hover]);
            FreeAndNil(FFontBrush[on][hover]);
            FreeAndNil(FFont[on][hover]);
            FreeAndNil(FPathBrush[on][hover]);
            FreeAndNil(FStroke[on][hover]);
        }
}

TcvArrayClass::TcvArrayClass(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvArrayObject::StaticClass(), owner, name) {}

// Passes a null item through as null, but throws when the item exists and has another class.
TcvArrayObject* TcvArrayClass::Items(int index) const {
    TXOMObject* item = TXOMClass::Items(index);
    auto* object = dynamic_cast<TcvArrayObject*>(item);
    if (item && !object) throw EInvalidCast("Invalid class typecast");
    return object;
}

TcvArrayObject* TcvArrayClass::Add() {
    // Unlike Items, a wrong class gives null here instead of an exception. AddObject and
    // AddLineFeed use the result unchecked, so the item class passed to the base must stay
    // TcvArrayObject or a descendant.
    return dynamic_cast<TcvArrayObject*>(TXOMClass::Add());
}

TcvArrayObject* TcvArrayClass::AddObject(const std::string& Caption, const Variant& Value, TObject* Data,
                                         const std::string& HintText) {
    // Kind, state and AllowDelete are not touched, so the token starts as a plain item, off and
    // deletable.
    TcvArrayObject* object = Add();
    object->SetCaption(Caption);
    object->SetValue(Value);
    object->SetData(Data);
    object->SetHintText(HintText);
    return object;
}

TcvArrayObject* TcvArrayClass::AddLineFeed() {
    TcvArrayObject* object = Add();
    // Only the kind sets a line feed apart from a token; it still carries a full set of brushes
    // and fonts.
    object->SetItemKind(aikLineFeed);
    return object;
}

} // namespace zf
