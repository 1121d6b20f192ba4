/*
 * Builds the settings frames' controls in code: each TFrameBuilder method creates a control, marks
 * it unstored, places it, and adds it to Parent. SetUpSettingsFrame prepares the form and returns
 * a builder for its background, from which In gives builders for nested layouts. WithFlag is the
 * guard that frames use while they fill controls, so that change handlers can tell such changes
 * from the user's.
 */
#include "effects/frames/frame_builder.h"

#include "framework/translation.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/spin_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/brush.h"
#include "controls/frame_form.h"
#include "vector/scene/background.h"

namespace zf {

// Text is shown as given, so callers translate it first; Popup, in contrast, translates its own
// items.
TvxLabel* TFrameBuilder::Label(const std::string& Text, float X, float Y, float Width) const {
    auto* label = Create<TvxLabel>();
    label->SetStored(false);
    label->SetBounds(X, Y, Width, 22);
    label->SetTextAlign(vxTextAlignNear);
    label->SetText(Text);
    Parent->AddObject(label);
    return label;
}

TvxLayout* TFrameBuilder::Layout(float X, float Y, float Width, float Height) const {
    auto* layout = Create<TvxLayout>();
    layout->SetStored(false);
    layout->SetBounds(X, Y, Width, Height);
    Parent->AddObject(layout);
    return layout;
}

TvxPopupBox* TFrameBuilder::Popup(float X, float Y, float Width, std::initializer_list<const char*> Items,
                                  std::function<void()> OnChange) const {
    auto* box = Create<TvxPopupBox>();
    box->SetStored(false);
    box->SetBounds(X, Y, Width, 22);
    // "-" is passed on untranslated; other items are translation keys. Callers use the item index,
    // so the order of Items carries meaning.
    for (const char* item : Items) box->Items()->Add(std::string(item) == "-" ? "-" : TranslateText(item));
    if (OnChange) box->SetOnChange([OnChange = std::move(OnChange)](TObject*) { OnChange(); });
    Parent->AddObject(box);
    return box;
}

// The handler is attached after the range and the value, so setting up the box does not call it.
TvxNumberBox* TFrameBuilder::Number(float X, float Y, float Width, float Min, float Max, float Value,
                                    TvxValueType Type, std::function<void()> OnChange) const {
    auto* box = Create<TvxNumberBox>();
    box->SetStored(false);
    box->SetBounds(X, Y, Width, 22);
    box->SetValueType(Type);
    box->SetMin(Min);
    box->SetMax(Max);
    box->SetValue(Value);
    if (OnChange) box->SetOnChange([OnChange = std::move(OnChange)](TObject*) { OnChange(); });
    Parent->AddObject(box);
    return box;
}

// Integer steps only, and no value is set: the caller has to supply it.
TvxSpinBox* TFrameBuilder::Spin(float X, float Y, float Width, float Min, float Max, float Increment,
                                std::function<void()> OnChange) const {
    auto* box = Create<TvxSpinBox>();
    box->SetStored(false);
    box->SetBounds(X, Y, Width, 22);
    box->SetValueType(vxValueInteger);
    box->SetMin(Min);
    box->SetMax(Max);
    box->SetIncrement(Increment);
    if (OnChange) box->SetOnChange([OnChange = std::move(OnChange)](TObject*) { OnChange(); });
    Parent->AddObject(box);
    return box;
}

TvxCheckBox* TFrameBuilder::Check(const std::string& Text, float X, float Y, float Width,
                                  std::function<void()> OnChange) const {
    auto* box = Create<TvxCheckBox>();
    box->SetStored(false);
    box->SetBounds(X, Y, Width, 20);
    box->SetText(Text);
    if (OnChange) box->SetOnChange([OnChange = std::move(OnChange)](TObject*) { OnChange(); });
    Parent->AddObject(box);
    return box;
}

TFrameBuilder SetUpSettingsFrame(TvxSceneForm* Form, const std::string& Name, const std::string& Caption,
                                 int Width, int Height) {
    Form->SetName(Name);
    Form->SetCaption(TranslateText(Caption));
    Form->SetBorderStyle(bsDialog);
    // Keeps the position and changes the size only; settings dialogs get their place just before
    // they are shown.
    Form->SetBounds(Form->Left(), Form->Top(), Width, Height);
    TvxBackground* root = Form->Root();
    root->Fill()->SetStyle(vxBrushSolid);
    root->Fill()->SetColor("#FFE8E8E8");
    return TFrameBuilder{root};
}

// Puts back the previous value instead of plain false, so calls can nest: an inner call inside an
// outer one leaves the flag set until the outer one ends.
void WithFlag(bool& Flag, const std::function<void()>& Change) {
    const bool old = Flag;
    Flag = true;
    try {
        Change();
    } catch (...) {
        Flag = old;
        throw;
    }
    Flag = old;
}

} // namespace zf
