// The ComCtrls library: the common controls of platform/lcl for scripts. Indexed properties of the
// toolkit (Items[i], Pages[i], Buttons[i]...) are one-argument methods here: Items.Item(0), Pages(1).

#include "platform/lcl/bars.h"
#include "platform/lcl/list_view.h"
#include "platform/lcl/page_control.h"
#include "platform/lcl/range_controls.h"
#include "platform/lcl/tree_view.h"
#include "platform/script/gui/binding_kit.h"

namespace zf::script_gui {

namespace {

// Reads script argument i, counted from 0, as an object of class T. The static_cast checks nothing
// by itself: it relies on ValueAsObject having compared the object with T's runtime class first,
// which is how a TListItem handed to AddChild becomes a script error instead of a bad pointer.
// With allowNil the result may be nullptr, so a caller that passes true must hand it to something
// that accepts that.
template <class T>
T* ObjectArg(VM& vm, int i, bool allowNil = false) {
    return static_cast<T*>(ValueAsObject(vm.ArgValue(i), T::StaticClass(), allowNil));
}

// Reads script argument i, counted from 0, as a whole number. There is no range check here;
// indexes and coordinates go to the toolkit as the script gave them.
int IntArg(VM& vm, int i) {
    return ValueAsInteger(vm.ArgValue(i));
}

// A read-only property that gives an object.
template <class T, class R>
void ObjectProperty(TatClass* cls, const char* name, R* (T::*get)() const) {
    // The getter is kept as a member pointer, so the one lambda serves each class T. The cast of o
    // is unchecked: T must be the runtime class that cls was bound with, or an ancestor of it. The
    // nullptr setter is what makes the property read-only.
    cls->BindProperty(name, GetOnMain([get](TObject* o) { return VarFromObject((static_cast<T*>(o)->*get)()); }), nullptr);
}

// A read/write property that gives an object of class R and takes one (or nil).
template <class T, class R>
void ObjectProperty(TatClass* cls, const char* name, R* (T::*get)() const, void (T::*set)(R*)) {
    // Chosen over the read-only overload by the extra setter argument. On assignment the value is
    // checked against R before the cast, so Files.Selected := Root fails with a script error
    // before SetSelected is reached, while nil passes as nullptr and clears the reference.
    cls->BindProperty(name, GetOnMain([get](TObject* o) { return VarFromObject((static_cast<T*>(o)->*get)()); }),
                      SetOnMain([set](TObject* o, const Variant& v) {
                          (static_cast<T*>(o)->*set)(static_cast<R*>(ValueAsObject(v, R::StaticClass(), true)));
                      }));
}

// A method without arguments that gives an object.
template <class T, class R>
void ObjectMethod(TatClass* cls, const char* name, R* (T::*get)() const) {
    // Zero arguments and a result (the true). Scripts call it as a function, for example
    // Node.GetFirstChild.
    cls->BindMethod(name, 0, true, OnMain([get](VM& vm) { vm.SetResult(VarFromObject((Self<T>(vm)->*get)())); }));
}

// Item(i) and the like.
template <class T, class R>
void IndexMethod(TatClass* cls, const char* name, R* (T::*get)(int) const) {
    // One argument and a result. The index goes to the toolkit's own getter unchecked, so an index
    // out of range is reported in the toolkit's words: Items.Item(2) on a list of two items raises
    // "List index (2) out of bounds".
    cls->BindMethod(name, 1, true, OnMain([get](VM& vm) { vm.SetResult(VarFromObject((Self<T>(vm)->*get)(IntArg(vm, 0)))); }));
}

// Binds the value a script may attach to an item or node. It crosses as a 64-bit integer, not as
// an object, so nothing here checks what it refers to or keeps it alive. T needs Data() and
// SetData().
template <class T>
void DataProperty(TatClass* cls) {
    cls->BindProperty("Data", GetOnMain([](TObject* o) { return Variant(static_cast<T*>(o)->Data()); }),
                      SetOnMain([](TObject* o, const Variant& v) { static_cast<T*>(o)->SetData(v.AsInt64()); }));
}

// Binds the names of one enumeration to 0, 1, 2 and so on. The list must follow the order of the
// toolkit's enumerators, because published properties and event arguments cross as ordinals and
// scripts compare them with these constants. A name inserted in the wrong place shifts the ones
// after it without any error.
void Constants(TatLibrary& lib, std::initializer_list<const char*> names) {
    // Counting restarts with each call, so each enumeration needs a call of its own.
    int ordinal = 0;
    for (const char* name : names)
        lib.BindConstant(name, ordinal++);
}

// --- the events' arguments, into the routine and back ------------------------------------------------

void MarshalAllow(const TScriptRoutineRef& r, TObject* sender, bool& allow) {
    // The routine starts with the answer that the program's handler left in allow, since that
    // handler runs first. Its var parameter comes back in args[1].
    std::vector<Variant> args{VarFromObject(sender), allow};
    // Only a routine that really ran may change the answer. When RunRoutineWithArgs returns false,
    // as for a scripter already gone, allow keeps its earlier value.
    if (r.RunRoutineWithArgs(args)) allow = args[1].AsBoolean();
}

// Like MarshalAllow, with the position asked for and the direction added. The order of args is the
// order of the script routine's parameters, so allow stays at index 1; changes the routine makes
// to the other arguments are dropped.
void MarshalAllowEx(const TScriptRoutineRef& r, TObject* sender, bool& allow, int newValue, TUpDownDirection direction) {
    // The direction goes over as its ordinal, so that a script can write Direction = updUp.
    std::vector<Variant> args{VarFromObject(sender), allow, newValue, static_cast<int32_t>(direction)};
    if (r.RunRoutineWithArgs(args)) allow = args[1].AsBoolean();
}

// Nothing is read back: the events bound with this marshal report a change that has already
// happened.
void MarshalNode(const TScriptRoutineRef& r, TObject* sender, TTreeNode* node) {
    std::vector<Variant> args{VarFromObject(sender), VarFromObject(node)};
    r.RunRoutineWithArgs(args);
}

// Here the node comes between the sender and the answer, so the var parameter is args[2], not
// args[1] as in MarshalAllow. Reading the wrong slot would turn the node into the answer.
void MarshalNodeAllow(const TScriptRoutineRef& r, TObject* sender, TTreeNode* node, bool& allow) {
    std::vector<Variant> args{VarFromObject(sender), VarFromObject(node), allow};
    if (r.RunRoutineWithArgs(args)) allow = args[2].AsBoolean();
}

// The flag tells the two halves of a selection change apart: moving from a.jpg to b.png calls the
// routine with a.jpg and False, then with b.png and True.
void MarshalSelectItem(const TScriptRoutineRef& r, TObject* sender, TListItem* item, bool selected) {
    std::vector<Variant> args{VarFromObject(sender), VarFromObject(item), selected};
    r.RunRoutineWithArgs(args);
}

// Hands over the sender and the item with no flag; a routine that needs the new state reads it
// from the item, for example Item.Checked.
void MarshalItem(const TScriptRoutineRef& r, TObject* sender, TListItem* item) {
    std::vector<Variant> args{VarFromObject(sender), VarFromObject(item)};
    r.RunRoutineWithArgs(args);
}

// --- the classes ------------------------------------------------------------------------------------------

void BindRangeControls(TatLibrary& lib, TatClass* custom) {
    // The second argument is the script ancestor, through which the members bound in Controls are
    // inherited; the third is the runtime class. The runtime class must be right, because the
    // constructor creates instances from it and BindPublished looks the property names up in it.
    TatClass* progress = lib.BindClass("TProgressBar", custom, TProgressBar::StaticClass());
    Constructor(progress);
    // A name that the runtime class does not publish makes BindPublished throw, so a property
    // renamed in the toolkit stops the library from being set up rather than going missing
    // quietly.
    BindPublished(progress, {"Min", "Max", "Position", "Step"});
    progress->BindMethod("StepIt", 0, false, OnMain([](VM& vm) { Self<TProgressBar>(vm)->StepIt(); }));
    // The step is passed on as given; keeping the position between Min and Max is left to the
    // control.
    progress->BindMethod("StepBy", 1, false, OnMain([](VM& vm) { Self<TProgressBar>(vm)->StepBy(IntArg(vm, 0)); }));

    TatClass* track = lib.BindClass("TTrackBar", custom, TTrackBar::StaticClass());
    Constructor(track);
    BindPublished(track, {"Min", "Max", "Position", "Orientation", "Frequency", "LineSize", "PageSize"});
    BindEvent<TTrackBar>(track, "OnChange", &TTrackBar::OnChange, &MarshalNotify);
    // The values of Orientation: trHorizontal is 0 and trVertical is 1.
    Constants(lib, {"trHorizontal", "trVertical"});

    TatClass* updown = lib.BindClass("TUpDown", custom, TUpDown::StaticClass());
    Constructor(updown);
    BindPublished(updown, {"Min", "Max", "Position", "Increment", "Wrap", "Orientation"});
    // Both events ask before the position changes. They need different marshals because
    // OnChangingEx also carries the new value and the direction.
    BindEvent<TUpDown>(updown, "OnChanging", &TUpDown::OnChanging, &MarshalAllow);
    BindEvent<TUpDown>(updown, "OnChangingEx", &TUpDown::OnChangingEx, &MarshalAllowEx);
    Constants(lib, {"udHorizontal", "udVertical"});
    // A separate call from the one above, since this is another enumeration. Joined to that list,
    // updNone would become 2 instead of 0 and comparisons with Direction would fail.
    Constants(lib, {"updNone", "updUp", "updDown"});
}

void BindListView(TatLibrary& lib, TatClass* custom) {
    // Columns are no controls, so they have no script ancestor and no constructor is bound for
    // them here; a script gets one from Columns.Add or Columns.Items(i).
    TatClass* column = lib.BindClass("TListColumn", nullptr, TListColumn::StaticClass());
    BindPublished(column, {"Caption", "Width"});
    // Bound through the accessor because BindPublished only takes published properties. Without a
    // setter, a script cannot move a column by assigning its index.
    column->BindProperty("Index", GetOnMain([](TObject* o) { return Variant(static_cast<TListColumn*>(o)->Index()); }), nullptr);
    TatClass* columns = lib.BindClass("TListColumns", nullptr, TListColumns::StaticClass());
    // Returns the new column, which lets a script write Files.Columns.Add.Caption := 'Name' in one
    // statement.
    columns->BindMethod("Add", 0, true, OnMain([](VM& vm) { vm.SetResult(VarFromObject(Self<TListColumns>(vm)->Add())); }));
    IndexMethod<TListColumns>(columns, "Items", &TListColumns::Items);
    columns->BindProperty("Count", GetOnMain([](TObject* o) { return Variant(static_cast<TListColumns*>(o)->Count()); }), nullptr);
    columns->BindMethod("Delete", 1, false, OnMain([](VM& vm) { Self<TListColumns>(vm)->Delete(IntArg(vm, 0)); }));
    columns->BindMethod("Clear", 0, false, OnMain([](VM& vm) { Self<TListColumns>(vm)->Clear(); }));

    TatClass* item = lib.BindClass("TListItem", nullptr, TListItem::StaticClass());
    BindPublished(item, {"Caption", "Checked", "Selected", "Index"});
    // Read-only means that the list cannot be replaced; its strings can still be changed, as in
    // Item.SubItems.Add('12 KB').
    ObjectProperty<TListItem>(item, "SubItems", &TListItem::SubItems);
    DataProperty<TListItem>(item);
    // Deletes the object the script is holding, so a script variable that names the item must not
    // be used afterwards.
    item->BindMethod("Delete", 0, false, OnMain([](VM& vm) { Self<TListItem>(vm)->Delete(); }));

    TatClass* items = lib.BindClass("TListItems", nullptr, TListItems::StaticClass());
    BindPublished(items, {"Count"});
    items->BindMethod("Add", 0, true, OnMain([](VM& vm) { vm.SetResult(VarFromObject(Self<TListItems>(vm)->Add())); }));
    // The argument is the position for the new item, which is returned so that the script can fill
    // it in.
    items->BindMethod("Insert", 1, true, OnMain([](VM& vm) { vm.SetResult(VarFromObject(Self<TListItems>(vm)->Insert(IntArg(vm, 0)))); }));
    IndexMethod<TListItems>(items, "Item", &TListItems::Item);
    items->BindMethod("Delete", 1, false, OnMain([](VM& vm) { Self<TListItems>(vm)->Delete(IntArg(vm, 0)); }));
    items->BindMethod("Clear", 0, false, OnMain([](VM& vm) { Self<TListItems>(vm)->Clear(); }));
    items->BindMethod("IndexOf", 1, true, OnMain([](VM& vm) {
        // nil is let through to the toolkit's IndexOf, so asking for the index of an empty
        // selection is not a script error by itself.
        vm.SetResult(Self<TListItems>(vm)->IndexOf(ObjectArg<TListItem>(vm, 0, true)));
    }));

    TatClass* view = lib.BindClass("TListView", custom, TListView::StaticClass());
    Constructor(view);
    BindPublished(view, {"ViewStyle", "Checkboxes", "ShowColumnHeaders", "ItemIndex"});
    ObjectProperty<TListView>(view, "Items", &TListView::Items);
    ObjectProperty<TListView>(view, "Columns", &TListView::Columns);
    // Both directions: a script reads nil when nothing is selected and may assign nil.
    ObjectProperty<TListView>(view, "Selected", &TListView::Selected, &TListView::SetSelected);
    view->BindMethod("GetItemAt", 2, true, OnMain([](VM& vm) {
        // The two arguments are passed in the order of the toolkit's method.
        vm.SetResult(VarFromObject(Self<TListView>(vm)->GetItemAt(IntArg(vm, 0), IntArg(vm, 1))));
    }));
    BindEvent<TListView>(view, "OnSelectItem", &TListView::OnSelectItem, &MarshalSelectItem);
    BindEvent<TListView>(view, "OnItemChecked", &TListView::OnItemChecked, &MarshalItem);
    // The ordinals of ViewStyle, from vsIcon as 0 to vsReport as 3.
    Constants(lib, {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
}

void BindTreeView(TatLibrary& lib, TatClass* custom) {
    // Nodes have no constructor bound here: they come from the Add and Insert methods of
    // TTreeNodes, and the tree owns them. A script that calls Free on one gets an error and has to
    // use Delete.
    TatClass* node = lib.BindClass("TTreeNode", nullptr, TTreeNode::StaticClass());
    BindPublished(node, {"Text", "Expanded", "Selected", "Count", "Level", "Index", "AbsoluteIndex", "HasChildren"});
    ObjectProperty<TTreeNode>(node, "Parent", &TTreeNode::Parent);
    // A method of the toolkit class shown to scripts as a read-only property.
    node->BindProperty("IsVisible", GetOnMain([](TObject* o) { return Variant(static_cast<TTreeNode*>(o)->IsVisible()); }), nullptr);
    DataProperty<TTreeNode>(node);
    IndexMethod<TTreeNode>(node, "Item", &TTreeNode::Item);
    // The argument says whether the children are expanded too: after Root.Expand(False) the root
    // is open and its child nodes are still closed.
    node->BindMethod("Expand", 1, false, OnMain([](VM& vm) { Self<TTreeNode>(vm)->Expand(vm.ArgValue(0).AsBoolean()); }));
    node->BindMethod("Collapse", 1, false, OnMain([](VM& vm) { Self<TTreeNode>(vm)->Collapse(vm.ArgValue(0).AsBoolean()); }));
    // The methods from here to GetPrevVisible all take no argument and return a node, so one
    // helper binds them and a script can walk the tree with them.
    ObjectMethod<TTreeNode>(node, "GetFirstChild", &TTreeNode::GetFirstChild);
    ObjectMethod<TTreeNode>(node, "GetLastChild", &TTreeNode::GetLastChild);
    ObjectMethod<TTreeNode>(node, "GetNext", &TTreeNode::GetNext);
    ObjectMethod<TTreeNode>(node, "GetNextSibling", &TTreeNode::GetNextSibling);
    ObjectMethod<TTreeNode>(node, "GetPrevSibling", &TTreeNode::GetPrevSibling);
    ObjectMethod<TTreeNode>(node, "GetNextVisible", &TTreeNode::GetNextVisible);
    ObjectMethod<TTreeNode>(node, "GetPrevVisible", &TTreeNode::GetPrevVisible);
    node->BindMethod("Delete", 0, false, OnMain([](VM& vm) { Self<TTreeNode>(vm)->Delete(); }));
    // Removes the nodes below this one and keeps the node itself, unlike Delete above.
    node->BindMethod("DeleteChildren", 0, false, OnMain([](VM& vm) { Self<TTreeNode>(vm)->DeleteChildren(); }));

    TatClass* nodes = lib.BindClass("TTreeNodes", nullptr, TTreeNodes::StaticClass());
    BindPublished(nodes, {"Count"});
    IndexMethod<TTreeNodes>(nodes, "Item", &TTreeNodes::Item);
    ObjectMethod<TTreeNodes>(nodes, "GetFirstNode", &TTreeNodes::GetFirstNode);
    using TAdd = TTreeNode* (TTreeNodes::*)(TTreeNode*, const std::string&);
    // These methods share one signature, so a table binds them with a single lambda. TAdd also
    // picks the right overload of each name. The first entry spells out the pair type because the
    // braces alone would give the compiler nothing to deduce it from.
    for (auto [name, add] : {std::pair<const char*, TAdd>{"Add", &TTreeNodes::Add}, {"AddFirst", &TTreeNodes::AddFirst},
                             {"AddChild", &TTreeNodes::AddChild}, {"AddChildFirst", &TTreeNodes::AddChildFirst},
                             {"Insert", &TTreeNodes::Insert}}) {
        // add is captured by value: the table is a temporary that ends with the loop, while the
        // bound method lives on with the library.
        nodes->BindMethod(name, 2, true, OnMain([add](VM& vm) {
            // The node argument may be nil, which is how a script makes a top node: Items.Add(nil,
            // 'Pictures'). The text may be any value that VarToStr can turn into a string.
            vm.SetResult(VarFromObject((Self<TTreeNodes>(vm)->*add)(ObjectArg<TTreeNode>(vm, 0, true), VarToStr(vm.ArgValue(1)))));
        }));
    }
    // Unlike the adding methods, this one does not allow nil, since there must be a node to
    // delete.
    nodes->BindMethod("Delete", 1, false, OnMain([](VM& vm) { Self<TTreeNodes>(vm)->Delete(ObjectArg<TTreeNode>(vm, 0)); }));
    nodes->BindMethod("Clear", 0, false, OnMain([](VM& vm) { Self<TTreeNodes>(vm)->Clear(); }));

    TatClass* view = lib.BindClass("TTreeView", custom, TTreeView::StaticClass());
    Constructor(view);
    BindPublished(view, {"ShowButtons", "Indent"});
    ObjectProperty<TTreeView>(view, "Items", &TTreeView::Items);
    ObjectProperty<TTreeView>(view, "Selected", &TTreeView::Selected, &TTreeView::SetSelected);
    // Like Selected, it takes a node or nil; a list item is refused before the toolkit sees it.
    ObjectProperty<TTreeView>(view, "TopItem", &TTreeView::TopItem, &TTreeView::SetTopItem);
    view->BindMethod("FullExpand", 0, false, OnMain([](VM& vm) { Self<TTreeView>(vm)->FullExpand(); }));
    view->BindMethod("FullCollapse", 0, false, OnMain([](VM& vm) { Self<TTreeView>(vm)->FullCollapse(); }));
    view->BindMethod("GetNodeAt", 2, true, OnMain([](VM& vm) {
        vm.SetResult(VarFromObject(Self<TTreeView>(vm)->GetNodeAt(IntArg(vm, 0), IntArg(vm, 1))));
    }));
    // The marshal must fit the event: those asked beforehand (OnChanging, OnExpanding,
    // OnCollapsing) use MarshalNodeAllow to carry the answer back, and those told afterwards use
    // MarshalNode.
    BindEvent<TTreeView>(view, "OnChange", &TTreeView::OnChange, &MarshalNode);
    BindEvent<TTreeView>(view, "OnChanging", &TTreeView::OnChanging, &MarshalNodeAllow);
    BindEvent<TTreeView>(view, "OnExpanding", &TTreeView::OnExpanding, &MarshalNodeAllow);
    BindEvent<TTreeView>(view, "OnExpanded", &TTreeView::OnExpanded, &MarshalNode);
    BindEvent<TTreeView>(view, "OnCollapsing", &TTreeView::OnCollapsing, &MarshalNodeAllow);
    BindEvent<TTreeView>(view, "OnCollapsed", &TTreeView::OnCollapsed, &MarshalNode);
}

void BindPageControl(TatLibrary& lib, TatClass* win, TatClass* custom) {
    // A sheet hangs under TWinControl, unlike the other controls of this library, which hang under
    // TCustomControl. That is why this function takes both ancestors.
    TatClass* sheet = lib.BindClass("TTabSheet", win, TTabSheet::StaticClass());
    Constructor(sheet);
    BindPublished(sheet, {"Caption", "TabVisible", "PageIndex", "TabIndex"});
    // Written out instead of using ObjectProperty, because the assignment needs one more check
    // between the class check and the setter.
    sheet->BindProperty("PageControl", GetOnMain([](TObject* o) { return VarFromObject(static_cast<TTabSheet*>(o)->PageControl()); }),
                        SetOnMain([](TObject* o, const Variant& v) {
                            auto* pages = static_cast<TPageControl*>(ValueAsObject(v, TPageControl::StaticClass(), true));
                            // Must come before SetPageControl, so that a refusal leaves the sheet
                            // where it was. pages is nullptr here when the script assigned nil.
                            RefuseIntoScriptMade(*o, pages);
                            static_cast<TTabSheet*>(o)->SetPageControl(pages);
                        }));

    TatClass* pages = lib.BindClass("TPageControl", custom, TPageControl::StaticClass());
    Constructor(pages);
    BindPublished(pages, {"ActivePageIndex", "PageCount"});
    // Only the class is checked here. That the sheet is one of this control's pages is checked by
    // the toolkit, whose error reaches the script.
    ObjectProperty<TPageControl>(pages, "ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
    IndexMethod<TPageControl>(pages, "Pages", &TPageControl::Pages);
    // The argument is the direction: True goes forward, so from the first page it selects the
    // second.
    pages->BindMethod("SelectNextPage", 1, false, OnMain([](VM& vm) { Self<TPageControl>(vm)->SelectNextPage(vm.ArgValue(0).AsBoolean()); }));
    pages->BindMethod("IndexOfTabAt", 2, true, OnMain([](VM& vm) {
        // The result is a page index, a plain number, so it needs no VarFromObject.
        vm.SetResult(Self<TPageControl>(vm)->IndexOfTabAt(IntArg(vm, 0), IntArg(vm, 1)));
    }));
    BindEvent<TPageControl>(pages, "OnChange", &TPageControl::OnChange, &MarshalNotify);
    BindEvent<TPageControl>(pages, "OnChanging", &TPageControl::OnChanging, &MarshalAllow);
}

void BindBars(TatLibrary& lib, TatClass* custom) {
    // Panels follow the pattern of the list view's columns: no ancestor and no constructor bound
    // here, with new ones made by Panels.Add.
    TatClass* panel = lib.BindClass("TStatusPanel", nullptr, TStatusPanel::StaticClass());
    BindPublished(panel, {"Text", "Width"});
    TatClass* panels = lib.BindClass("TStatusPanels", nullptr, TStatusPanels::StaticClass());
    panels->BindMethod("Add", 0, true, OnMain([](VM& vm) { vm.SetResult(VarFromObject(Self<TStatusPanels>(vm)->Add())); }));
    IndexMethod<TStatusPanels>(panels, "Items", &TStatusPanels::Items);
    panels->BindProperty("Count", GetOnMain([](TObject* o) { return Variant(static_cast<TStatusPanels*>(o)->Count()); }), nullptr);
    panels->BindMethod("Delete", 1, false, OnMain([](VM& vm) { Self<TStatusPanels>(vm)->Delete(IntArg(vm, 0)); }));
    panels->BindMethod("Clear", 0, false, OnMain([](VM& vm) { Self<TStatusPanels>(vm)->Clear(); }));

    TatClass* status = lib.BindClass("TStatusBar", custom, TStatusBar::StaticClass());
    Constructor(status);
    BindPublished(status, {"SimplePanel", "SimpleText"});
    ObjectProperty<TStatusBar>(status, "Panels", &TStatusBar::Panels);

    TatClass* button = lib.BindClass("TToolButton", custom, TToolButton::StaticClass());
    Constructor(button);
    BindPublished(button, {"Caption", "Style", "Down", "Index"});
    button->BindMethod("Click", 0, false, OnMain([](VM& vm) { Self<TToolButton>(vm)->Click(); }));
    // The ordinals of Style, from tbsButton as 0 to tbsDivider as 4.
    Constants(lib, {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"});

    TatClass* bar = lib.BindClass("TToolBar", custom, TToolBar::StaticClass());
    Constructor(bar);
    BindPublished(bar, {"ButtonWidth", "ButtonHeight", "ButtonCount"});
    // Buttons are reached by index, as in Buttons(0). The bar has no method here to add one.
    IndexMethod<TToolBar>(bar, "Buttons", &TToolBar::Buttons);
}

} // namespace

// Fills the library when it is set up. Classes and Controls have to be loaded first: the ancestors
// must exist before a class can be bound under them. The names passed to LibraryClass are in lower
// case, as its parameter asks.
void InitComCtrls(TatLibrary& lib) {
    // Sub-item texts are string lists: their members come with Classes.
    LoadScripterLibrary("Classes");
    TatClass* win = LibraryClass("Controls", "twincontrol");
    TatClass* custom = LibraryClass("Controls", "tcustomcontrol");
    BindRangeControls(lib, custom);
    BindListView(lib, custom);
    BindTreeView(lib, custom);
    BindPageControl(lib, win, custom);
    BindBars(lib, custom);
}

} // namespace zf::script_gui
