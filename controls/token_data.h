/*
 * Keeps a token's values in plain fields and its look in five tables of four slots, indexed by on
 * and then by hover. The slots can be reached either by a pair of flags or by published names, and
 * both ways return the same object. Setters here only store or copy and notify nobody, so a
 * control already showing the token has to be refreshed by its editor. The menu and the data
 * object are linked, not owned, while the brushes and fonts belong to the token.
 */
#pragma once
// The data behind the token editor: TcvArrayObject is one token (caption, on/off state, the brushes and fonts
// of every state), TcvArrayClass the ordered list that owns them and is the editor's model.

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/object_link.h"
#include "rtl/variant.h"

namespace zf {

class TPopupMenu;
class TvxBrush;
class TvxFont;

// Off is 0 and on is 1, matching the first index of the state tables; keep that order.
enum TcvArrayObjectItemState { aisOff, aisOn };
ZF_ENUM_NAMES(TcvArrayObjectItemState, "aisOff", "aisOn")
enum TcvArrayObjectItemKind { aikItem, aikLineFeed };
// Names stand in the order of the enumerators, so a new kind needs its name at the same position.
ZF_ENUM_NAMES(TcvArrayObjectItemKind, "aikItem", "aikLineFeed")

class TcvArrayObject : public TXOMObject {
    ZF_CLASS(TcvArrayObject, TXOMObject)
public:
    explicit TcvArrayObject(TCollection* collection = nullptr);
    ~TcvArrayObject() override;
    // Creates the brushes and fonts; until it has run, every state getter returns null.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& V) { FValue = V; }
    // The editor's layout turns aikLineFeed into a row break, and its bulk state calls pass over
    // it.
    TcvArrayObjectItemKind ItemKind() const { return FItemKind; }
    void SetItemKind(TcvArrayObjectItemKind Value) { FItemKind = Value; }
    TcvArrayObjectItemState ItemState() const { return FItemState; }
    void SetItemState(TcvArrayObjectItemState Value) { FItemState = Value; }
    const std::string& HintText() const { return FHintText; }
    void SetHintText(const std::string& Value) { FHintText = Value; }
    const std::string& PathData() const { return FPathData; }
    void SetPathData(const std::string& Value) { FPathData = Value; }
    // Watched: nil once whoever gave it frees it.
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* Value);
    // The editor's CreateItem combines this with its own delete button setting, and both must be
    // true for the button to be enabled.
    bool AllowDelete() const { return FAllowDelete; }
    void SetAllowDelete(bool Value) { FAllowDelete = Value; }

    // The brushes and fonts of the off and on states, plain and hovered; owned.
    TvxBrush* BrushState(bool On, bool Hover) const { return FBrush[On][Hover]; }
    // The flags index the table directly, false as 0 and true as 1: FontBrushState(true, false) is
    // the object that FontBrushStateOn returns.
    TvxBrush* FontBrushState(bool On, bool Hover) const { return FFontBrush[On][Hover]; }
    TvxFont* FontState(bool On, bool Hover) const { return FFont[On][Hover]; }
    TvxBrush* PathBrushState(bool On, bool Hover) const { return FPathBrush[On][Hover]; }
    TvxBrush* StrokeState(bool On, bool Hover) const { return FStroke[On][Hover]; }
    // The same twenty by name, published: a setter copies the value into the token's own object.
#define ZF_TOKEN_STATE(Name, Field, Type, On, Hover)                                                       \
    Type* Name() const { return Field[On][Hover]; }                                                        \
    void Set##Name(Type* Value);
    // Each name is paired with its slot here for the getter and again in the .cpp for the setter.
    // The two lists must agree, or a name would read one slot and write another.
    ZF_TOKEN_STATE(BrushStateOff, FBrush, TvxBrush, 0, 0)
    ZF_TOKEN_STATE(BrushStateOn, FBrush, TvxBrush, 1, 0)
    ZF_TOKEN_STATE(HoverBrushStateOff, FBrush, TvxBrush, 0, 1)
    ZF_TOKEN_STATE(HoverBrushStateOn, FBrush, TvxBrush, 1, 1)
    ZF_TOKEN_STATE(FontBrushStateOff, FFontBrush, TvxBrush, 0, 0)
    ZF_TOKEN_STATE(FontBrushStateOn, FFontBrush, TvxBrush, 1, 0)
    ZF_TOKEN_STATE(HoverFontBrushStateOff, FFontBrush, TvxBrush, 0, 1)
    ZF_TOKEN_STATE(HoverFontBrushStateOn, FFontBrush, TvxBrush, 1, 1)
    ZF_TOKEN_STATE(FontStateOff, FFont, TvxFont, 0, 0)
    ZF_TOKEN_STATE(FontStateOn, FFont, TvxFont, 1, 0)
    ZF_TOKEN_STATE(HoverFontStateOff, FFont, TvxFont, 0, 1)
    ZF_TOKEN_STATE(HoverFontStateOn, FFont, TvxFont, 1, 1)
    ZF_TOKEN_STATE(PathBrushStateOff, FPathBrush, TvxBrush, 0, 0)
    ZF_TOKEN_STATE(PathBrushStateOn, FPathBrush, TvxBrush, 1, 0)
    ZF_TOKEN_STATE(HoverPathBrushStateOff, FPathBrush, TvxBrush, 0, 1)
    ZF_TOKEN_STATE(HoverPathBrushStateOn, FPathBrush, TvxBrush, 1, 1)
    ZF_TOKEN_STATE(StrokeStateOff, FStroke, TvxBrush, 0, 0)
    ZF_TOKEN_STATE(StrokeStateOn, FStroke, TvxBrush, 1, 0)
    ZF_TOKEN_STATE(HoverStrokeStateOff, FStroke, TvxBrush, 0, 1)
    ZF_TOKEN_STATE(HoverStrokeStateOn, FStroke, TvxBrush, 1, 1)
#undef ZF_TOKEN_STATE

    // Watched: nil once whoever gave it frees it.
    TObject* Data() const { return FData.Get(); }
    // The token never frees this object; the caller keeps ownership.
    void SetData(TObject* Value) { FData = Value; }
    // Tag, IsNot and TagString are carried for the caller; nothing in this class acts on them.
    int64_t Tag() const { return FTag; }
    void SetTag(int64_t Value) { FTag = Value; }
    bool IsNot() const { return FIsNot; }
    void SetIsNot(bool Value) { FIsNot = Value; }
    const std::string& TagString() const { return FTagString; }
    void SetTagString(const std::string& Value) { FTagString = Value; }

private:
    std::string FCaption;
    Variant FValue;
    // This initialiser and those of the state and AllowDelete must equal the published defaults.
    TcvArrayObjectItemKind FItemKind = aikItem;
    TcvArrayObjectItemState FItemState = aisOff;
    std::string FHintText;
    std::string FPathData;
    TObjectLink<TPopupMenu> FPopupMenu;
    bool FAllowDelete = true;
    // First index is on, second is hover, so FBrush[1][0] is the plain on state and FBrush[0][1]
    // the hovered off state. The empty braces make every slot null until AfterConstruction.
    TvxBrush* FBrush[2][2] = {};
    TvxBrush* FFontBrush[2][2] = {};
    TvxFont* FFont[2][2] = {};
    TvxBrush* FPathBrush[2][2] = {};
    TvxBrush* FStroke[2][2] = {};
    TObjectLink<TObject> FData;
    int64_t FTag = 0;
    bool FIsNot = false;
    std::string FTagString;
};

// Narrows the base list to TcvArrayObject, so callers need no casts. Order matters: the editor
// creates its controls in this order and lays them out the same way.
class TcvArrayClass : public TXOMClass {
    ZF_CLASS(TcvArrayClass, TXOMClass)
public:
    explicit TcvArrayClass(TPersistent* owner = nullptr, const std::string& name = "");
    TcvArrayObject* Items(int index) const override;
    // Appends a token with default look and caption; the list owns it.
    TcvArrayObject* Add() override;
    TcvArrayObject* AddObject(const std::string& Caption, const Variant& Value, TObject* Data,
                              const std::string& HintText);
    // Several line feeds in a row break the row only once when the editor arranges its tokens.
    TcvArrayObject* AddLineFeed();
};

} // namespace zf
