/*
 * Lets the user set one editing step's parameters by switching on the step's kind to a helper that
 * shows a settings frame, a file dialog or nothing. AskEffectProps is the entry: it loads the
 * picture's pixels when the step needs them, calls Dispatch, and afterwards unloads what it
 * loaded. The frame helpers share one path: create the frame, copy the step's values in, show it,
 * and take the answers back after OK. False means the step was not confirmed; some helpers store
 * defaults or a first answer in the step before that is known, so false does not mean an unchanged
 * step.
 */
#include "effects/frames/effect_props_dialog.h"

#include <cmath>
#include <limits>

#include "effects/effect_kinds.h"
#include "effects/effect_object.h"
#include "effects/frames/canvas_size_frame.h"
#include "effects/frames/geo_details_frame.h"
#include "effects/frames/redate_frame.h"
#include "effects/frames/resize_frame.h"
#include "effects/frames/save_settings_frame.h"
#include "effects/frames/time_correct_frame.h"
#include "effects/frames/tone_curve_frame.h"
#include "effects/recipes/recipe.h"
#include "effects/recipes/step_recipe.h"
#include "effects/redate_settings.h"
#include "effects/rename_settings.h"
#include "effects/resize_settings.h"
#include "effects/save_settings.h"
#include "framework/element_tree.h"
#include "framework/wide_file.h"
#include "framework/translation.h"
#include "helpers/files/windows_folders.h"
#include "helpers/settings_access.h"
#include "helpers/ui/window_helpers.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "macros/ui/rename_frame.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "platform/lcl/controls.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/screen.h"
#include "rtl/date_format.h"
#include "rtl/format.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Property names of the seven offset parts, in the order in which EditGPXTrack fills
// TGPSDeltaTime. Its arrays are matched to these names by index, so the orders must stay the same.
const char* const DeltaNames[7] = {"DeltaYear",   "DeltaMonth",  "DeltaDay",        "DeltaHour",
                                   "DeltaMinute", "DeltaSecond", "DeltaMilliSecond"};

// Measures the squared distance from the pointer to each monitor's rectangle and returns the index
// of the smallest; squares compare like the distances themselves, so no root is needed. Returns 0
// when no monitor is reported.
int PointerMonitor() {
    const int count = DisplayMonitorCount();
    if (count <= 0) return 0;
    const lcl::TPoint p = GetCursorPos();
    int nearest = 0;
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < count; ++i) {
        const lcl::TRect r = DisplayMonitorBounds(i);
        // Right and Bottom are the first pixels outside the monitor, hence the + 1. With Left 0
        // and Right 1920, X = 1919 gives 0, X = 1920 gives 1 and X = -5 gives 5.
        const double dx = p.X < r.Left ? r.Left - p.X : p.X >= r.Right ? p.X - r.Right + 1 : 0;
        const double dy = p.Y < r.Top ? r.Top - p.Y : p.Y >= r.Bottom ? p.Y - r.Bottom + 1 : 0;
        const double distance = dx * dx + dy * dy;
        // The strict comparison keeps the lower index on a tie. A monitor containing the pointer
        // has distance 0, which no later one can undercut.
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

// Creates a frame owned by the dialogs' owner, readies it as a modal dialog and frees it at the end.
template <class T> Owned<T> NewSettingsFrame() {
    Owned<T> frame(Create<T>(static_cast<TComponent*>(HVZGetWinOwner())));
    frame->PrepareModal({mbOK, mbCancel});
    return frame;
}

// Shows a readied frame on the pointer's monitor; whether it closed with OK.
bool ShowFrame(TvxFrameForm* Frame) {
    PlaceOnPointerMonitor(Frame);
    return Frame->ShowModal() == mrOk;
}

// nearbyint follows the current rounding mode, by default to the nearest integer with ties to
// even: 2.5 gives 2 and 3.5 gives 4. The rounded value must fit an int.
int RoundHalfEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

// The frame works on its own settings object, so Cancel leaves the step as it was.
// SettingsToControls has to follow Assign, since it is what brings the copied values to the
// controls.
bool EditResize(TEffectObject* Step) {
    auto frame = NewSettingsFrame<TfraResize>();
    frame->Settings()->Assign(Step->ResizeSettings());
    frame->SettingsToControls();
    if (!ShowFrame(frame.get())) return false;
    Step->ResizeSettings()->Assign(frame->Settings());
    return true;
}

bool EditResizeRelative(TEffectObject* Step) {
    TResizeSettings* base = Step->ResizeSettings();
    auto frame = NewSettingsFrame<TfraResize>();
    TResizeSettings* edited = frame->Settings();
    edited->Assign(base);
    // A side below 1 is passed to the frame unscaled.
    if (edited->Width() >= 1) edited->SetWidth(RoundHalfEven(edited->Width() * Step->EffectValue()));
    if (edited->Height() >= 1) edited->SetHeight(RoundHalfEven(edited->Height() * Step->EffectValue2()));
    frame->SettingsToControls();
    if (!ShowFrame(frame.get())) return false;
    // Assign brings over the edited size along with the other options, so the base sides are saved
    // before it and put back after it. Without this the new factors would apply to an already
    // scaled size.
    const int32_t w0 = base->Width(), h0 = base->Height();
    base->Assign(edited);
    base->SetWidth(w0);
    base->SetHeight(h0);
    // A base side of 0 gives no factor: the old one stays.
    if (w0 != 0) Step->SetEffectValue(double(edited->Width()) / w0);
    if (h0 != 0) Step->SetEffectValue2(double(edited->Height()) / h0);
    return true;
}

// Background color and anchor belong to the step and not to its resize settings, so they are
// handed over separately in both directions.
bool EditCanvasSize(TEffectObject* Step) {
    auto frame = NewSettingsFrame<TfraCanvasSize>();
    frame->Settings()->Assign(Step->ResizeSettings());
    frame->SetBackgroundColor(Step->Color());
    frame->SetAnchor(Step->WindDirection());
    frame->SettingsToControls();
    if (!ShowFrame(frame.get())) return false;
    Step->ResizeSettings()->Assign(frame->Settings());
    Step->SetColor(frame->BackgroundColor());
    Step->SetWindDirection(frame->Anchor());
    return true;
}

// Here the factors refer to the picture's real pixel size, not to a size stored in the step. For a
// picture of 1000 x 800, factors 1.2 and 1 are shown as 1200 x 800; answering 1500 x 800 stores
// 1.5 and 1. Dispatch relies on AskEffectProps to have loaded the pixels by now.
bool EditCanvasSizeRelative(TEffectObject* Step, TImageItem* Item) {
    // Without the picture's pixels there is nothing the factors could be taken from.
    TvxBitmap32Gr* graphic = Item ? Item->Graphic() : nullptr;
    if (!graphic || graphic->Width() < 1 || graphic->Height() < 1) return false;
    const int width = graphic->Width(), height = graphic->Height();
    auto frame = NewSettingsFrame<TfraCanvasSize>();
    TResizeSettings* edited = frame->Settings();
    edited->SetWidth(RoundHalfEven(width * Step->EffectValue()));
    edited->SetHeight(RoundHalfEven(height * Step->EffectValue2()));
    // The proportional switch is the one value exchanged with the step's resize settings; the size
    // stored there is left alone.
    edited->SetProportional(Step->ResizeSettings()->Proportional());
    frame->SetBackgroundColor(Step->Color());
    frame->SetAnchor(Step->WindDirection());
    frame->SettingsToControls();
    if (!ShowFrame(frame.get())) return false;
    Step->SetEffectValue(double(edited->Width()) / width);
    Step->SetEffectValue2(double(edited->Height()) / height);
    Step->ResizeSettings()->SetProportional(edited->Proportional());
    Step->SetColor(frame->BackgroundColor());
    Step->SetWindDirection(frame->Anchor());
    return true;
}

// The frame edits a copy of the step's curve; without a processor it previews nothing, so the curve is
// taken from its editor on OK.
bool EditToneCurve(TEffectObject* Step, TImageItem* Item) {
    auto frame = NewSettingsFrame<TfraToneCurve>();
    frame->SetPicture(Item);
    frame->LoadCurve(Step->EffectToneCurve());
    if (!ShowFrame(frame.get())) return false;
    frame->EditorToCurve();
    Step->EffectToneCurve()->Assign(frame->Step()->EffectToneCurve());
    return true;
}

// Serves both renaming and the XMP export, which differ in the caption: an empty Caption keeps the
// frame's own. Item only feeds the frame's sample; the mask is all that returns to the step.
bool EditRename(TEffectObject* Step, TImageItem* Item, const std::string& Caption) {
    auto frame = NewSettingsFrame<TfraRename>();
    if (Item) frame->SampleItem()->Assign(Item);
    if (!Caption.empty()) frame->SetCaption(Caption);
    frame->SetMacroText(Step->RenameSettings()->Mask());
    if (!ShowFrame(frame.get())) return false;
    Step->RenameSettings()->SetMask(frame->GetMacroText());
    return true;
}

bool EditSaveSettings(TEffectObject* Step) {
    TSaveSettings* settings = Step->SaveSettings();
    // A blank name gets a macro pattern before the frame takes its copy, so the user sees it. With
    // the output format ".JPG" the name becomes "%FileName.JPG".
    if (Trim(settings->FileName()).empty()) settings->SetFileName("%FileName" + settings->OutputFormat());
    auto frame = NewSettingsFrame<TfraSaveSettings>();
    frame->Settings()->Assign(settings);
    if (!ShowFrame(frame.get())) return false;
    settings->Assign(frame->Settings());
    return true;
}

// Second half of the efSave dialog. It starts from the file name that EditSaveSettings has just
// stored, so it must run after it.
bool AskSaveAs(TEffectObject* Step) {
    TSaveSettings* settings = Step->SaveSettings();
    const std::string& name = settings->FileName();
    auto dialog = MakeOwned<TSaveDialog>();
    dialog->SetTitle(TranslateText("Save File As..."));
    dialog->SetInitialDir(WideExtractFilePath(name));
    dialog->SetFileName(name);
    dialog->SetFilter(BitmapFilterString());
    // The extension added to a name typed without one: that of the current name if it is a format
    // that can be saved, else ".jpg".
    dialog->SetDefaultExt(IsSaveableImageFile(name) ? WideExtractFileExt(name) : ".jpg");
    if (!dialog->Execute()) return false;
    settings->SetFileName(dialog->FileName());
    // The output format follows the chosen file's extension and overrides the one picked in the
    // frame. It keeps the dot and is upper case: "a.png" gives ".PNG".
    settings->SetOutputFormat(UpperCase(WideExtractFileExt(dialog->FileName())));
    return true;
}

// The step's rule is first filled with the picture's own dates and the last used style, then
// edited as a copy. Without an Item the dates already in the rule are shown.
bool EditRedate(TEffectObject* Step, TImageItem* Item) {
    TRedateSettings* rule = Step->RedateSettings();
    if (Item) {
        // An item whose file was never looked at reads its file information first.
        if (Item->FileStamp() == 0) Item->UpdateFileInfo(true);
        const TDateTime stamp = Item->FileStamp();
        // A TDateTime counts days, with the time of day as the fraction: 45000.75 splits into the
        // date 45000 and the time 0.75, which is 18:00.
        rule->SetFileDate(std::trunc(stamp));
        rule->SetFileTime(stamp - std::trunc(stamp));
        rule->SetExifDateTime(Item->GetPhotoDate());
    }
    // The style last confirmed with OK replaces the step's own. A stored number outside csSingle
    // to csNoDateChange falls back to csSingle, so the cast below cannot produce an undefined
    // style.
    const int style = ReadFromRegistry("Redate", "Style", Variant(int32_t(0))).AsInteger();
    rule->SetExifChangeStyle(style >= csSingle && style <= csNoDateChange ? TDateChangeStyle(style) : csSingle);
    auto frame = NewSettingsFrame<TfraRedate>();
    // The photo's date is added to the title only when the step is for at most one picture; for
    // several, one date would mislead.
    if (Step->Tag() <= 1) frame->SetCaption(frame->Caption() + " (" + DateTimeToStr(rule->ExifDateTime()) + ")");
    frame->Settings()->Assign(rule);
    frame->SettingsToControls();
    if (!ShowFrame(frame.get())) return false;
    rule->Assign(frame->Settings());
    WriteToRegistry("Redate", "Style", Variant(int32_t(rule->ExifChangeStyle())));
    return true;
}

// Asks two things in turn: the GPX file, then the time offset between camera and track. The offset
// is kept as seven properties of the step's settings element, which is created when the step has
// none.
bool EditGPXTrack(TEffectObject* Step) {
    if (!Step->EffectSettings()) {
        Owned<TcvElement> fresh(Create<TcvElement>());
        Step->SetEffectSettings(fresh.get());
    }
    TcvElement* settings = Step->EffectSettings();
    int16_t parts[7] = {};
    for (int i = 0; i < 7; ++i) {
        const Variant v = settings->GetProp(DeltaNames[i]);
        // A missing part, null or empty, counts as 0, so a new settings element starts with no
        // offset.
        parts[i] = int16_t(VarIsNull(v) || VarIsEmpty(v) ? 0 : v.AsInteger());
    }
    TGPSDeltaTime delta{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]};

    // The old path is dropped before asking, so after a cancelled file dialog the step names no
    // track file.
    Step->SetEffectWideStrValue("");
    auto dialog = MakeOwned<TOpenDialog>();
    dialog->SetTitle(TranslateText("Select the GPX file to read the tracks from"));
    dialog->SetFilter(TranslateText("GPX Files|*.gpx|All Files|*.*"));
    dialog->SetInitialDir(ReadFromRegistry("", "GEOGPXFolder", Variant(WindowsMyDocumentsDir())).AsString());
    if (!dialog->Execute()) return false;
    // The folder is remembered as soon as a file is chosen, even if the offset frame is cancelled
    // afterwards.
    WriteToRegistry("", "GEOGPXFolder", Variant(WideExtractFilePath(dialog->FileName())));
    Step->SetEffectWideStrValue(dialog->FileName());

    auto frame = NewSettingsFrame<TfraGEOTimeCorrect>();
    frame->SetDelta(delta);
    if (!ShowFrame(frame.get())) return false;
    delta = frame->GetDelta();
    const int16_t answered[7] = {delta.Year, delta.Month, delta.Day, delta.Hour, delta.Minute, delta.Second,
                                 delta.MilliSecond};
    for (int i = 0; i < 7; ++i) settings->SetProp(DeltaNames[i], Variant(answered[i]));
    return true;
}

// Moves the values between the step's element and the frame's public fields. The frame copies
// those fields to its controls later, from Prepare's timer, so all of them must be set before
// Prepare is called.
bool EditGEOTag(TEffectObject* Step) {
    TcvElement* settings = Step->GEOSettings();
    auto frame = NewSettingsFrame<TfraGEODetails>();
    // The step's Tag is the number of pictures, as the text below shows. Any count but 1 switches
    // to multi mode, in which just the changed fields are stored.
    frame->SetMultiMode(Step->Tag() != 1);
    frame->SetInfoText(Format(TranslateText("%d selected"), {Step->Tag()}));
    auto number = [settings](const char* name) {
        const Variant v = settings->GetProp(name);
        return VarIsNull(v) || VarIsEmpty(v) ? 0.0 : v.AsDouble();
    };
    auto text = [settings](const char* name) { return VarToStr(settings->GetProp(name)); };
    frame->Latitude = number("Latitude");
    frame->Longitude = number("Longitude");
    frame->Altitude = number("Altitude");
    frame->Location = text("Location");
    frame->City = text("City");
    frame->State = text("State");
    frame->CountryCode = text("CountryCode");
    frame->Country = text("Country");
    frame->Prepare(true);
    if (!ShowFrame(frame.get())) return false;
    // In multi mode this is false when no field was changed, so OK without an edit does not
    // confirm the step.
    return frame->StoreValues(settings);
}

// The recipe file the user chooses; empty when none is.
std::string AskRecipeFileName() {
    auto dialog = MakeOwned<TOpenDialog>();
    dialog->SetTitle(TranslateText("Open Recipe"));
    dialog->SetInitialDir(RecipesFolder());
    dialog->SetFilter(TranslateText("All Recipe Files|*.cvrcp|All Files|*.*"));
    if (!dialog->Execute()) return "";
    return WideExpandFileName(dialog->FileName());
}

// Stores just the full path in the step and reads nothing from the file, unlike AskRecipe, which
// loads the steps at once.
bool AskRecipeFile(TEffectObject* Step) {
    const std::string fileName = AskRecipeFileName();
    if (fileName.empty()) return false;
    Step->SetEffectWideStrValue(fileName);
    return true;
}

// The stored recipe becomes the chosen file's. The recipe reads a file whole before it replaces its steps, so
// a file that does not read raises and leaves the step's recipe as it was.
bool AskRecipe(TEffectObject* Step) {
    const std::string fileName = AskRecipeFileName();
    if (fileName.empty()) return false;
    EffectRecipeOf(Step)->LoadFromFile(fileName);
    return true;
}

// Maps a kind to its helper and returns whether the step is confirmed. A new kind must be added
// here even if it has no parameters, because the default case refuses it.
bool Dispatch(TEffectObject* Step, TImageItem* Item, bool Defaults) {
    switch (Step->Effect()) {
    case efResize: return EditResize(Step);
    case efResizeRelative: return EditResizeRelative(Step);
    case efCanvasSize: return EditCanvasSize(Step);
    case efCanvasSizeRelative: return EditCanvasSizeRelative(Step, Item);
    case efTones:
    case efHueMixer: return EditToneCurve(Step, Item);
    case efRecipe: return AskRecipe(Step);
    case efRecipeFile: return AskRecipeFile(Step);
    case efRename: return EditRename(Step, Item, "");
    case efExportXMP:
        // Defaults replaces the mask in the step itself before the frame opens.
        if (Defaults) Step->RenameSettings()->SetMask("%FilePath\\%FileName.xmp");
        return EditRename(Step, Item, Step->_EffectName());
    case efRedate: return EditRedate(Step, Item);
    case efGEOTag: return EditGEOTag(Step);
    case efGEOGPXTag: return EditGPXTrack(Step);
    case efConvertFile: return EditSaveSettings(Step);
    // The save-as question follows only after OK in the frame. Cancelling it returns false, though
    // the frame's answers are already stored.
    case efSave: return EditSaveSettings(Step) && AskSaveAs(Step);
    case efRotateRight:
    // Quarter turns ask nothing, but their angle still has to be set: clockwise is positive.
    case efQuickRotateRight: Step->SetEffectValue(90.0); return true;
    case efRotateLeft:
    case efQuickRotateLeft: Step->SetEffectValue(-90.0); return true;
    case efEnhContrast: case efFlipHorizontal: case efFlipVertical: case efCrop: case efBW:
    case efHighlightShadow: case efFlattenRecipe: case efApplyAreas: case efWhiteBalance: case efRedEye:
    case efCropToRatio2_3: case efCropToRatio3_4: case efCropToRatio9_16: case efCropToRatio1_1:
    case efCropToRatio4_5: case efCropToRatio5_7: case efCropToRatioISO: case efCropToExistingRatio:
    case efSaturate: case efClarity: case efExposure: case efHSL: case efAutoFix: case efEmboss: case efNegative:
    case efDetectFaces: case efGEOReverseLookup: case efGEOLookupAltitude: case efGEORemove: case efRemoveExif:
    case efUpdateExifThumb: case efDynamicRange: return true;
    default: return false;
    }
}

} // namespace

void PlaceOnPointerMonitor(TCustomForm* Form) { ForceFormToMonitor(Form, PointerMonitor()); }

bool AskEffectProps(TEffectObject* Step, TImageItem* Item, bool Defaults, TObject* Window) {
    (void)Window;
    if (!Step) return false;
    bool loaded = false;
    // Loads only when the step needs pixels and the picture has none yet. A picture that was
    // already loaded keeps loaded false and so is not unloaded below.
    if (Item && Step->NeedsLoading(Item) && (!Item->Graphic() || Item->Graphic()->IsEmpty())) {
        const TCursor saved = ScreenCursor();
        SetScreenCursor(lcl::crHourGlass);
        try {
            Item->Load(false, true, true);
        } catch (...) {
            // The cursor goes back before the error leaves. loaded is still false here, so a
            // failed load is not followed by Unload.
            SetScreenCursor(saved);
            throw;
        }
        SetScreenCursor(saved);
        loaded = true;
    }
    bool result = false;
    try {
        result = Dispatch(Step, Item, Defaults);
    } catch (...) {
        // Unloads on the error path too, so a throwing dialog does not leave the pixels in memory.
        if (loaded) Item->Unload();
        throw;
    }
    if (loaded) Item->Unload();
    return result;
}

} // namespace zf
