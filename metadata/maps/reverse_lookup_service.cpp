/*
 * Turns pin positions into place data on a worker and hands the result to the map panel on the
 * main thread. A single element carries the request out and the answer back: the handler reads
 * position and options from it, passes it through the look-up and announces it, and the service
 * then finds the pin by GUID and updates it.
 */
#include "metadata/maps/reverse_lookup_service.h"

#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/maps/gps_web_browser.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvGPSReverseLookupService)
ZF_IMPLEMENT_CLASS(TcvGPSReverseLookupHandler)

TcvGPSReverseLookupService::TcvGPSReverseLookupService(TComponent* owner) : TxomThreadService(owner) {}

void TcvGPSReverseLookupService::DoNotification(TObject* sender, const std::string& command, TcvElement* element) {
    TxomThreadService::DoNotification(sender, command, element);
    if (command != "ReverseLookupDone" || !FMapPanel || !element) return;
    // The request carries a GUID and not a pointer, because the pin can be deleted while the
    // worker is busy.
    TcvGPSMarker* m = FMapPanel->FindMarker(VarToStr(element->GetProp("MarkerGUID")));
    if (!m) return; // deleted meanwhile
    // Must precede ApplyLookup, so that the pin is recorded before the answer overwrites it.
    FMapPanel->MarkChanged(m);
    FMapPanel->ApplyLookup(element, m);
    FMapPanel->UpdateMarker(m);
    FMapPanel->DoMarkerChanged(m);
}

TcvGPSReverseLookupHandler::TcvGPSReverseLookupHandler() = default;

TcvGPSReverseLookupHandler::~TcvGPSReverseLookupHandler() { FreeAndNil(FGPS); }

void TcvGPSReverseLookupHandler::AfterConstruction() {
    TxomThreadItemHandler::AfterConstruction();
    FGPS = Create<TGPSReadWrite>();
}

void TcvGPSReverseLookupHandler::Execute(TxomThreadDataObject* element) {
    TxomThreadItemHandler::Execute(element);
    TcvElement* e = element ? element->DataElement() : nullptr;
    if (!e) return;
    auto number = [&](const char* name) {
        const Variant v = e->GetProp(name);
        return VarIsEmpty(v) ? 0.0 : v.AsDouble();
    };
    const double latitude = number("Latitude");
    const double longitude = number("Longitude");
    const Variant quickValue = e->GetProp("QuickLookup");
    const bool quick = VarIsEmpty(quickValue) ? true : quickValue.AsBoolean();
    const Variant language = e->GetProp("GPSLanguage");
    if (!VarIsEmpty(language)) FGPS->SetLanguage(VarToStr(language));
    // Kept aside and written back after the look-up, which works on the same element; without the
    // GUID the service could not match the answer to its pin.
    const std::string guid = VarToStr(e->GetProp("MarkerGUID"));
    FGPS->ReverseLookupGoogle(latitude, longitude, e, false, quick, true);
    e->SetProp("MarkerGUID", guid);
    // The answer changes the map page and its pins, which only the main thread may touch.
    if (Thread()) Synchronize([&] { CustomNotify("ReverseLookupDone", e); });
}

} // namespace zf
