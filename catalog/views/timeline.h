#pragma once
// TvxMacTimeline: a horizontal date line for browsing pictures by time. A scale row on top names the units of
// the visible span (centuries down to minutes, chosen by how many pixels a unit gets); below it the entries
// (TvxMacTimelineItem, each spanning two dates) and the markers (one date each) are placed by their dates,
// and a line marks today. The wheel and Up/Down zoom, Left/Right and dragging scroll, a click names the date
// under the pointer and a double click on the empty band zooms in there.

#include <cstdint>
#include <functional>
#include <string>

#include "rtl/date_time.h"
#include "rtl/lists.h"
#include "vector/controls/text_control.h"
#include "vector/scene/path_object.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxBrush;
class TvxFont;
class TvxMacTimeline;
class TvxMacTimelineItem;
class TvxMacTimelineMarker;

enum TvxMacTimelineScale { tlsAuto, tlsCenturies, tlsDecades, tlsYears, tlsMonths, tlsWeeks, tlsDays, tlsHours, tlsMinutes };
ZF_ENUM_NAMES(TvxMacTimelineScale, "tlsAuto", "tlsCenturies", "tlsDecades", "tlsYears", "tlsMonths", "tlsWeeks",
              "tlsDays", "tlsHours", "tlsMinutes")

using TvxMacTimelineEvent = std::function<void(TObject* Sender, TvxMacTimelineItem* ABlock)>;
using TvxMacTimelineNumberEvent = std::function<void(TObject* Sender, TvxMacTimelineItem* ABlock, int32_t AIndex)>;
using TvxMacTimelineDateEvent = std::function<void(TObject* Sender, TDateTime ADate)>;
using TvxMacTimelineMarkerEvent = std::function<void(TObject* Sender, TvxMacTimelineMarker* AMarker)>;
using TvxMacTimelineTextEvent = std::function<void(TObject* Sender, TvxMacTimelineItem* ABlock, std::string& AText)>;

// One entry: a bar from FromDate to ToDate with its text. It joins a time line as its child.
class TvxMacTimelineItem : public TvxRectangle {
    ZF_CLASS(TvxMacTimelineItem, TvxRectangle)
public:
    explicit TvxMacTimelineItem(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // Back to the place its dates give it on its time line.
    void Realign() override;
    void Paint() override;

    TvxFont* Font() const { return FFont; }
    TvxBrush* FontFill() const { return FFontFill; }
    TvxBrush* FontStroke() const { return FFontStroke; }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    // The time line it is a child of, or nullptr.
    TvxMacTimeline* Timeline() const;

    TDateTime FromDate = 0;
    TDateTime ToDate = 0;

private:
    TvxFont* FFont = nullptr;        // owned
    TvxBrush* FFontFill = nullptr;   // owned
    TvxBrush* FFontStroke = nullptr; // owned
    std::string FText;
};

// The entries of one time line, in the order they joined; the list does not own them (the time line's
// children are freed with it), except that Clear frees the entries of its time line.
class TvxMacTimelineItems : public TList {
    ZF_CLASS(TvxMacTimelineItems, TList)
public:
    explicit TvxMacTimelineItems(TvxMacTimeline* ATimeline = nullptr) : FTimeline(ATimeline) {}
    TvxMacTimelineItem* Items(int Index) const { return static_cast<TvxMacTimelineItem*>(TList::Items(Index)); }
    void SetItems(int Index, TvxMacTimelineItem* Item) { TList::SetItems(Index, Item); }
    // A time line's list frees its entries (which leave the time line); a list of its own only empties.
    void Clear();
    TvxMacTimeline* Timeline() const { return FTimeline; }

private:
    TvxMacTimeline* FTimeline;
};

// A mark at one date, drawn as a thin bar across the entry band.
class TvxMacTimelineMarker : public TvxRectangle {
    ZF_CLASS(TvxMacTimelineMarker, TvxRectangle)
public:
    explicit TvxMacTimelineMarker(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void Paint() override;
    TvxMacTimeline* Timeline() const;

    TDateTime Date = 0;
};

// A marker drawn as a path (a pin) rather than a bar.
class TvxMacTimelinePathMarker : public TvxMacTimelineMarker {
    ZF_CLASS(TvxMacTimelinePathMarker, TvxMacTimelineMarker)
public:
    using TvxMacTimelineMarker::TvxMacTimelineMarker;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;

    TvxPath* Path = nullptr; // owned child
};

class TvxMacTimelineMarkers : public TList {
    ZF_CLASS(TvxMacTimelineMarkers, TList)
public:
    explicit TvxMacTimelineMarkers(TvxMacTimeline* ATimeline = nullptr) : FTimeline(ATimeline) {}
    TvxMacTimelineMarker* Items(int Index) const { return static_cast<TvxMacTimelineMarker*>(TList::Items(Index)); }
    void SetItems(int Index, TvxMacTimelineMarker* Marker) { TList::SetItems(Index, Marker); }
    void Clear();
    TvxMacTimeline* Timeline() const { return FTimeline; }

private:
    TvxMacTimeline* FTimeline;
};

class TvxMacTimeline : public TvxTextControl {
    ZF_CLASS(TvxMacTimeline, TvxTextControl)
public:
    explicit TvxMacTimeline(TComponent* AOwner = nullptr);
    ~TvxMacTimeline() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void Realign() override;
    // Entries and markers join and leave the lists with the children.
    void AddObject(TvxObject* AObject) override;
    void RemoveObject(TvxObject* AObject) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    void DblClick() override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;

    // Changes between the two are placed and drawn once, at the outer EndEvent.
    void BeginEvent();
    void EndEvent();
    // Picks the scale the span is drawn in: the finest unit that gets at least MinUnitWidth pixels.
    void DetermineDrawScale();
    // By a quarter of the span, towards later (right) or earlier (left) dates.
    void ScrollRight();
    void ScrollLeft();
    // Keeps the span's length and puts ADate at APercent of it from its start (held to 10 .. 70).
    void ScrollToDate(TDateTime ADate, int APercent);
    // Halves the span, centred on ADate.
    void ZoomIn(TDateTime ADate);
    // Doubles the span around its centre.
    void ZoomOut();
    // The point of the date on the entry band's top edge, in local coordinates.
    TvxPoint OffsetForDate(TDateTime ADate) const;
    TDateTime DateForOffset(const TvxPoint& P) const;
    // Inside the span less AMarginPercent of it on both sides.
    bool IsDateInView(TDateTime ADate, int AMarginPercent) const;
    TDateTime DateAtMouseCursorPos();
    TvxMacTimelineScale NextTimelineScaleLevel() const;
    TvxMacTimelineScale PreviousTimelineScaleLevel() const;

    TvxMacTimelineItems* Items() const { return FItems; }
    TvxMacTimelineMarkers* Markers() const { return FMarkers; }
    // Shows the scale unit last clicked.
    TvxRectangle* Selector() const { return FSelector; }
    TvxMacTimelineScale DrawTimelineScale() const { return FDrawTimelineScale; }
    // The entry band: the whole control below the scale row.
    TvxRect DrawRect() const;
    TDateTime StartDate() const { return FStartDate; }
    TDateTime EndDate() const { return FEndDate; }
    // Sets the visible span; a span under a minute is widened around its centre, and the span is kept
    // inside the calendar's years 1 to 9999.
    void SetSpan(TDateTime AStart, TDateTime AEnd);
    // The marker of today's line (a child the time line keeps for itself).
    TvxMacTimelineMarker* TodayMarker() const { return FToday; }
    // The entry's text after OnTimeblockGetText had its say.
    std::string TimeblockText(TvxMacTimelineItem* AItem);
    // Where an entry or marker sits for its dates.
    TvxRect ItemRect(TvxMacTimelineItem* AItem) const;
    TvxRect MarkerRect(TvxMacTimelineMarker* AMarker) const;
    // The unit boundary of the scale at or before ADate, and the next one after a boundary.
    static TDateTime UnitFloor(TvxMacTimelineScale AScale, TDateTime ADate);
    static TDateTime NextUnit(TvxMacTimelineScale AScale, TDateTime ABoundary);

    static constexpr float ScaleHeight = 22;
    static constexpr float RowHeight = 20;
    static constexpr float MinUnitWidth = 40;

    // Painted children tell their time line.
    void DoTimeblockPainted(TvxMacTimelineItem* AItem);
    void DoPaintMarker(TvxMacTimelineMarker* AMarker);

#define ZF_TIMELINE_EVENT(Name, Type)                                                                         \
    const Type& Name() const { return F##Name; }                                                              \
    void Set##Name(Type Value) { F##Name = std::move(Value); }
    ZF_TIMELINE_EVENT(OnTimeblockClick, TvxMacTimelineEvent)
    ZF_TIMELINE_EVENT(OnTimeblockRightClick, TvxMacTimelineEvent)
    ZF_TIMELINE_EVENT(OnTimeblockDblClick, TvxMacTimelineEvent)
    ZF_TIMELINE_EVENT(OnTimeblockPainted, TvxMacTimelineEvent)
    ZF_TIMELINE_EVENT(OnTimeblockCreated, TvxMacTimelineNumberEvent)
    ZF_TIMELINE_EVENT(OnTimelineClick, TvxMacTimelineDateEvent)
    ZF_TIMELINE_EVENT(OnPaintToday, TvxMacTimelineMarkerEvent)
    ZF_TIMELINE_EVENT(OnPaintMarker, TvxMacTimelineMarkerEvent)
    ZF_TIMELINE_EVENT(OnMarkerClick, TvxMacTimelineMarkerEvent)
    ZF_TIMELINE_EVENT(OnMarkerRightClick, TvxMacTimelineMarkerEvent)
    ZF_TIMELINE_EVENT(OnTodayClick, TvxMacTimelineMarkerEvent)
    ZF_TIMELINE_EVENT(OnTodayRightClick, TvxMacTimelineMarkerEvent)
    ZF_TIMELINE_EVENT(OnTimeblockGetText, TvxMacTimelineTextEvent)
#undef ZF_TIMELINE_EVENT

private:
    void Changed();
    void PlaceChildren();
    void PaintScale(TvxCanvas* ACanvas, float AOpacity);
    TvxMacTimelineItem* ItemAt(float X, float Y) const;
    TvxMacTimelineMarker* MarkerAt(float X, float Y) const;
    void SelectUnitAt(TDateTime ADate);
    void PlaceSelector();

    TvxMacTimelineItems* FItems = nullptr;     // owned
    TvxMacTimelineMarkers* FMarkers = nullptr; // owned
    TvxRectangle* FSelector = nullptr;         // owned child
    TvxMacTimelineMarker* FToday = nullptr;    // owned child, in no list
    TvxMacTimelineScale FDrawTimelineScale = tlsMonths;
    TDateTime FStartDate = 0;
    TDateTime FEndDate = 0;
    int FEventDepth = 0;
    bool FEventChanged = false;
    // A press on the empty band: a click unless the pointer moves away to drag the span.
    bool FPressed = false;
    bool FDragging = false;
    float FPressX = 0;
    float FPressY = 0;
    // The unit the selector shows.
    TDateTime FSelectFrom = 0;
    TDateTime FSelectTo = 0;
    TDateTime FPressStart = 0;
    TDateTime FPressEnd = 0;
    TvxMacTimelineEvent FOnTimeblockClick, FOnTimeblockRightClick, FOnTimeblockDblClick, FOnTimeblockPainted;
    TvxMacTimelineNumberEvent FOnTimeblockCreated;
    TvxMacTimelineDateEvent FOnTimelineClick;
    TvxMacTimelineMarkerEvent FOnPaintToday, FOnPaintMarker, FOnMarkerClick, FOnMarkerRightClick, FOnTodayClick,
        FOnTodayRightClick;
    TvxMacTimelineTextEvent FOnTimeblockGetText;
};

} // namespace zf
