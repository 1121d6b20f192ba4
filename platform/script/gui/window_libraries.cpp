/*
 * Describes the toolkit's classes to the script engine, so that a script can create forms,
 * buttons, timers, menus and dialogs and react to their events. RegisterWindowLibraries hands over
 * one Init function per library name, and those here bind classes, properties, methods and events
 * as small lambdas that cast the TObject to its C++ class. Property and method lambdas are wrapped
 * by GetOnMain, SetOnMain or OnMain, while event setters call CheckThread themselves. Forms and
 * StdCtrls derive classes from those of Controls, which they load first.
 */
#include "platform/script/gui/window_libraries.h"

#include <mutex>

#include "platform/lcl/controls.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/frames.h"
#include "platform/lcl/icon.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/stdctrls.h"
#include "platform/lcl/timers.h"
#include "platform/script/gui/binding_kit.h"

namespace zf {

namespace {

using namespace script_gui;

// Binds an integer property from a pair of member pointers, which the two lambdas copy and apply
// to the object at each access. The cast to TControl is unchecked, so cls has to be bound to
// TControl or a class derived from it.
void IntProperty(TatClass* cls, const char* name, int (TControl::*get)() const, void (TControl::*set)(int)) {
    cls->BindProperty(name, GetOnMain([get](TObject* o) { return Variant((static_cast<TControl*>(o)->*get)()); }),
                        SetOnMain([set](TObject* o, const Variant& v) { (static_cast<TControl*>(o)->*set)(ValueAsInteger(v)); }));
}

// Builds the root of the control classes. What is bound here reaches windowed controls, forms and
// buttons through the parent class given to BindClass, so a member added here appears in all of
// them.
TatClass* ControlClass(TatLibrary& lib) {
    TatClass* control = lib.BindClass("TControl", nullptr, TControl::StaticClass());
    IntProperty(control, "Left", &TControl::Left, &TControl::SetLeft);
    IntProperty(control, "Top", &TControl::Top, &TControl::SetTop);
    IntProperty(control, "Width", &TControl::Width, &TControl::SetWidth);
    IntProperty(control, "Height", &TControl::Height, &TControl::SetHeight);
    control->BindProperty("Visible", GetOnMain([](TObject* o) { return Variant(static_cast<TControl*>(o)->Visible()); }),
                            SetOnMain([](TObject* o, const Variant& v) { static_cast<TControl*>(o)->SetVisible(v.AsBoolean()); }));
    control->BindProperty("Enabled", GetOnMain([](TObject* o) { return Variant(static_cast<TControl*>(o)->Enabled()); }),
                            SetOnMain([](TObject* o, const Variant& v) { static_cast<TControl*>(o)->SetEnabled(v.AsBoolean()); }));
    control->BindProperty("Parent", GetOnMain([](TObject* o) { return VarFromObject(static_cast<TControl*>(o)->Parent()); }),
                            SetOnMain([](TObject* o, const Variant& v) {
                                auto* parent = static_cast<TWinControl*>(ValueAsObject(v, TWinControl::StaticClass(), true));
                                // Runs before SetParent, so a refusal leaves the control where it
                                // was. A control the program owns may not enter a parent the
                                // script made, because freeing that parent would free the control
                                // too. A null parent passes the check.
                                RefuseIntoScriptMade(*o, parent);
                                static_cast<TControl*>(o)->SetParent(parent);
                            }));
    control->BindMethod("SetBounds", 4, false, OnMain([](VM& vm) {
        Self<TControl>(vm)->SetBounds(ValueAsInteger(vm.ArgValue(0)), ValueAsInteger(vm.ArgValue(1)),
                                      ValueAsInteger(vm.ArgValue(2)), ValueAsInteger(vm.ArgValue(3)));
    }));
    control->BindMethod("Show", 0, false, OnMain([](VM& vm) { Self<TControl>(vm)->SetVisible(true); }));
    control->BindMethod("Hide", 0, false, OnMain([](VM& vm) { Self<TControl>(vm)->SetVisible(false); }));
    control->DefineEvent("OnClick", [](TObject* o, const TScriptRoutineRef& r) {
        CheckThread();
        auto* c = static_cast<TControl*>(o);
        // The handler already present goes into ChainNotify and the result takes its place.
        // Storing a wrapper of r alone would lose what the program had set on the control.
        c->OnClick = ChainNotify(c->OnClick, r);
    });
    Constructor(control);
    return control;
}

void InitControls(TatLibrary& lib) {
    TatClass* control = ControlClass(lib);
    TatClass* win = lib.BindClass("TWinControl", control, TWinControl::StaticClass());
    win->BindMethod("SetFocus", 0, false, OnMain([](VM& vm) { Self<TWinControl>(vm)->SetFocus(); }));
    // The null setter makes the property read-only: the interpreter answers an assignment with an
    // error that it cannot be written.
    win->BindProperty("ControlCount", GetOnMain([](TObject* o) { return Variant(static_cast<TWinControl*>(o)->ControlCount()); }), nullptr);
    lib.BindClass("TCustomControl", win, TCustomControl::StaticClass());
}

void InitForms(TatLibrary& lib) {
    // Loaded here so that the parent class exists even when the script names Forms without naming
    // Controls.
    const TatLibrary* controls = LoadScripterLibrary("Controls");
    // Class names are looked up in lower case. The library hands out its classes as const, and the
    // cast makes this one usable as a parent for BindClass.
    auto* win = const_cast<TatClass*>(controls->FindClass("twincontrol"));
    TatClass* form = lib.BindClass("TForm", win, TForm::StaticClass());
    lib.BindClass("TCustomForm", win, TCustomForm::StaticClass());
    form->BindProperty("Caption", GetOnMain([](TObject* o) { return Variant(static_cast<TCustomForm*>(o)->Caption()); }),
                         SetOnMain([](TObject* o, const Variant& v) { static_cast<TCustomForm*>(o)->SetCaption(VarToStr(v)); }));
    form->BindProperty("ModalResult", GetOnMain([](TObject* o) { return Variant(static_cast<int32_t>(static_cast<TCustomForm*>(o)->ModalResult())); }),
                         SetOnMain([](TObject* o, const Variant& v) {
                             // The integer from the script is cast to TModalResult without a range
                             // check, so a script may end a modal form with a number of its own.
                             static_cast<TCustomForm*>(o)->SetModalResult(static_cast<TModalResult>(ValueAsInteger(v)));
                         }));
    // The window keeps a copy of what a script sets, and reading gives the script a copy of its own.
    form->BindProperty("Icon", GetOnMain([](TObject* o) {
                           // Owned frees the copy unless the script side takes it. release is
                           // called only after AdoptScriptObject has accepted the object, so it
                           // has one owner at each moment; with nobody to adopt it, or with no
                           // icon, the property reads as an empty Variant.
                           Owned<TIcon> copy(FormIcon(static_cast<TCustomForm*>(o)));
                           return AdoptScriptObject(copy.get()) ? VarFromObject(copy.release()) : Variant();
                       }),
                         SetOnMain([](TObject* o, const Variant& v) {
                             SetFormIcon(static_cast<TCustomForm*>(o), static_cast<TIcon*>(ValueAsObject(v, TIcon::StaticClass(), true)));
                         }));
    // The call stays here until the form closes. Script handlers for timers and clicks run nested
    // inside it meanwhile, and the modal result then becomes the function's value.
    form->BindMethod("ShowModal", 0, true, OnMain([](VM& vm) { vm.SetResult(static_cast<int32_t>(Self<TCustomForm>(vm)->ShowModal())); }));
    form->BindMethod("Close", 0, false, OnMain([](VM& vm) { Self<TCustomForm>(vm)->Close(); }));
    form->BindMethod("Release", 0, false, OnMain([](VM& vm) { Self<TCustomForm>(vm)->Release(); }));
    form->BindMethod("BringToFront", 0, false, OnMain([](VM& vm) { Self<TCustomForm>(vm)->BringToFront(); }));
    form->BindProperty("Showing", GetOnMain([](TObject* o) { return Variant(static_cast<TCustomForm*>(o)->Showing()); }), nullptr);
    form->DefineEvent("OnShow", [](TObject* o, const TScriptRoutineRef& r) {
        CheckThread();
        auto* f = static_cast<TCustomForm*>(o);
        // The same chaining as for OnClick of a control: the present OnShow is kept as the first
        // part of the new one.
        f->OnShow = ChainNotify(f->OnShow, r);
    });
    form->DefineEvent("OnHide", [](TObject* o, const TScriptRoutineRef& r) {
        CheckThread();
        auto* f = static_cast<TCustomForm*>(o);
        f->OnHide = ChainNotify(f->OnHide, r);
    });
    Constructor(form);
    Constructor(lib.BindClass("TFrame", win, TFrame::StaticClass()));
    TatClass* icon = lib.BindClass("TIcon", nullptr, TIcon::StaticClass());
    icon->BindProperty("Width", GetOnMain([](TObject* o) { return Variant(static_cast<TIcon*>(o)->Width()); }), nullptr);
    icon->BindProperty("Height", GetOnMain([](TObject* o) { return Variant(static_cast<TIcon*>(o)->Height()); }), nullptr);
    // The position in the table is the constant's value: mrNone is 0, mrOK 1, mrCancel 2 and
    // mrYesToAll 10. The order therefore has to agree with TModalResult, to which script integers
    // are cast.
    for (int i = 0; i <= 10; ++i) {
        static const char* const names[] = {"mrNone", "mrOK", "mrCancel", "mrAbort", "mrRetry", "mrIgnore",
                                            "mrYes", "mrNo", "mrAll", "mrNoToAll", "mrYesToAll"};
        lib.BindConstant(names[i], i);
    }
}

void InitExtCtrls(TatLibrary& lib) {
    TatClass* timer = lib.BindClass("TTimer", nullptr, TTimer::StaticClass());
    Constructor(timer);
    // Read as Int64 because the interval is an unsigned 32-bit number, and one above 2147483647
    // would not fit a script Integer.
    timer->BindProperty("Interval", GetOnMain([](TObject* o) { return Variant(static_cast<int64_t>(static_cast<TTimer*>(o)->Interval())); }),
                          SetOnMain([](TObject* o, const Variant& v) { static_cast<TTimer*>(o)->SetInterval(static_cast<uint32_t>(ValueAsInteger(v))); }));
    timer->BindProperty("Enabled", GetOnMain([](TObject* o) { return Variant(static_cast<TTimer*>(o)->Enabled()); }),
                          SetOnMain([](TObject* o, const Variant& v) { static_cast<TTimer*>(o)->SetEnabled(v.AsBoolean()); }));
    timer->DefineEvent("OnTimer", [](TObject* o, const TScriptRoutineRef& r) {
        CheckThread();
        auto* t = static_cast<TTimer*>(o);
        // The timer keeps its handler behind a getter and a setter, so the chain is built from
        // OnTimer() and handed back through SetOnTimer.
        t->SetOnTimer(ChainNotify(t->OnTimer(), r));
    });
}

// Binds the button under TCustomControl, so that Left, Parent, SetBounds and OnClick come from
// Controls. Only what a button adds is bound here.
void InitStdCtrls(TatLibrary& lib) {
    const TatLibrary* controls = LoadScripterLibrary("Controls");
    auto* custom = const_cast<TatClass*>(controls->FindClass("tcustomcontrol"));
    TatClass* button = lib.BindClass("TButton", custom, TButton::StaticClass());
    Constructor(button);
    button->BindProperty("Caption", GetOnMain([](TObject* o) { return Variant(static_cast<TButton*>(o)->Caption()); }),
                           SetOnMain([](TObject* o, const Variant& v) { static_cast<TButton*>(o)->SetCaption(VarToStr(v)); }));
    button->BindProperty("ModalResult", GetOnMain([](TObject* o) { return Variant(static_cast<int32_t>(static_cast<TButton*>(o)->ModalResult())); }),
                           SetOnMain([](TObject* o, const Variant& v) {
                               static_cast<TButton*>(o)->SetModalResult(static_cast<TModalResult>(ValueAsInteger(v)));
                           }));
    button->BindMethod("Click", 0, false, OnMain([](VM& vm) { Self<TButton>(vm)->Click(); }));
}

// Menu items and popup menus are bound without a parent class, so they share nothing with the
// controls. That is why the item gets its own OnClick with the same chaining.
void InitMenus(TatLibrary& lib) {
    TatClass* item = lib.BindClass("TMenuItem", nullptr, TMenuItem::StaticClass());
    Constructor(item);
    item->BindProperty("Caption", GetOnMain([](TObject* o) { return Variant(static_cast<TMenuItem*>(o)->Caption()); }),
                         SetOnMain([](TObject* o, const Variant& v) { static_cast<TMenuItem*>(o)->SetCaption(VarToStr(v)); }));
    item->BindMethod("Add", 1, false, OnMain([](VM& vm) {
        Self<TMenuItem>(vm)->Add(static_cast<TMenuItem*>(ValueAsObject(vm.ArgValue(0), TMenuItem::StaticClass())));
    }));
    item->BindMethod("Click", 0, false, OnMain([](VM& vm) { Self<TMenuItem>(vm)->Click(); }));
    item->DefineEvent("OnClick", [](TObject* o, const TScriptRoutineRef& r) {
        CheckThread();
        auto* m = static_cast<TMenuItem*>(o);
        m->OnClick = ChainNotify(m->OnClick, r);
    });
    TatClass* popup = lib.BindClass("TPopupMenu", nullptr, TPopupMenu::StaticClass());
    Constructor(popup);
    // Gives the script the menu's own item object rather than a copy, so items added to it with
    // Add appear in the menu.
    popup->BindProperty("Items", GetOnMain([](TObject* o) { return VarFromObject(static_cast<TPopupMenu*>(o)->Items()); }), nullptr);
    popup->BindMethod("Popup", 2, false, OnMain([](VM& vm) {
        Self<TPopupMenu>(vm)->Popup(ValueAsInteger(vm.ArgValue(0)), ValueAsInteger(vm.ArgValue(1)));
    }));
    popup->BindMethod("Close", 0, false, OnMain([](VM& vm) { Self<TPopupMenu>(vm)->Close(); }));
}

void InitDialogs(TatLibrary& lib) {
    // Holds Execute for both dialog classes below, which inherit it. It gets no constructor
    // itself, so a script creates one of the derived dialogs.
    TatClass* common = lib.BindClass("TCommonDialog", nullptr, TCommonDialog::StaticClass());
    common->BindMethod("Execute", 0, true, OnMain([](VM& vm) { vm.SetResult(Self<TCommonDialog>(vm)->Execute()); }));
    TatClass* open = lib.BindClass("TOpenDialog", common, TOpenDialog::StaticClass());
    Constructor(open);
    open->BindProperty("FileName", GetOnMain([](TObject* o) { return Variant(static_cast<TOpenDialog*>(o)->FileName()); }),
                         SetOnMain([](TObject* o, const Variant& v) { static_cast<TOpenDialog*>(o)->SetFileName(VarToStr(v)); }));
    Constructor(lib.BindClass("TColorDialog", common, TColorDialog::StaticClass()));
}

} // namespace

void RegisterWindowLibraries() {
    static std::once_flag once;
    // Repeated calls do nothing. A second thread that arrives during the first registration waits
    // until all the names are there.
    std::call_once(once, [] {
        RegisterBindingLibrary("Controls", InitControls);
        RegisterBindingLibrary("Forms", InitForms);
        RegisterBindingLibrary("ExtCtrls", InitExtCtrls);
        RegisterBindingLibrary("StdCtrls", InitStdCtrls);
        RegisterBindingLibrary("ComCtrls", script_gui::InitComCtrls);
        RegisterBindingLibrary("Menus", InitMenus);
        RegisterBindingLibrary("Dialogs", InitDialogs);
    });
}

} // namespace zf
