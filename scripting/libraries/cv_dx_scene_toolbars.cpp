// cvDXscene: the control set's tool bar with its divider and buttons, the search box with its suggestion
// groups, the page navigator, the rectangle and panel that show and hide themselves, the call-outs, the
// feedback layout, the popup text box, the badge and the font box.

#include "controls/callout_frame.h"
#include "controls/callout_panel.h"
#include "controls/callout_popup.h"
#include "controls/font_box.h"
#include "controls/frame_form.h"
#include "controls/mac_label.h"
#include "controls/mac_path.h"
#include "controls/page_navigator.h"
#include "controls/popup_menu.h"
#include "controls/search_box.h"
#include "controls/search_suggestions.h"
#include "controls/small_shapes.h"
#include "controls/spinner_edit.h"
#include "controls/tool_bar.h"
#include "controls/visual_feedback_layout.h"
#include "scripting/libraries/cv_dx_scene_input.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/wide_strings.h"

namespace zf::cv_dx_scene {

namespace {

void BindToolBar(TatLibrary& lib) {
    TatClass* bar = SceneBindClass(lib, "TvxMacToolBar", TvxMacToolBar::StaticClass());
    LifeCycle(bar);
    SceneMethod<&TvxMacToolBar::Paint>(bar, "Paint");

    TatClass* divider = SceneBindClass(lib, "TvxMacToolDivider", TvxMacToolDivider::StaticClass());
    LifeCycle(divider, true, false);
    SceneMethod<&TvxMacToolDivider::Paint>(divider, "Paint");

    using B = TvxMacToolButton;
    TatClass* button = SceneBindClass(lib, "TvxMacToolButton", B::StaticClass());
    LifeCycle(button);
    SceneMethod<&B::Paint>(button, "Paint");
    SceneMethod<&B::MouseEnter>(button, "MouseEnter");
    SceneMethod<&B::MouseLeave>(button, "MouseLeave");
    SceneButtonMethod<B, &B::MouseDown>(button, "MouseDown");
    SceneButtonMethod<B, &B::MouseUp>(button, "MouseUp");
    SceneMethod<&B::ContextMenu>(button, "ContextMenu");
    SceneProperty<&B::ToolBar>(button, "ToolBar");
}

void BindSearch(TatLibrary& lib) {
    using S = TvxMacSearchSuggestion;
    TatClass* suggestion = SceneBindClass(lib, "TvxMacSearchSuggestion", S::StaticClass());
    LifeCycle(suggestion, true, false);
    SceneMethod<&S::Group>(suggestion, "Group");
    SceneMethod<&S::BeforePaint>(suggestion, "BeforePaint");
    SceneProperty<&S::IsHovered, &S::SetIsHovered>(suggestion, "IsHovered");

    LifeCycle(SceneBindClass(lib, "TvxMacSearchGroupTitle", TvxMacSearchGroupTitle::StaticClass()), true, false);

    using G = TvxMacSearchGroup;
    TatClass* group = SceneBindClass(lib, "TvxMacSearchGroup", G::StaticClass());
    LifeCycle(group);
    SceneMethod<&G::EndUpdate>(group, "EndUpdate");
    SceneMethod<&G::AddSuggestion>(group, "AddSuggestion");
    SceneProperty<&G::ShowTitle, &G::SetShowTitle>(group, "ShowTitle");
    SceneItems<G>(group, "Suggestions", [](G* g, int i) { return VarFromObject(g->Suggestions(i)); });
    SceneProperty<&G::Title, &G::SetTitle>(group, "Title");
    SceneProperty<&G::TitleAlignment, &G::SetTitleAlignment>(group, "TitleAlignment");
    SceneProperty<&G::TitleWidth, &G::SetTitleWidth>(group, "TitleWidth");

    using L = TvxMacSearchSuggestions;
    TatClass* list = SceneBindClass(lib, "TvxMacSearchSuggestions", L::StaticClass());
    LifeCycle(list);
    SceneMethod<&L::EndUpdate>(list, "EndUpdate");
    SceneMethod<&L::SelectNone>(list, "SelectNone");
    SceneMethod<&L::AddGroupItem>(list, "AddGroupItem");
    SceneMethod<&L::FindGroup>(list, "FindGroup");
    SceneMethod<&L::Clear>(list, "Clear");
    SceneMethod<&L::Show>(list, "Show");
    SceneMethod<&L::Hide>(list, "Hide");
    SceneMethod<&L::Next>(list, "Next");
    SceneMethod<&L::Prev>(list, "Prev");
    SceneItems<L>(list, "Items", [](L* l, int i) { return VarFromObject(l->Groups(i)); });
    SceneProperty<&L::GroupAlignment, &L::SetGroupAlignment>(list, "GroupAlignment");
    SceneProperty<&L::SuggestionsStyle, &L::SetSuggestionsStyle>(list, "SuggestionsStyle");
    SceneItems<L>(list, "Suggestions", [](L* l, int i) { return Variant(l->Suggestions(i)); });
    SceneProperty<&L::ShowGroupTitles, &L::SetShowGroupTitles>(list, "ShowGroupTitles");
    SceneProperty<&L::ShowShadow, &L::SetShowShadow>(list, "ShowShadow");
    SceneProperty<&L::TitleWidth, &L::SetTitleWidth>(list, "TitleWidth");

    using T = TvxMacSearchText;
    TatClass* text = SceneBindClass(lib, "TvxMacSearchText", T::StaticClass());
    LifeCycle(text);
    SceneMethod(text, "ContentRect", [](T* t) { return vx_records::RectToScript(t->ContentRect()); });
    SceneMethod<&T::Paint>(text, "Paint");
    SceneMethod<&T::Realign>(text, "Realign");
    SceneKeyMethod<T, &T::KeyUp>(text, "KeyUp");
    SceneMethod<&T::ShowSuggestions>(text, "ShowSuggestions");
    SceneProperty<&T::Menu>(text, "Menu");
    SceneProperty<&T::MenuButton>(text, "MenuButton");
    SceneProperty<&T::Suggestions>(text, "Suggestions");
}

void BindPanels(TatLibrary& lib) {
    using N = TvxMacPageNavigator;
    TatClass* navigator = SceneBindClass(lib, "TvxMacPageNavigator", N::StaticClass());
    LifeCycle(navigator);
    SceneMethod<&N::Realign>(navigator, "Realign");
    SceneMethod<&N::AddPage>(navigator, "AddPage");
    SceneMethod<&N::RemovePage>(navigator, "RemovePage");

    TatClass* rect = SceneBindClass(lib, "TvxMacRectangle", TvxMacRectangle::StaticClass());
    SceneMethod<&TvxMacRectangle::Show>(rect, "Show");
    SceneMethod<&TvxMacRectangle::Hide>(rect, "Hide");

    using P = TvxMacPanel;
    TatClass* panel = SceneBindClass(lib, "TvxMacPanel", P::StaticClass());
    OwnerConstructor<P, TComponent>(panel);
    MainOnly(BindDestroy(panel));
    SceneMethod<&P::Paint>(panel, "Paint");
    SceneMethod<&P::ApplyResource>(panel, "ApplyResource");
    SceneMethod<&P::Show>(panel, "Show");
    SceneMethod<&P::Hide>(panel, "Hide");
}

void BindCallouts(TatLibrary& lib) {
    using C = TvxMacCallOut;
    TatClass* callout = SceneBindClass(lib, "TvxMacCallOut", C::StaticClass());
    LifeCycle(callout);
    SceneMethod<&C::ReleaseCapture>(callout, "ReleaseCapture");
    SceneMethod<&C::Show>(callout, "Show");
    SceneMethod<&C::Hide>(callout, "Hide");
    SceneMethod(callout, "ClientRect", [](C* c) { return vx_records::RectToScript(c->ClientRect()); });
    SceneMethod<&C::SetVisible>(callout, "SetVisible");

    using P = TvxCalloutPopup;
    TatClass* popup = SceneBindClass(lib, "TvxCalloutPopup", P::StaticClass());
    OwnerConstructor<P, TComponent>(popup);
    MainOnly(BindDestroy(popup));
    SceneMethod<&P::Paint>(popup, "Paint");
    SceneMethod<&P::Popup>(popup, "Popup");

    using M = TvxMessageCallout;
    TatClass* message = SceneBindClass(lib, "TvxMessageCallout", M::StaticClass());
    OwnerConstructor<M, TComponent>(message);
    MainOnly(BindDestroy(message));
    SceneMethod<&M::Paint>(message, "Paint");
    SceneMethod<&M::ClosePopup>(message, "ClosePopup");
    SceneProperty<&M::PopupForm>(message, "PopupForm");
    SceneProperty<&M::Target, &M::SetTarget>(message, "Target");

    using F = TvxMacCalloutFrame;
    TatClass* frame = SceneBindClass(lib, "TvxMacCalloutFrame", F::StaticClass());
    LifeCycle(frame);
    SceneMethod<&F::Realign>(frame, "Realign");
    SceneProperty<&F::Frame>(frame, "Frame");
}

void BindSmallControls(TatLibrary& lib) {
    using V = TvxVisualFeedbackLayout;
    TatClass* feedback = SceneBindClass(lib, "TvxVisualFeedbackLayout", V::StaticClass());
    LifeCycle(feedback);
    SceneMethod<&V::Paint>(feedback, "Paint");
    SceneMethod<&V::Realign>(feedback, "Realign");
    SceneMethod<&V::ShowMessage>(feedback, "ShowMessage");

    TatClass* popupText = SceneBindClass(lib, "TvxPopupTextBox", TvxPopupTextBox::StaticClass());
    LifeCycle(popupText);
    SceneMethod<&TvxPopupTextBox::Realign>(popupText, "Realign");

    LifeCycle(SceneBindClass(lib, "TvxMacBadgeCounter", TvxMacBadgeCounter::StaticClass()));

    using B = TvxFontBox;
    TatClass* font = SceneBindClass(lib, "TvxFontBox", B::StaticClass());
    OwnerConstructor<B, TComponent>(font);
    MainOnly(BindDestroy(font));
    SceneMethod<&B::Click>(font, "Click");
    SceneKeyMethod<B, &B::KeyDown>(font, "KeyDown");
    // The fonts last chosen, as the number that stands for the box's own list (a checked object handle).
    SceneProp<B>(font, "LastUsed", [](B* b) { return ObjectHandle(b->LastUsed()); });
}

} // namespace

void BindToolBarsAndCallouts(TatLibrary& lib) {
    BindToolBar(lib);
    BindSearch(lib);
    BindPanels(lib);
    BindCallouts(lib);
    BindSmallControls(lib);
}

} // namespace zf::cv_dx_scene
