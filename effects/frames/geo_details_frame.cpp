/*
 * Edits a GPS position, an altitude and five location texts, with look-ups, clipboard, file
 * loading and a map. The fields Latitude to Country hold the truth, altitude in metres, and the
 * controls only display them. User edits go from control to field through the Edited methods;
 * other sources write the fields and then refresh the controls, with Updating set so that the
 * change handlers stay quiet. ChangedNames lists the touched fields, which is what multi mode
 * stores. A caller sets the mode and the fields, calls Prepare, shows the frame and then calls
 * StoreValues.
 */
#include "effects/frames/geo_details_frame.h"

#include <algorithm>
#include <cmath>

#include "controls/suggestion_text_box.h"
#include "controls/delayed_click.h"
#include "controls/tool_bar.h"
#include "controls/popup_menu.h"
#include "effects/frames/frame_builder.h"
#include "framework/element_tree.h"
#include "framework/notifier_receiver.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/files/file_names.h"
#include "helpers/processes.h"
#include "helpers/settings_access.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/scene_helpers.h"
#include "imaging/bitmap_formats.h"
#include "metadata/maps/country_menu.h"
#include "metadata/maps/gps_web_browser.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/users.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/timers.h"
#include "rtl/format.h"
#include "rtl/string_utils.h"
#include "vector/controls/buttons.h"
#include "vector/controls/number_box.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/splitter.h"
#include "vector/controls/text_control.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/shapes.h"
#include "xmp/packet/xmp.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraGEODetails)

namespace {

// Metres per foot. Altitude is kept in metres and converted only for the box: 30.48 m is shown as
// 100 ft.
constexpr double cFeet = 0.3048;
const char* const cInternetMessage = "This feature requires an active internet connection.";

// The eight field names in their order.
const char* const cFieldNames[8] = {"Latitude", "Longitude", "Altitude", "Location",
                                    "City",     "State",     "CountryCode", "Country"};

// The XMP property of each location text: namespace and name.
struct TLocationProperty {
    // One of the field names that MarkChanged and LabelOf understand.
    const char* Field;
    const char* Namespace;
    const char* Property;
};
// Arrays elsewhere are paired with this table by index: the suggestion boxes in AfterConstruction
// and the field pointers in ReverseLookup and tbGEOPasteClick. Reordering it means reordering
// those as well.
const TLocationProperty cLocationProperties[5] = {
    {"Location", "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/", "Iptc4xmpCore:Location"},
    {"City", "http://ns.adobe.com/photoshop/1.0/", "photoshop:City"},
    {"State", "http://ns.adobe.com/photoshop/1.0/", "photoshop:State"},
    {"CountryCode", "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/", "Iptc4xmpCore:CountryCode"},
    {"Country", "http://ns.adobe.com/photoshop/1.0/", "photoshop:Country"},
};

// Caption is the translation key of the menu item and Code is what the look-up receives.
// pmLanguagePopup finds the item again by its translated caption, so captions must stay distinct.
const struct {
    const char* Caption;
    const char* Code;
} cLanguages[] = {{"English", "en"}, {"German", "de"},     {"French", "fr"}, {"Italian", "it"},
                  {"Dutch", "nl"},   {"Portuguese", "pt"}, {"Russian", "ru"}};

// One test shared by all frames, held in a function so that it exists whenever it is first used.
std::function<bool()>& ConnectionTest() {
    static std::function<bool()> test;
    return test;
}

// Without options the metric system applies.
bool English() { return PublicOptions && PublicOptions->MeasurementSystem() == msEnglish; }

// A number box's value as typed: the box keeps a float, which cuts a latitude's sixth decimal.
double BoxNumber(TvxNumberBox* Box) {
    // The text is parsed in preference to the float: 123.456789 would come back from a float as
    // about 123.456787. Text that does not parse, as may happen in the middle of typing, falls
    // back to the box's value.
    try {
        return GPSTextToNumber(Trim(Box->Text()));
    } catch (...) {
        return Box->Value();
    }
}

// Runs Work with the hourglass cursor and puts the previous cursor back, also on failure.
template <class F> void WithHourglass(F&& Work) {
    const TCursor saved = ScreenCursor();
    SetScreenCursor(lcl::crHourGlass);
    try {
        Work();
    } catch (...) {
        SetScreenCursor(saved);
        throw;
    }
    SetScreenCursor(saved);
}

// "-" stays untranslated as the separator caption. A null Click gives an item that does nothing
// when chosen.
TMenuItem* AddMenuItem(TPopupMenu* Menu, const std::string& Caption, std::function<void()> Click) {
    auto* item = Create<TMenuItem>(Menu);
    item->SetCaption(Caption == "-" ? Caption : TranslateText(Caption));
    if (Click) item->OnClick = [Click = std::move(Click)](TObject*) { Click(); };
    Menu->Items()->Add(item);
    return item;
}

// Opens a menu below a control of the frame's scene.
void PopupBelow(TPopupMenu* Menu, TvxVisualObject* Control) {
    const TvxPoint p = vxControlToScreen(Control, TvxPoint{0, Control->Height()});
    Menu->SetPopupComponent(Control);
    Menu->Popup(int(p.X), int(p.Y));
}

} // namespace

void TfraGEODetails::SetConnectionTest(std::function<bool()> Test) { ConnectionTest() = std::move(Test); }

// A test set through SetConnectionTest takes the place of the real check; setting an empty one
// brings the real check back.
bool TfraGEODetails::Connected() { return ConnectionTest() ? ConnectionTest()() : InternetConnected(); }

TfraGEODetails::TfraGEODetails(TComponent* AOwner) : TvxSceneForm(AOwner) {}

// Order matters here: the controls must exist before ClearValues, which resets labels and boxes,
// and before WriteRightCheck, which disables and hides them. OnChange is cleared last, so a new
// frame reports to nobody until its user sets a handler.
void TfraGEODetails::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    LastFileCount = 0;
    GPSDelta = NullDelta;
    GPS = Create<TGPSReadWrite>();
    Favorites = Create<TGPSLocations>();
    Modified = false;
    NeedsReload = false;
    Receiver = Create<TxomNotifyReceiver>();
    Receiver->SetOnNotification([this](TObject*, const std::string& Command, TcvElement*) {
        // The map window would cover the on-screen tips.
        if (!loMap) return;
        if (Command == "ShowTips") {
            // Remembers the state so that closing the tips does not reveal a map that was hidden
            // before.
            FMapWasVisible = loMap->Visible();
            loMap->SetVisible(false);
        } else if (Command == "CloseTips") {
            loMap->SetVisible(FMapWasVisible);
        }
    });
    RefreshTimer = Create<TvxRereshIntervalTimer>(this);
    RefreshTimer->SetEnabled(false);
    RefreshTimer->SetInterval(200);
    // Works as a one-shot: it switches itself off before refreshing. Several Prepare calls within
    // the interval therefore lead to a single refresh.
    RefreshTimer->SetOnTimer([this](TObject*) {
        RefreshTimer->SetEnabled(false);
        RefreshControls();
    });
    FavoritesPopup = Create<TvxMacStringPopup>(this);
    FavoritesPopup->SetStored(false);
    BuildControls();
    BuildMenus();
    ClearValues();
    const std::string vocabularies = WideIncludeTrailingPathDelimiter(DefaultAppDataDir() + "Vocabularies");
    // Same order as cLocationProperties, whose property names give the vocabulary file names.
    TvxMacSuggestionTextBox* boxes[5] = {dfLocation, dfCity, dfState, dfCountryCode, dfCountry};
    for (int i = 0; i < 5; ++i)
        boxes[i]->SetFileName(vocabularies + BuildValidFileName(cLocationProperties[i].Property) + ".txt");
    tbGPXPoint->SetVisible(false);
    MultiMode = false;
    WriteRightCheck();
    const int height = ReadFromRegistry("", "GEOPanelMapHeight", Variant(int32_t(180))).AsInteger();
    // Bounds a stored height, so 20 becomes 100 and 9000 becomes 4000. BeforeDestruction writes
    // the value that is read here.
    loMap->SetHeight(float(std::clamp(height, 100, 4000)));
    OnChange = nullptr;
}

// Creates the whole control tree from code, outermost first, since each control is added to a
// parent that already exists. The click handlers refer to menus which BuildMenus creates
// afterwards; that works because they look at the members only when clicked.
void TfraGEODetails::BuildControls() {
    SetUpSettingsFrame(this, "fraGEODetails", "GEO Tagging", 460, 620);
    TvxBackground* root = Root();
    // Returns the control with its own type, so the result can go straight into the matching
    // member.
    auto add = [](TvxObject* parent, auto* control, float x, float y, float w, float h) {
        control->SetStored(false);
        control->SetBounds(x, y, w, h);
        parent->AddObject(control);
        return control;
    };
    loMain = add(root, Create<TvxLayout>(), 0, 0, 460, 620);
    loMain->SetAlign(vaClient);
    loMain->SetOnResized([this](TObject*) { loMainResized(); });
    loMultiMode = add(loMain, Create<TvxLayout>(), 0, 0, 460, 20);
    loMultiMode->SetAlign(vaTop);
    loMultiMode->SetVisible(false);
    lblInfo = TFrameBuilder{loMultiMode}.Label("", 10, 0, 440);
    sbContent = add(loMain, Create<TvxScrollBox>(), 0, 20, 460, 362);
    sbContent->SetAlign(vaTop);

    // Makes a tool bar button with translated caption and hint. Buttons with a second action get
    // their hold handler separately, after this call.
    auto tool = [&](TvxObject* parent, const char* caption, const char* hint, float x, float w,
                    std::function<void()> click) {
        auto* button = add(parent, Create<TvxMacToolButton>(), x, 2, w, 26);
        button->SetText(TranslateText(caption));
        button->SetHint(TranslateText(hint));
        button->SetShowHint(true);
        button->SetHoldClickDelay(500);
        button->SetOnClick([click = std::move(click)](TObject*) { click(); });
        return button;
    };

    // The location part: tool bar, five texts with the country pickers.
    rectLocation = add(sbContent, Create<TvxRectangle>(), 4, 4, 436, 196);
    rectLocation->Fill()->SetStyle(vxBrushNone);
    toolLocation = add(rectLocation, Create<TvxLayout>(), 0, 0, 436, 30);
    tbLocLookup = tool(toolLocation, "lookup", "lookup coordinates with the current location information...", 4, 70,
                       [this] { tbLocLookupClick(); });
    tbLocFavorites = tool(toolLocation, "favorites", "favorites...", 78, 80, [this] { tbLocFavoritesClick(); });
    tbLocGPXTrack = tool(toolLocation, "", "load a GPX file...", 162, 30, [this] { tbLocGPXTrackClick(); });
    lblGPXTrack = TFrameBuilder{toolLocation}.Label(TranslateText("GPX track"), 194, 4, 80);
    const TFrameBuilder loc{rectLocation};
    struct {
        TvxLabel** Label;
        TvxMacSuggestionTextBox** Box;
        const char* Caption;
        const char* Field;
    } texts[5] = {{&lblLocation, &dfLocation, "Location", "Location"},
                  {&lblCity, &dfCity, "City", "City"},
                  {&lblState, &dfState, "State/Province", "State"},
                  {&lblCountryCode, &dfCountryCode, "Country Code", "CountryCode"},
                  {&lblCountry, &dfCountry, "Country", "Country"}};
    // Rows start at 36 and are 30 apart, giving 36, 66, 96, 126 and 156. The pickers below repeat
    // this sum for rows 3 and 4, so a changed row order or spacing must be changed there too.
    float y = 36;
    for (auto& t : texts) {
        *t.Label = loc.Label(TranslateText(t.Caption), 4, y, 110);
        auto* box = add(rectLocation, Create<TvxMacSuggestionTextBox>(), 118, y, 280, 22);
        box->SetDelayInterval(350);
        box->SetMaxSuggestions(40);
        // The handler keeps its own copy of the name, because it runs long after the local table
        // is gone.
        const std::string field = t.Field;
        box->SetOnChangeTracking([this, field](TObject*) { TextEdited(field); });
        *t.Box = box;
        y += 30;
    }
    // Both pickers open the same country menu, since a choice sets code and name together. They
    // start faint and brighten while their text box has the focus.
    auto picker = [&](float py) {
        auto* icon = add(rectLocation, Create<TvxMacToolButton>(), 402, py, 26, 22);
        icon->SetText("...");
        icon->SetHint(TranslateText("select..."));
        icon->SetShowHint(true);
        icon->SetOpacity(0.2f);
        icon->SetOnClick([this](TObject*) { pthCountryCodeClick(); });
        return icon;
    };
    pthCountryCode = picker(36 + 3 * 30);
    pthCountry = picker(36 + 4 * 30);
    dfCountryCode->SetOnEnterFocus([this](TObject*) { pthCountryCode->AnimateFloat("Opacity", 1, 0.2f); });
    dfCountryCode->SetOnKillFocus([this](TObject*) { pthCountryCode->AnimateFloat("Opacity", 0.2f, 0.2f); });
    dfCountry->SetOnEnterFocus([this](TObject*) { pthCountry->AnimateFloat("Opacity", 1, 0.2f); });
    dfCountry->SetOnKillFocus([this](TObject*) { pthCountry->AnimateFloat("Opacity", 0.2f, 0.2f); });
    lblWorldRegion = loc.Label(TranslateText("World Region"), 4, 186, 110);
    lblWorldRegion->SetVisible(false);
    cmbWorldRegion = loc.Popup(118, 186, 160, {"World", "Africa", "South America", "Oceania", "North America",
                                               "Asia", "Europe", "Antarctica"}, nullptr);
    cmbWorldRegion->SetVisible(false);

    // The coordinate part: tool bar, latitude, longitude, altitude.
    rectGEO = add(sbContent, Create<TvxRectangle>(), 4, 204, 436, 150);
    rectGEO->Fill()->SetStyle(vxBrushNone);
    toolGEO = add(rectGEO, Create<TvxLayout>(), 0, 0, 436, 30);
    tbGEOReverse = tool(toolGEO, "reverse",
                        "lookup location details for these coordinates; hold to configure the lookup language...", 4,
                        62, [this] { tbGEOReverseClick(); });
    // The menu is brought up to date and opened under the button, while a plain click starts the
    // look-up directly.
    tbGEOReverse->SetOnHoldClick([this](TObject*) {
        pmLanguagePopup();
        PopupBelow(pmLanguage, tbGEOReverse);
    });
    tbGEOCopy = tool(toolGEO, "copy", "copy coordinates to clipboard; hold for more options...", 68, 50,
                     [this] { tbGEOCopyClick(); });
    tbGEOCopy->SetOnHoldClick([this](TObject*) { PopupBelow(pmCopy, tbGEOCopy); });
    tbGEOPaste = tool(toolGEO, "paste", "paste coordinates from clipboard...", 120, 50, [this] { tbGEOPasteClick(); });
    tbGEOGoogleMaps = tool(toolGEO, "map", "show coordinates on Google Maps(tm)...", 172, 44,
                           [this] { tbGEOGoogleMapsClick(); });
    tbGEOLoad = tool(toolGEO, "load", "load coordinates from an image file...", 218, 46, [this] { tbGEOLoadClick(); });
    tbGPXPoint = tool(toolGEO, "GPX point",
                      "find the coordinates in the GPX tracks; hold for find and then reverse lookup...", 266, 76,
                      [this] { tbGPXPointClick(); });
    tbGPXPoint->SetOnHoldClick([this](TObject*) { tbGPXPointHoldClick(); });
    loGEODetails = add(rectGEO, Create<TvxLayout>(), 0, 32, 436, 118);
    const TFrameBuilder geo{loGEODetails};
    lblLatitude = geo.Label(TranslateText("Latitude"), 4, 4, 110);
    // The box holds the size of the angle without a sign; the popup beside it gives the direction.
    // Index 0 is the negative side (South, West, Below) and 1 the positive one, which
    // ValuesToControls and the Edited methods rely on.
    nbLatitude = geo.Number(118, 4, 130, 0, 180, 90, vxValueFloat, nullptr);
    nbLatitude->SetDecimalDigits(6);
    // Attached after the box has its first value, so building the frame does not count as an edit.
    nbLatitude->SetOnChangeTracking([this](TObject*) { LatitudeEdited(); });
    cmbLatitude = geo.Popup(254, 4, 90, {"South", "North"}, [this] { LatitudeEdited(); });
    cmbLatitude->SetItemIndex(1);
    lblLongitude = geo.Label(TranslateText("Longitude"), 4, 32, 110);
    nbLongitude = geo.Number(118, 32, 130, 0, 180, 90, vxValueFloat, nullptr);
    nbLongitude->SetDecimalDigits(6);
    nbLongitude->SetOnChangeTracking([this](TObject*) { LongitudeEdited(); });
    cmbLongitude = geo.Popup(254, 32, 90, {"West", "East"}, [this] { LongitudeEdited(); });
    cmbLongitude->SetItemIndex(1);
    lblAltitude = geo.Label(TranslateText("Altitude"), 4, 60, 110);
    nbAltitude = geo.Number(118, 60, 100, 0, 999999, 0, vxValueFloat, nullptr);
    nbAltitude->SetOnChangeTracking([this](TObject*) { AltitudeEdited(); });
    lblAltUnit = geo.Label("mtr", 222, 60, 28);
    cmbAltitude = geo.Popup(254, 60, 90, {"Below", "Above"}, [this] { AltitudeEdited(); });
    cmbAltitude->SetItemIndex(1);
    cmbAltitude->SetHint(TranslateText("Above or Below Sea Level"));
    cmbAltitude->SetShowHint(true);
    pbGetAlt = add(loGEODetails, Create<TvxButton>(), 350, 60, 80, 22);
    pbGetAlt->SetText(TranslateText("get"));
    pbGetAlt->SetHint(TranslateText("retrieve the altitude for the specified latitude/longitude..."));
    pbGetAlt->SetShowHint(true);
    pbGetAlt->SetOnClick([this](TObject*) { pbGetAltClick(); });
    rectGPXInfo = add(loGEODetails, Create<TvxRectangle>(), 4, 90, 428, 24);
    rectGPXInfo->Fill()->SetStyle(vxBrushNone);
    rectGPXInfo->SetVisible(false);
    lblGPXStart = TFrameBuilder{rectGPXInfo}.Label("", 0, 0, 210);
    lblGPXFinish = TFrameBuilder{rectGPXInfo}.Label("", 214, 0, 210);
    for (TvxLabel* label : {lblGPXStart, lblGPXFinish}) {
        label->SetHitTest(true);
        label->SetCursor(lcl::crHandPoint);
        label->SetOnClick([this](TObject*) { lblGPXStartClick(); });
    }

    splitMap = add(loMain, Create<TvxSplitter>(), 0, 382, 460, 6);
    splitMap->SetAlign(vaTop);
    splitMap->SetVisible(false);
    loMap = add(loMain, Create<TvxLayout>(), 0, 388, 460, 180);
    loMap->SetAlign(vaClient);
    loMap->SetVisible(false);
    // Map must be shown and hidden along with its layout, so every change of loMap's visibility is
    // passed on, including the one made while tips are shown.
    loMap->SetOnVisibilityChanged([this](TObject*) {
        if (Map) Map->SetVisible(loMap->Visible());
    });
    lblNoMaps = TFrameBuilder{loMap}.Label(TranslateText("maps are displayed here when connected to the internet"),
                                           10, 10, 420);
    lblNoMaps->SetAlign(vaClient);
    lblNoMaps->SetTextAlign(vxTextAlignCenter);

    // The frame's own bar; every use hides it (the modal preparation brings OK and Cancel).
    rectButtons = add(root, Create<TvxRectangle>(), 0, 590, 460, 30);
    rectButtons->SetAlign(vaBottom);
    rectButtons->SetVisible(false);
    pbApply = add(rectButtons, Create<TvxButton>(), 270, 4, 86, 22);
    pbApply->SetText(TranslateText("Apply"));
    pbCancel = add(rectButtons, Create<TvxButton>(), 364, 4, 86, 22);
    pbCancel->SetText(TranslateText("Cancel"));

    timChecking = Create<TTimer>(this);
    timChecking->SetInterval(2000);
    timChecking->SetEnabled(false);
    timChecking->SetOnTimer([this](TObject*) { timCheckingTimer(); });
}

// The handlers call the same methods as the buttons, so a menu choice and a click behave alike.
void TfraGEODetails::BuildMenus() {
    pmCopy = Create<TPopupMenu>(this);
    AddMenuItem(pmCopy, "Copy Position", [this] { tbGEOCopyClick(); });
    AddMenuItem(pmCopy, "Copy Position and Location", [this] { CopyPositionAndLocation(); });
    AddMenuItem(pmCopy, "Copy Position Location and Description", nullptr)->SetVisible(false);
    pmLanguage = Create<TPopupMenu>(this);
    pmLanguage->OnPopup = [this](TObject*) { pmLanguagePopup(); };
    // Choosing a language also starts a reverse look-up at once, with the language already set.
    // "Default" passes an empty code, which SetLookupLanguage turns into the user interface's
    // language.
    AddMenuItem(pmLanguage, "Default", [this] {
        SetLookupLanguage("");
        tbGEOReverseClick();
    });
    AddMenuItem(pmLanguage, "-", nullptr);
    for (const auto& language : cLanguages) {
        const std::string code = language.Code;
        AddMenuItem(pmLanguage, language.Caption, [this, code] {
            SetLookupLanguage(code);
            tbGEOReverseClick();
        });
    }
    pmFavItem = Create<TPopupMenu>(this);
    AddMenuItem(pmFavItem, "Delete this Favorite", [this] {
        // Acts on the favorite noted in FavItemTarget, which has to be set before this menu opens;
        // without one nothing happens.
        if (FavItemTarget) DeleteFavorite(FavItemTarget);
    });
    pmCountry = Create<TPopupMenu>(this);
    pmMap = Create<TPopupMenu>(this);
    AddMenuItem(pmMap, "Set the Marker here", [this] { SetMarkerHere(); });
    AddMenuItem(pmMap, "Search", [this] { MapSearch(); });
    pmMarker = Create<TPopupMenu>(this);
    AddMenuItem(pmMarker, "Zoom to Marker", [this] { ZoomToMarker(); });
    AddMenuItem(pmMarker, "Copy Coordinates", [this] { CopyMarkerCoordinates(); });
    AddMenuItem(pmMarker, "-", nullptr);
    AddMenuItem(pmMarker, "Delete", [this] { DeleteMarker(); });
}

// A missing user or missing authorization counts as the right to write. The method only takes
// away: it never enables controls again, so it suits a freshly built frame.
void TfraGEODetails::WriteRightCheck() {
    TcvUser* user = CurrentUser();
    const bool write = !user || !user->Authorization() || user->Authorization()->Catalog()->Write();
    if (write) return;
    rectLocation->SetEnabled(false);
    loGEODetails->SetEnabled(false);
    rectButtons->SetVisible(false);
    toolLocation->SetVisible(false);
    // The copy button is left out on purpose of this list: copying changes nothing and remains
    // available to readers.
    for (TvxMacToolButton* button : {tbGEOReverse, tbGEOPaste, tbGEOGoogleMaps, tbGEOLoad, tbGPXPoint})
        button->SetVisible(false);
}

void TfraGEODetails::BeforeDestruction() {
    // Rounded to whole units for the settings; AfterConstruction reads it back and limits it to
    // 100 to 4000.
    if (loMap) WriteToRegistry("", "GEOPanelMapHeight", Variant(int32_t(std::lround(loMap->Height()))));
    // Timers stop first, so that no tick reaches objects which are freed below.
    if (timChecking) timChecking->SetEnabled(false);
    if (RefreshTimer) RefreshTimer->SetEnabled(false);
    // The markers belong to the map's list.
    WaypointMarkers.clear();
    ClickedMarker = nullptr;
    FreeAndNil(Map);
    FreeAndNil(ActiveGPX);
    FreeAndNil(FavoritesPopup);
    FreeAndNil(GPS);
    FreeAndNil(Favorites);
    FreeAndNil(RefreshTimer);
    FreeAndNil(Receiver);
    FileNames.clear();
    TvxSceneForm::BeforeDestruction();
}

TModalResult TfraGEODetails::ShowModal() {
    rectButtons->SetVisible(false);
    return TvxSceneForm::ShowModal();
}

// --- the step dialog's sequence ---

void TfraGEODetails::SetMultiMode(bool On) {
    // Setting the current mode again keeps the marks. A real switch drops all marks and empties
    // the marked controls, but leaves the value fields alone until the next refresh.
    if (MultiMode == On) return;
    MultiMode = On;
    NeedsReload = true;
    for (const char* name : cFieldNames) UnmarkChanged(name);
    ChangedNames.clear();
    Modified = false;
}

void TfraGEODetails::SetInfoText(const std::string& Text) { lblInfo->SetText(Text); }

void TfraGEODetails::Prepare(bool Reload) {
    // The info bar needs both multi mode and a text, so SetMultiMode and SetInfoText belong before
    // this call.
    loMultiMode->SetVisible(MultiMode && !lblInfo->Text().empty());
    Modified = false;
    // Reloads when one file is selected or when one was selected before: going from 1 file to 3
    // clears the single picture's values, while going from 3 to 2 keeps what was entered. With no
    // file names before or now, as in the step dialog, nothing is reloaded and the fields set by
    // the caller survive.
    NeedsReload = Reload && (FileNames.size() == 1 || LastFileCount == 1);
    if (NeedsReload) {
        for (const char* name : cFieldNames) UnmarkChanged(name);
        ChangedNames.clear();
    }
    LastFileCount = int(FileNames.size());
    // Switching the timer off and on starts its interval afresh, so the refresh comes 200 ms after
    // the last call.
    RefreshTimer->SetEnabled(false);
    RefreshTimer->SetEnabled(true);
}

// In multi mode only the marked fields are written, so untouched ones keep what Element had, and
// the result tells whether there were any. If just City was edited, City alone is written. In
// single mode all eight are written and the result is true.
bool TfraGEODetails::StoreValues(TcvElement* Element) {
    auto write = [&](const std::string& name) {
        if (name == "Latitude") Element->SetProp(name, Variant(Latitude));
        else if (name == "Longitude") Element->SetProp(name, Variant(Longitude));
        else if (name == "Altitude") Element->SetProp(name, Variant(Altitude));
        else if (name == "Location") Element->SetProp(name, Variant(Location));
        else if (name == "City") Element->SetProp(name, Variant(City));
        else if (name == "State") Element->SetProp(name, Variant(State));
        else if (name == "CountryCode") Element->SetProp(name, Variant(CountryCode));
        else if (name == "Country") Element->SetProp(name, Variant(Country));
    };
    if (MultiMode) {
        for (const std::string& name : ChangedNames) write(name);
        return !ChangedNames.empty();
    }
    for (const char* name : cFieldNames) write(name);
    return true;
}

// --- marks ---

bool TfraGEODetails::IsChanged(const std::string& Name) const {
    return std::find(ChangedNames.begin(), ChangedNames.end(), Name) != ChangedNames.end();
}

TvxLabel* TfraGEODetails::LabelOf(const std::string& Name) const {
    if (Name == "Latitude") return lblLatitude;
    if (Name == "Longitude") return lblLongitude;
    if (Name == "Altitude") return lblAltitude;
    if (Name == "Location") return lblLocation;
    if (Name == "City") return lblCity;
    if (Name == "State") return lblState;
    if (Name == "CountryCode") return lblCountryCode;
    if (Name == "Country") return lblCountry;
    return nullptr;
}

// Lists a name once, however often its field is edited. The underlined, clickable label appears in
// multi mode only, where the user can take a change back by clicking it.
void TfraGEODetails::MarkChanged(const std::string& Name) {
    if (!IsChanged(Name)) ChangedNames.push_back(Name);
    Modified = true;
    if (!MultiMode) return;
    TvxLabel* label = LabelOf(Name);
    if (!label) return;
    label->Font()->SetStyle(vxFontUnderline);
    label->SetHitTest(true);
    label->SetCursor(lcl::crHandPoint);
    label->SetHint(TranslateText("click to mark as unchanged..."));
    label->SetShowHint(true);
    // Name is captured by value, because the caller's string may be gone when the label is
    // clicked.
    label->SetOnClick([this, Name](TObject*) { UnmarkChanged(Name); });
}

// Empties just the control and not the field behind it. Updating keeps the change handlers from
// marking the name again right away.
void TfraGEODetails::ClearControlOf(const std::string& Name) {
    WithFlag(Updating, [&] {
        if (Name == "Latitude") nbLatitude->SetValue(0);
        else if (Name == "Longitude") nbLongitude->SetValue(0);
        else if (Name == "Altitude") nbAltitude->SetValue(0);
        else if (Name == "Location") dfLocation->SetText("");
        else if (Name == "City") dfCity->SetText("");
        else if (Name == "State") dfState->SetText("");
        else if (Name == "CountryCode") dfCountryCode->SetText("");
        else if (Name == "Country") dfCountry->SetText("");
    });
}

void TfraGEODetails::UnmarkChanged(const std::string& AName) {
    // A copy: the label's click handler that holds the name goes below.
    const std::string Name = AName;
    const auto at = std::find(ChangedNames.begin(), ChangedNames.end(), Name);
    if (at != ChangedNames.end()) ChangedNames.erase(at);
    // The frame counts as modified for as long as at least one mark is left.
    if (ChangedNames.empty()) Modified = false;
    if (TvxLabel* label = LabelOf(Name)) {
        label->Font()->SetStyle(vxFontRegular);
        label->SetHitTest(false);
        label->SetCursor(lcl::crDefault);
        label->SetHint("");
        label->SetShowHint(false);
        // Not freed while it runs: the click comes through it.
        TNotifyEvent old = label->OnClick();
        label->SetOnClick(nullptr);
        FRetiredClick = std::move(old);
    }
    ClearControlOf(Name);
}

void TfraGEODetails::DoChange() {
    if (OnChange) OnChange(this);
}

// --- values and controls ---

void TfraGEODetails::ClearValues() {
    // UnmarkChanged sets the flag again inside; WithFlag restores the outer value each time, so it
    // stays set through the whole loop.
    WithFlag(Updating, [&] {
        for (const char* name : cFieldNames) UnmarkChanged(name);
    });
    // cNoGPSLatLon stands for no position. 0 would not do, since it is a valid coordinate.
    Latitude = cNoGPSLatLon;
    Longitude = cNoGPSLatLon;
    Altitude = 0;
    Location.clear();
    City.clear();
    State.clear();
    CountryCode.clear();
    Country.clear();
}

void TfraGEODetails::LoadFromImage() {
    ClearValues();
    // Several pictures have no common position, so multi mode starts from 0 instead of the
    // no-position value.
    if (MultiMode) Latitude = Longitude = Altitude = 0;
    // Only a single file is read; with none or several, the cleared values remain.
    if (FileNames.size() != 1) return;
    auto item = MakeOwned<TImageItem>();
    item->_FileName(FileNames[0]);
    item->UpdateFileInfoBase();
    auto xmp = MakeOwned<TXMP>();
    xmp->Load(item->XMPFileName(), item->ExifFileName(), true);
    double lat = 0, lon = 0, alt = 0, when = 0;
    xmp->GetGPSStamp(lat, lon, alt, when);
    // A picture without a position is shown as 0, not as the marker value.
    Latitude = lat == cNoGPSLatLon ? 0 : lat;
    Longitude = lon == cNoGPSLatLon ? 0 : lon;
    Altitude = alt;
    for (const auto& p : cLocationProperties) {
        const std::string text = VarToStr(xmp->QuickGetProperty(p.Namespace, p.Property));
        const std::string field = p.Field;
        if (field == "Location") Location = text;
        else if (field == "City") City = text;
        else if (field == "State") State = text;
        else if (field == "CountryCode") CountryCode = text;
        else Country = text;
    }
}

// Splits each signed number into size and direction: -33.8688 becomes 33.8688 with South, and 0
// counts as North, East or Above. With English units an altitude of -30.48 m becomes 100 ft with
// Below. Updating is set throughout, so filling the boxes does not come back as an edit that would
// mark everything changed.
void TfraGEODetails::ValuesToControls() {
    WithFlag(Updating, [&] {
        nbLatitude->SetValue(float(std::fabs(Latitude)));
        cmbLatitude->SetItemIndex(Latitude >= 0 ? 1 : 0);
        nbLongitude->SetValue(float(std::fabs(Longitude)));
        cmbLongitude->SetItemIndex(Longitude >= 0 ? 1 : 0);
        nbAltitude->SetValue(float(English() ? std::fabs(Altitude) / cFeet : std::fabs(Altitude)));
        cmbAltitude->SetItemIndex(Altitude >= 0 ? 1 : 0);
        rectLocation->BeginUpdate();
        try {
            dfLocation->SetText(Location);
            dfCity->SetText(City);
            dfState->SetText(State);
            dfCountryCode->SetText(CountryCode);
            dfCountry->SetText(Country);
        } catch (...) {
            // BeginUpdate must be matched by EndUpdate on the error path too.
            rectLocation->EndUpdate();
            throw;
        }
        rectLocation->EndUpdate();
    });
}

// Brings everything visible in line with the fields and the selection. A pending reload comes
// first because the steps after it display its result; the marker is moved last, after Updating
// has been released.
void TfraGEODetails::RefreshControls() {
    WithFlag(Updating, [&] {
        if (NeedsReload) {
            LoadFromImage();
            NeedsReload = false;
        }
        rectButtons->SetVisible(false);
        lblAltUnit->SetText(English() ? "ft" : "mtr");
        ValuesToControls();
        UpdateGPXState();
        loMultiMode->SetVisible(MultiMode && !lblInfo->Text().empty());
        if (MultiMode && FileNames.empty()) lblInfo->SetText(TranslateText("no images selected"));
        // In multi mode the two parts and the map appear only from two files on; in single mode
        // they are always shown.
        const bool show = !(MultiMode && FileNames.size() < 2);
        rectGEO->SetVisible(show);
        rectLocation->SetVisible(show);
        if (!show) loMap->SetVisible(false);
        const bool online = Connected();
        // The map is made at most once, at the first refresh that both shows the parts and finds a
        // connection.
        if (show && !Map && online) CreateMap();
        lblNoMaps->SetVisible(!Map);
        // Offline without a map the layout still appears, so that the label can say why. Online
        // without a map it stays hidden.
        loMap->SetVisible(rectGEO->Visible() && (Map || !online));
        splitMap->SetVisible(loMap->Visible() && Compact);
        pbGetAlt->SetEnabled(online);
        tbLocLookup->SetEnabled(online);
        tbGEOReverse->SetEnabled(online);
    });
    UpdateMapMarker();
}

// Changes fields and marks but no control, and reports nothing: callers follow it with DoChange
// and RefreshControls. With MarkAll all three names are marked, even those whose value stayed the
// same.
void TfraGEODetails::SetValuesFrom(double ALatitude, double ALongitude, double AAltitude, bool MarkAll) {
    Latitude = ALatitude;
    Longitude = ALongitude;
    Altitude = AAltitude;
    if (!MarkAll) return;
    MarkChanged("Latitude");
    MarkChanged("Longitude");
    MarkChanged("Altitude");
}

void TfraGEODetails::SetPosition(double ALatitude, double ALongitude) {
    // Compared before the assignment, so moving a position along one axis marks that axis only.
    const bool latChanged = ALatitude != Latitude, lonChanged = ALongitude != Longitude;
    Latitude = ALatitude;
    Longitude = ALongitude;
    if (latChanged) MarkChanged("Latitude");
    if (lonChanged) MarkChanged("Longitude");
    DoChange();
    ValuesToControls();
}

// --- edits ---

void TfraGEODetails::LatitudeEdited() {
    // Changes made by the frame itself are ignored. Otherwise filling the box would mark the field
    // and round it to the displayed value.
    if (Updating) return;
    // Joins size and direction again: 33.8688 with South gives -33.8688. Both controls lead here,
    // so switching the popup alone also flips the sign.
    Latitude = BoxNumber(nbLatitude) * (cmbLatitude->ItemIndex() == 0 ? -1 : 1);
    MarkChanged("Latitude");
    UpdateMapMarker();
    DoChange();
}

void TfraGEODetails::LongitudeEdited() {
    if (Updating) return;
    Longitude = BoxNumber(nbLongitude) * (cmbLongitude->ItemIndex() == 0 ? -1 : 1);
    MarkChanged("Longitude");
    UpdateMapMarker();
    DoChange();
}

void TfraGEODetails::AltitudeEdited() {
    if (Updating) return;
    const double value = BoxNumber(nbAltitude);
    // Back to metres with the sign from the popup: 100 ft with Below gives -30.48.
    Altitude = (English() ? value * cFeet : value) * (cmbAltitude->ItemIndex() == 0 ? -1 : 1);
    MarkChanged("Altitude");
    DoChange();
}

void TfraGEODetails::TextEdited(const std::string& Name) {
    // Texts set by the frame, for instance by ValuesToControls or SetCountry, stop here.
    if (Updating) return;
    if (Name == "Location") Location = dfLocation->Text();
    else if (Name == "City") City = dfCity->Text();
    else if (Name == "State") State = dfState->Text();
    else if (Name == "CountryCode") CountryCode = dfCountryCode->Text();
    else if (Name == "Country") Country = dfCountry->Text();
    MarkChanged(Name);
    DoChange();
}

// --- look-ups ---

void TfraGEODetails::ReverseLookup(bool OnlyEmpty) {
    WithHourglass([&] {
        // A temporary XMP packet receives the result of the look-up, and the texts are then read
        // out of it by property name. Nothing is written to a picture here.
        auto xmp = MakeOwned<TXMP>();
        xmp->SetGPSGMTStamp(Latitude, Longitude, Altitude, Now(), 0);
        xmp->GEOReverseLookup(Latitude, Longitude);
        std::string* fields[5] = {&Location, &City, &State, &CountryCode, &Country};
        for (int i = 0; i < 5; ++i) {
            // With OnlyEmpty, texts already entered stay and are not marked. Without it all five
            // are replaced and marked, also where the look-up gave nothing.
            if (OnlyEmpty && !fields[i]->empty()) continue;
            *fields[i] = VarToStr(xmp->QuickGetProperty(cLocationProperties[i].Namespace,
                                                        cLocationProperties[i].Property));
            MarkChanged(cLocationProperties[i].Field);
        }
    });
}

void TfraGEODetails::tbGEOReverseClick() {
    if (!Connected()) {
        ShowMessageDlg(TranslateText(cInternetMessage));
        return;
    }
    const int answer = AskItOnce(
        "revGeoLookupDetails", TranslateText("Would you like to perform a reverse GEO lookup for these coordinates?"),
        TranslateText("This will determine the location, city, state, country, and country code and replace the "
                      "existing entries."),
        "", {mbYes, mbNo}, mrYes);
    // Anything but Yes stops here, before the existing texts are replaced.
    if (answer != mrYes) return;
    ReverseLookup(false);
    DoChange();
    // ReverseLookup changes the fields only, so the controls must be refreshed afterwards.
    RefreshControls();
}

// Builds a search text from the entered location, lets the user change it, and takes position and
// altitude from the place found.
void TfraGEODetails::tbLocLookupClick() {
    if (!Connected()) {
        ShowMessageDlg(TranslateText(cInternetMessage));
        return;
    }
    std::string query;
    bool incomplete = false;
    // Empty parts are skipped and noted: City "Paris" and Country "France" give "Paris, France"
    // with incomplete set. The country code neither enters the query nor counts as missing.
    for (const std::string* part : {&Location, &City, &State, &Country}) {
        if (part->empty()) {
            incomplete = true;
            continue;
        }
        if (!query.empty()) query += ", ";
        query += *part;
    }
    // With no location entered, the last search text is offered again.
    if (query.empty()) query = ReadFromRegistry("", "GEOSearchAddress", Variant("")).AsString();
    if (!InputQueryValue(TranslateText("Search"), TranslateText("Lookup Location"),
                         TranslateText("For coordinate lookup, enter a location name or address."), query, true))
        return;
    query = Trim(query);
    if (query.empty()) return;
    WriteToRegistry("", "GEOSearchAddress", Variant(query));
    const TCursor saved = ScreenCursor();
    SetScreenCursor(lcl::crHourGlass);
    try {
        double lat = 0, lon = 0, radius = 0;
        if (GPS->FindLocation(query, lat, lon, radius)) {
            const double alt = GPS->LookupAltitude(lat, lon);
            SetValuesFrom(lat, lon, alt, true);
            // Completes a location that had gaps, but replaces all five texts, including those
            // already entered. It must come after SetValuesFrom, since it looks up the new
            // coordinates.
            if (incomplete) ReverseLookup(false);
            // The normal cursor returns before the change is reported; the other branch does the
            // same before its message, which would otherwise appear under the hourglass.
            SetScreenCursor(saved);
            DoChange();
            RefreshControls();
        } else {
            SetScreenCursor(saved);
            ShowMessageDlg(Format(TranslateText("No GEO coordinates found for %s"), {query}));
        }
    } catch (const Exception& e) {
        // An Exception, such as a failed look-up, is shown to the user and ends here; anything
        // else is passed on once the cursor is restored.
        SetScreenCursor(saved);
        ShowMessageDlg(e.Message());
    } catch (...) {
        SetScreenCursor(saved);
        throw;
    }
}

void TfraGEODetails::pbGetAltClick() {
    // 0 and 0 together count as no coordinates; one of them alone may be 0.
    if (Latitude == 0 && Longitude == 0) {
        ShowMessageDlg(TranslateText("No coordinates specified."));
        return;
    }
    Altitude = GPS->LookupAltitude(Latitude, Longitude);
    MarkChanged("Altitude");
    DoChange();
    RefreshControls();
}

void TfraGEODetails::tbGEOLoadClick() {
    auto dialog = MakeOwned<TOpenDialog>();
    dialog->SetTitle(TranslateText("Select the photo to read the GPS data from"));
    dialog->SetFilter(BitmapFilterString());
    if (!dialog->Execute()) return;
    LoadPositionFromFile(dialog->FileName());
}

// Takes position and altitude from another picture's metadata and leaves the location texts alone.
// When the picture has no position, a message names the file, the fields stay unchanged and the
// result is false.
bool TfraGEODetails::LoadPositionFromFile(const std::string& FileName) {
    auto item = MakeOwned<TImageItem>();
    item->_FileName(FileName);
    item->UpdateFileInfoBase();
    auto xmp = MakeOwned<TXMP>();
    xmp->Load(item->XMPFileName(), item->ExifFileName(), false);
    double lat = 0, lon = 0, alt = 0, when = 0;
    if (!xmp->GetGPSStamp(lat, lon, alt, when)) {
        ShowMessageDlgSub(TranslateText("No GEO coordinates found."), FileName);
        return false;
    }
    SetValuesFrom(lat, lon, alt, true);
    DoChange();
    RefreshControls();
    return true;
}

// --- copy and paste ---

void TfraGEODetails::tbGEOCopyClick() { GPS->CopyToClipboard(Latitude, Longitude, Altitude); }

void TfraGEODetails::CopyPositionAndLocation() {
    GPS->CopyToClipboardFull(Latitude, Longitude, Altitude, Location, City, State, CountryCode, Country, nullptr);
}

void TfraGEODetails::tbGEOPasteClick() {
    // Work copies start with the current values, so whatever the clipboard does not supply
    // compares as equal below and is not marked.
    double lat = Latitude, lon = Longitude, alt = Altitude;
    std::string texts[5] = {Location, City, State, CountryCode, Country};
    if (!GPS->PasteFromClipboardFull(lat, lon, alt, texts[0], texts[1], texts[2], texts[3], texts[4], nullptr))
        return;
    // The comparisons must come before the fields are overwritten. If only the latitude differs,
    // only Latitude is marked.
    if (lat != Latitude) MarkChanged("Latitude");
    if (lon != Longitude) MarkChanged("Longitude");
    if (alt != Altitude) MarkChanged("Altitude");
    std::string* fields[5] = {&Location, &City, &State, &CountryCode, &Country};
    for (int i = 0; i < 5; ++i)
        if (texts[i] != *fields[i]) MarkChanged(cLocationProperties[i].Field);
    Latitude = lat;
    Longitude = lon;
    Altitude = alt;
    for (int i = 0; i < 5; ++i) *fields[i] = texts[i];
    DoChange();
    RefreshControls();
}

// --- language, countries, web map ---

void TfraGEODetails::pmLanguagePopup() {
    TMenuItem* items = pmLanguage->Items();
    // Clears every tick and then sets it by caption. "Default" and the separator have no entry in
    // cLanguages and so stay without a tick.
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem* item = items->Items(i);
        item->SetChecked(false);
        for (const auto& language : cLanguages)
            if (item->Caption() == TranslateText(language.Caption)) item->SetChecked(GPS->Language() == language.Code);
    }
}

void TfraGEODetails::SetLookupLanguage(const std::string& Code) {
    if (Code.empty()) {
        // Deleting the entry, instead of storing the present language, keeps the choice open as
        // "default".
        DeleteFromRegistry("", "GEOLanguage");
        GPS->SetLanguage(UILanguageShort());
    } else {
        WriteToRegistry("", "GEOLanguage", Variant(Code));
        GPS->SetLanguage(Code);
    }
}

// Fills the menu with countries and hands the chosen item's code and name to SetCountry. Both
// picker buttons come here, so the menu opens below the code's button in either case.
void TfraGEODetails::pthCountryCodeClick() {
    FillCountryMenu(this, pmCountry->Items(), [this](TObject* Sender) {
        auto* item = dynamic_cast<TTagMenuItem*>(Sender);
        if (item) SetCountry(item->TagString(), item->TagString2());
    });
    PopupBelow(pmCountry, pthCountryCode);
}

// Sets code and name as one change. Updating keeps the two boxes from reporting through
// TextEdited, so OnChange is called once, when both fields already agree.
void TfraGEODetails::SetCountry(const std::string& Code, const std::string& Name) {
    CountryCode = Code;
    Country = Name;
    MarkChanged("CountryCode");
    MarkChanged("Country");
    WithFlag(Updating, [&] {
        dfCountryCode->SetText(Code);
        dfCountry->SetText(Name);
    });
    DoChange();
}

void TfraGEODetails::tbGEOGoogleMapsClick() {
    // The address can be replaced in the settings; it has to end where the coordinates can follow,
    // because they are appended directly, as in "-33.8688,151.2093".
    const std::string page =
        ReadFromRegistry("", "GEOWebMapURL", Variant("https://maps.google.com/maps?q=")).AsString();
    OpenHTTPAddress(0, page + GPSNumberText(Latitude) + "," + GPSNumberText(Longitude));
}

} // namespace zf
