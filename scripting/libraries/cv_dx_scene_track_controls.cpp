// cvDXscene: the colour and tone track bars, the picture track bar, the selection frame, the caption box,
// the time line with its entries and markers, the expanding scroll box, the white balance badge, the
// information panel, the histogram, curve and levels controls, the switch and the value label; and the
// date and time fields, which the unit registers last of its classes.

#include "catalog/views/image_display.h"
#include "catalog/views/timeline.h"
#include "colour/curve_editors.h"
#include "colour/gradient_track_bars.h"
#include "colour/histogram_panel.h"
#include "colour/levels_bar.h"
#include "colour/white_balance.h"
#include "controls/date_time_text.h"
#include "controls/expand_scroll_box.h"
#include "controls/image_track_bar.h"
#include "controls/selection_frame.h"
#include "controls/switch.h"
#include "controls/text_edit_box.h"
#include "controls/value_label.h"
#include "scripting/libraries/cv_dx_scene_events.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/core/bitmap.h"

namespace zf::cv_dx_scene {

namespace {

// A date argument: the run time's conversion, so a date's text is read as a date.
TDateTime DateArg(const Variant& v) { return v.AsDateTime(); }

template <class T>
void ColourTrackBar(TatLibrary& lib, const char* name) {
    OwnerConstructor<T, TComponent>(SceneBindClass(lib, name, T::StaticClass()));
}

void BindTrackBars(TatLibrary& lib) {
    ColourTrackBar<TvxRedTrackBar>(lib, "TvxRedTrackBar");
    ColourTrackBar<TvxGreenTrackBar>(lib, "TvxGreenTrackBar");
    ColourTrackBar<TvxBlueTrackBar>(lib, "TvxBlueTrackBar");
    ColourTrackBar<TvxTemperatureTrackBar>(lib, "TvxTemperatureTrackBar");
    ColourTrackBar<TvxToneTrackBar>(lib, "TvxToneTrackBar");

    using I = TvxMacTrackbarImages;
    TatClass* images = SceneBindClass(lib, "TvxMacTrackbarImages", I::StaticClass());
    LifeCycle(images);
    MainOnly(Field<&I::bmpL>(images, "bmpL", false));
    MainOnly(Field<&I::bmpR>(images, "bmpR", false));
    MainOnly(Field<&I::bmpM>(images, "bmpM", false));
    MainOnly(Field<&I::bmpMoff>(images, "bmpMoff", false));
    MainOnly(Field<&I::bmpToff>(images, "bmpToff", false));
    MainOnly(Field<&I::bmpTon>(images, "bmpTon", false));
    MainOnly(Field<&I::Offset>(images, "Offset", false));
    SceneProperty<&I::Style, &I::SetStyle>(images, "Style");
    SceneProperty<&I::Thumb>(images, "Thumb");

    TatClass* bar = SceneBindClass(lib, "TvxMacTrackbar", TvxMacTrackbar::StaticClass());
    LifeCycle(bar);
    SceneMethod<&TvxMacTrackbar::Paint>(bar, "Paint");
    SceneProperty<&TvxMacTrackbar::Images>(bar, "Images");
}

void BindSelectionAndTextBox(TatLibrary& lib) {
    using S = TvxMacSelection;
    TatClass* sel = SceneBindClass(lib, "TvxMacSelection", S::StaticClass());
    LifeCycle(sel, true, false);
    SceneMethod<&S::PointInObject>(sel, "PointInObject");
    SceneMethod<&S::HotPoint>(sel, "HotPoint");
    SceneMethod<&S::SetBounds>(sel, "SetBounds");
    SceneMethod<&S::IsMouseOverSizing>(sel, "IsMouseOverSizing");
    SceneProp<S>(
        sel, "ConstraintRect", [](S* s) { return vx_records::RectToScript(s->ConstraintRect()); },
        [](S* s, const Variant& v) { s->SetConstraintRect(vx_records::RectFromScript(v)); });

    using B = TvxMacTextEditBox;
    TatClass* box = SceneBindClass(lib, "TvxMacTextEditBox", B::StaticClass());
    LifeCycle(box);
    SceneMethod<&B::SetBounds>(box, "SetBounds");
    SceneMethod<&B::Realign>(box, "Realign");
    SceneMethod<&B::GetCharX>(box, "GetCharX");
}

// A time line's own list is freed with the time line; a list a script made is the script's.
template <class L>
void FreeList(L* list) {
    if (list->Timeline()) RaiseScriptError("Cannot free " + list->ClassName() + ": its time line owns it");
    FreeScriptMade(list);
}

// Items of a time line's list are its children: they join and leave through the time line, so a write
// may only put back the entry that is there. A list of its own takes any entry.
template <class L, class E>
void TimelineList(TatClass* cls) {
    // The plain list's Add and Insert: no entry goes into a time line's list, which the time line fills and frees.
    auto entryFor = [](L* l, E* entry) {
        if (l->Timeline()) RaiseScriptError("Entries join and leave a time line through AddObject and RemoveObject");
        return entry;
    };
    // A list of its own keeps what it is given without owning it: the program's lets a script's entry go when
    // it goes, and a freed entry still in the script's own list is a script error to read.
    SceneMethod(cls, "Add", [entryFor](L* l, E* entry) {
        const int at = l->TList::Add(entryFor(l, entry));
        WatchScriptObjectInList(l, entry);
        return at;
    });
    SceneMethod(cls, "Insert", [entryFor](L* l, int32_t at, E* entry) {
        l->TList::Insert(at, entryFor(l, entry));
        WatchScriptObjectInList(l, entry);
    });
    SceneMethod(cls, "Destroy", [](L* self) { FreeList(self); });
    SceneMethod(cls, "Clear", [](L* self) { self->Clear(); });
    SceneItems<L>(
        cls, "Items",
        [](L* l, int i) {
            E* entry = l->Items(CheckedIndex(i, l->Count()));
            if (ScriptFreedObject(entry)) RaiseScriptError("The entry at that place was freed");
            return VarFromObject(entry);
        },
        [](L* l, int i, const Variant& v) {
            auto* entry = static_cast<E*>(ValueAsObject(v, E::StaticClass(), true));
            CheckedIndex(i, l->Count());
            if (l->Timeline() && entry != l->Items(i))
                RaiseScriptError("Entries join and leave a time line through AddObject and RemoveObject");
            l->SetItems(i, entry);
            WatchScriptObjectInList(l, entry);
        });
}

void BindTimelineParts(TatLibrary& lib) {
    using I = TvxMacTimelineItem;
    TatClass* item = SceneBindClass(lib, "TvxMacTimelineItem", I::StaticClass());
    LifeCycle(item);
    SceneMethod<&I::Realign>(item, "Realign");
    SceneProperty<&I::Font>(item, "Font");
    SceneProperty<&I::FontFill>(item, "FontFill");
    SceneProperty<&I::FontStroke>(item, "FontStroke");
    SceneProp<I>(
        item, "FromDate", [](I* i) { return VarFromDateTime(i->FromDate); },
        [](I* i, const Variant& v) {
            i->FromDate = DateArg(v);
            i->Realign();
        });
    SceneProp<I>(
        item, "ToDate", [](I* i) { return VarFromDateTime(i->ToDate); },
        [](I* i, const Variant& v) {
            i->ToDate = DateArg(v);
            i->Realign();
        });
    SceneProperty<&I::Text, &I::SetText>(item, "Text");

    TimelineList<TvxMacTimelineItems, I>(SceneBindClass(lib, "TvxMacTimelineItems", TvxMacTimelineItems::StaticClass()));

    LifeCycle(SceneBindClass(lib, "TvxMacTimelineMarker", TvxMacTimelineMarker::StaticClass()), true, false);
    TatClass* pin = SceneBindClass(lib, "TvxMacTimelinePathMarker", TvxMacTimelinePathMarker::StaticClass());
    LifeCycle(pin);
    MainOnly(Field<&TvxMacTimelinePathMarker::Path>(pin, "Path", false));

    TimelineList<TvxMacTimelineMarkers, TvxMacTimelineMarker>(
        SceneBindClass(lib, "TvxMacTimelineMarkers", TvxMacTimelineMarkers::StaticClass()));
}

void BindTimelineEvents(TatClass* cls) {
    using T = TvxMacTimeline;
    SceneEvent(cls, "OnTimeblockClick", &T::OnTimeblockClick, &T::SetOnTimeblockClick);
    SceneEvent(cls, "OnTimeblockRightClick", &T::OnTimeblockRightClick, &T::SetOnTimeblockRightClick);
    SceneEvent(cls, "OnTimeblockDblClick", &T::OnTimeblockDblClick, &T::SetOnTimeblockDblClick);
    SceneEvent(cls, "OnTimeblockPainted", &T::OnTimeblockPainted, &T::SetOnTimeblockPainted);
    SceneEvent(cls, "OnTimeblockCreated", &T::OnTimeblockCreated, &T::SetOnTimeblockCreated);
    SceneEvent(cls, "OnTimelineClick", &T::OnTimelineClick, &T::SetOnTimelineClick);
    SceneEvent(cls, "OnPaintToday", &T::OnPaintToday, &T::SetOnPaintToday);
    SceneEvent(cls, "OnPaintMarker", &T::OnPaintMarker, &T::SetOnPaintMarker);
    SceneEvent(cls, "OnMarkerClick", &T::OnMarkerClick, &T::SetOnMarkerClick);
    SceneEvent(cls, "OnMarkerRightClick", &T::OnMarkerRightClick, &T::SetOnMarkerRightClick);
    SceneEvent(cls, "OnTodayClick", &T::OnTodayClick, &T::SetOnTodayClick);
    SceneEvent(cls, "OnTodayRightClick", &T::OnTodayRightClick, &T::SetOnTodayRightClick);
    SceneEvent(cls, "OnTimeblockGetText", &T::OnTimeblockGetText, &T::SetOnTimeblockGetText);
}

void BindTimeline(TatLibrary& lib) {
    BindTimelineParts(lib);
    using T = TvxMacTimeline;
    TatClass* cls = SceneBindClass(lib, "TvxMacTimeline", T::StaticClass());
    OwnerConstructor<T, TComponent>(cls);
    LifeCycle(cls);
    SceneMethod<&T::Paint>(cls, "Paint");
    SceneMethod<&T::BeginEvent>(cls, "BeginEvent");
    SceneMethod<&T::EndEvent>(cls, "EndEvent");
    SceneMethod<&T::DetermineDrawScale>(cls, "DetermineDrawScale");
    SceneMethod<&T::ScrollRight>(cls, "ScrollRight");
    SceneMethod<&T::ScrollLeft>(cls, "ScrollLeft");
    SceneMethod(cls, "ScrollToDate", [](T* t, Variant d, int32_t percent) { t->ScrollToDate(DateArg(d), percent); });
    SceneMethod(cls, "ZoomIn", [](T* t, Variant d) { t->ZoomIn(DateArg(d)); });
    SceneMethod<&T::ZoomOut>(cls, "ZoomOut");
    SceneMethod(cls, "OffsetForDate", [](T* t, Variant d) { return t->OffsetForDate(DateArg(d)); });
    SceneMethod(cls, "DateForOffset", [](T* t, TvxPoint p) { return VarFromDateTime(t->DateForOffset(p)); });
    SceneMethod(cls, "IsDateInView",
                [](T* t, Variant d, int32_t margin) { return t->IsDateInView(DateArg(d), margin); });
    SceneMethod(cls, "DateAtMouseCursorPos", [](T* t) { return VarFromDateTime(t->DateAtMouseCursorPos()); });
    SceneMethod<&T::NextTimelineScaleLevel>(cls, "NextTimelineScaleLevel");
    SceneMethod<&T::PreviousTimelineScaleLevel>(cls, "PreviousTimelineScaleLevel");
    SceneProperty<&T::Items>(cls, "Items");
    SceneProperty<&T::Markers>(cls, "Markers");
    SceneProperty<&T::Selector>(cls, "Selector");
    SceneProperty<&T::DrawTimelineScale>(cls, "DrawTimelineScale");
    SceneProp<T>(cls, "DrawRect", [](T* t) { return vx_records::RectToScript(t->DrawRect()); });
    BindTimelineEvents(cls);
}

void BindExpandScrollBox(TatLibrary& lib) {
    using B = TvxMacExpandScrollBox;
    TatClass* box = SceneBindClass(lib, "TvxMacExpandScrollBox", B::StaticClass());
    OwnerConstructor<B, TComponent>(box);
    SceneMethod(box, "Destroy", [](B* self) { FreeScriptMade(self); });
    SceneMethod<&B::Paint>(box, "Paint");
    SceneMethod<&B::ItemClass>(box, "ItemClass");
    SceneMethod<&B::ItemClassCreate>(box, "ItemClassCreate");
    SceneMethod<&B::Realign>(box, "Realign");
    SceneMethod<&B::ExpandAll>(box, "ExpandAll");
    SceneMethod<&B::CollapseAll>(box, "CollapseAll");
    SceneProperty<&B::Expanders>(box, "Expanders");
    SceneProperty<&B::_InStateChange, &B::Set_InStateChange>(box, "_InStateChange");

    using E = TvxMacScrollBoxExpander;
    TatClass* ex = SceneBindClass(lib, "TvxMacScrollBoxExpander", E::StaticClass());
    LifeCycle(ex);
    // The section keeps the box without owning it: only the box it sits in (which frees it) may be named,
    // so the reference never outlives the box.
    SceneProp<E>(
        ex, "ScrollBox", [](E* e) { return VarFromObject(e->ScrollBox()); },
        [](E* e, const Variant& v) {
            auto* target = static_cast<B*>(ValueAsObject(v, B::StaticClass(), true));
            if (target && !e->IsChildOf(target, true))
                RaiseScriptError("A section names only the scroll box it is in");
            e->SetScrollBox(target);
        });
    SceneProperty<&E::ContentHeight, &E::SetContentHeight>(ex, "ContentHeight");
    SceneProperty<&E::Background>(ex, "Background");
    SceneProperty<&E::Header>(ex, "Header");
}

void BindToneControls(TatLibrary& lib) {
    TatClass* wb = SceneBindClass(lib, "TvxMacWhiteBalance", TvxMacWhiteBalance::StaticClass());
    LifeCycle(wb);
    SceneProperty<&TvxMacWhiteBalance::WhiteBalance, &TvxMacWhiteBalance::SetWhiteBalance>(wb, "WhiteBalance");

    TatClass* info = SceneBindClass(lib, "TvxImageDisplay", TvxImageDisplay::StaticClass());
    LifeCycle(info);
    SceneMethod<&TvxImageDisplay::Clear>(info, "Clear");

    using H = TvxMacHistogram;
    TatClass* histogram = SceneBindClass(lib, "TvxMacHistogram", H::StaticClass());
    LifeCycle(histogram);
    SceneMethod<&H::SetBounds>(histogram, "SetBounds");
    SceneMethod<&H::Realign>(histogram, "Realign");
    SceneMethod<&H::Repaint>(histogram, "Repaint");
    SceneMethod<&H::Clear>(histogram, "Clear");
    SceneMethod<&H::Show>(histogram, "Show");
    SceneMethod<&H::Hide>(histogram, "Hide");
    SceneProperty<&H::Bitmap, &H::SetBitmap>(histogram, "Bitmap");

    using C = TvxMacCurve;
    TatClass* curve = SceneBindClass(lib, "TvxMacCurve", C::StaticClass());
    LifeCycle(curve);
    SceneMethod<&C::Realign>(curve, "Realign");
    SceneMethod<&C::SetBounds>(curve, "SetBounds");
    SceneMethod<&C::Count>(curve, "Count");
    SceneMethod<&C::AddPoint>(curve, "AddPoint");
    SceneMethod<&C::AddPointXY>(curve, "AddPointXY");
    SceneMethod<&C::RemovePoint>(curve, "RemovePoint");
    SceneMethod<&C::IsEmpty>(curve, "IsEmpty");
    SceneMethod<static_cast<void (C::*)(bool)>(&C::Clear)>(curve, "Clear");
    SceneProperty<&C::Channel, &C::SetChannel>(curve, "Channel");

    using T = TvxMacToneCurve;
    TatClass* tone = SceneBindClass(lib, "TvxMacToneCurve", T::StaticClass());
    LifeCycle(tone);
    SceneMethod(tone, "LoadPreset", [](T* t, Variant index) { t->LoadPreset(index.AsInteger()); });
    SceneMethod(tone, "Clear", [](T* t) { t->Clear(); });
    SceneMethod<&T::ClearCurves>(tone, "ClearCurves");
    SceneItems<T>(tone, "Curves", [](T* t, int i) { return VarFromObject(t->Curves(i)); });
    SceneProperty<&T::Channel, &T::SetChannel>(tone, "Channel");
    SceneProperty<&T::X, &T::SetX>(tone, "X");
    SceneProperty<&T::Y, &T::SetY>(tone, "Y");

    TatClass* levels = SceneBindClass(lib, "TvxHistogramTrackbar", TvxHistogramTrackbar::StaticClass());
    LifeCycle(levels);
    SceneMethod<&TvxHistogramTrackbar::Reset>(levels, "Reset");
    SceneMethod<&TvxHistogramTrackbar::Paint>(levels, "Paint");

    TatClass* sw = SceneBindClass(lib, "TvxMacSwitch", TvxMacSwitch::StaticClass());
    LifeCycle(sw);
    SceneMethod<&TvxMacSwitch::Paint>(sw, "Paint");

    TatClass* value = SceneBindClass(lib, "TvxMacValueLabel", TvxMacValueLabel::StaticClass());
    LifeCycle(value);
    SceneMethod<&TvxMacValueLabel::SetFocus>(value, "SetFocus");
}

} // namespace

void BindTrackControls(TatLibrary& lib) {
    BindTrackBars(lib);
    BindSelectionAndTextBox(lib);
    BindTimeline(lib);
    BindExpandScrollBox(lib);
    BindToneControls(lib);
}

void BindDateTimeText(TatLibrary& lib) {
    LifeCycle(SceneBindClass(lib, "TvxMacDateTimeText", TvxMacDateTimeText::StaticClass()));
}

} // namespace zf::cv_dx_scene
