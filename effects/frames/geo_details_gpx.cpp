// The GPX track of the GPS details frame: loading it, its state in the frame, the camera-clock correction on
// its times and matching the photo's time in it.
#include "effects/frames/geo_details_frame.h"

#include "controls/tool_bar.h"
#include "effects/frames/effect_props_dialog.h"
#include "effects/frames/time_correct_frame.h"
#include "framework/translation.h"
#include "framework/visual_feedback.h"
#include "framework/wide_file.h"
#include "helpers/files/windows_folders.h"
#include "helpers/settings_access.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/window_helpers.h"
#include "metadata/gps/gps_read_write.h"
#include "model/image_item.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/timers.h"
#include "rtl/date_format.h"
#include "rtl/format.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"
#include "vector/scene/shapes.h"
#include "xmp/packet/xmp.h"

namespace zf {

std::string FormatGPXTime(TDateTime Time) { return FormatDateTime("dd mmm yyyy hh:nn:ss", Time) + "Z"; }

namespace {

// Runs Work with the checking timer stopped, and starts it again afterwards.
template <class F> void TimerStopped(TTimer* Timer, F&& Work) {
    Timer->SetEnabled(false);
    try {
        Work();
    } catch (...) {
        Timer->SetEnabled(true);
        throw;
    }
    Timer->SetEnabled(true);
}

// The first and last point times of the tracks that hold points: a file may carry empty tracks (gpsbabel
// writes one), whose zero time is no start.
void TrackPeriod(TGPX* GPX, TDateTime& Start, TDateTime& Finish) {
    Start = Finish = 0;
    bool any = false;
    for (int i = 0; i < GPX->Tracks()->Count(); ++i) {
        TGPSTrack* track = GPX->Tracks()->Items(i);
        TGPSTrackPoint* first = track->FirstTrackPoint();
        TGPSTrackPoint* last = track->LastTrackPoint();
        if (!first || !last) continue;
        if (!any || first->Time() < Start) Start = first->Time();
        if (!any || last->Time() > Finish) Finish = last->Time();
        any = true;
    }
}

} // namespace

void TfraGEODetails::ShowTrackPeriod() {
    TDateTime start = 0, finish = 0;
    if (ActiveGPX) TrackPeriod(ActiveGPX, start, finish);
    lblGPXStart->SetText(FormatGPXTime(start));
    lblGPXFinish->SetText(FormatGPXTime(finish));
}

void TfraGEODetails::tbLocGPXTrackClick() {
    auto dialog = MakeOwned<TOpenDialog>();
    dialog->SetTitle(TranslateText("Select the GPX file to read the tracks from"));
    dialog->SetFilter(TranslateText("GPX Files|*.gpx|All Files|*.*"));
    dialog->SetInitialDir(ReadFromRegistry("", "GEOGPXFolder", Variant(WindowsMyDocumentsDir())).AsString());
    if (!dialog->Execute()) return;
    WriteToRegistry("", "GEOGPXFolder", Variant(WideExtractFilePath(dialog->FileName())));
    try {
        LoadGPXTrack(dialog->FileName());
    } catch (const Exception& e) {
        ShowMessageDlgSub(e.Message(), dialog->FileName());
    }
}

void TfraGEODetails::LoadGPXTrack(const std::string& FileName) {
    FreeAndNil(ActiveGPX);
    ActiveGPX = Create<TGPX>();
    const TCursor saved = ScreenCursor();
    SetScreenCursor(lcl::crHourGlass);
    try {
        TimerStopped(timChecking, [&] { ActiveGPX->LoadGPXFile(FileName); });
    } catch (...) {
        SetScreenCursor(saved);
        FreeAndNil(ActiveGPX);
        UpdateGPXState();
        throw;
    }
    // The clock correction stays, so the new track carries it as well: the next correction takes off
    // exactly what is on the track.
    ActiveGPX->ShiftDelta(GPSDelta);
    ActiveGPX->SetTagString(FileName);
    ShowVisualFeedback(TranslateText("GPX Track is loaded"), 3000, true);
    rectGPXInfo->SetVisible(true);
    tbGPXPoint->SetVisible(true);
    ShowTrackPeriod();
    UpdateWaypointMarkers();
    SetScreenCursor(saved);
    UpdateGPXState();
}

bool TfraGEODetails::TrackActive() const { return ActiveGPX && ActiveGPX->Tracks()->Count() > 0; }

void TfraGEODetails::UpdateGPXState() {
    TimerStopped(timChecking, [&] {
        tbGEOPaste->SetEnabled(GPS->CanPaste());
        const bool active = TrackActive();
        tbLocGPXTrack->SetStaysPressed(active);
        tbLocGPXTrack->SetIsPressed(active);
        rectGPXInfo->SetVisible(active);
        tbGPXPoint->SetVisible(active);
        if (active) {
            lblGPXTrack->FontFill()->Assign(lblGPXStart->FontFill());
            tbLocGPXTrack->SetHint(TranslateText("active GPX file") + ": " + ActiveGPX->TagString());
        } else {
            lblGPXTrack->FontFill()->SetColor("#CCCCCCCC");
            tbLocGPXTrack->SetHint(TranslateText("load a GPX file..."));
        }
    });
}

void TfraGEODetails::timCheckingTimer() { UpdateGPXState(); }

void TfraGEODetails::lblGPXStartClick() {
    if (!ActiveGPX) return;
    Owned<TfraGEOTimeCorrect> frame(Create<TfraGEOTimeCorrect>(static_cast<TComponent*>(HVZGetWinOwner())));
    frame->SetDelta(GPSDelta);
    frame->PrepareModal({mbOK, mbCancel});
    PlaceOnPointerMonitor(frame.get());
    std::optional<TGPSDeltaTime> answer;
    if (frame->ShowModal() == mrOk) answer = frame->GetDelta();
    ApplyClockCorrection(answer);
}

void TfraGEODetails::ApplyClockCorrection(const std::optional<TGPSDeltaTime>& Answer) {
    if (!ActiveGPX) return;
    // Off with the correction on the track, on with the new one (or the old one again on Cancel).
    ActiveGPX->ShiftDelta(InvertGPSDeltaTime(GPSDelta));
    if (Answer) GPSDelta = *Answer;
    ActiveGPX->ShiftDelta(GPSDelta);
    ShowTrackPeriod();
}

TDateTime TfraGEODetails::PhotoTimeUTC() {
    if (FileNames.empty()) return 0;
    auto item = MakeOwned<TImageItem>();
    item->_FileName(FileNames[0]);
    item->UpdateFileInfoBase();
    auto xmp = MakeOwned<TXMP>();
    xmp->Load(item->XMPFileName(), item->ExifFileName(), true);
    return xmp->PhotoDate(true);
}

void TfraGEODetails::tbGPXPointClick() {
    // Without a photo there is no time to match.
    if (!ActiveGPX || FileNames.empty()) return;
    const TDateTime time = PhotoTimeUTC();
    double lat = 0, lon = 0, alt = 0;
    if (ActiveGPX->FindCoordinatesForZuluTimeStamp(time, lat, lon, alt)) {
        SetValuesFrom(lat, lon, alt, true);
        DoChange();
        RefreshControls();
    } else if (FileNames.size() == 1) {
        ShowMessageDlgSub(TranslateText("No matching coordinates found in the GPX tracks."),
                          Format(TranslateText("Photo date (%s) is outside the scope of the GPX recorded period."),
                                 {FormatGPXTime(time)}));
    }
}

void TfraGEODetails::tbGPXPointHoldClick() {
    tbGPXPointClick();
    if (Latitude != cNoGPSLatLon && Latitude != 0) tbGEOReverseClick();
}

} // namespace zf
