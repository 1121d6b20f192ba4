// The favourite places of the GPS details frame: a list kept in the application-data folder, most recently
// used first, offered in a popup below the "favorites" button.
#include "effects/frames/geo_details_frame.h"

#include <filesystem>

#include "controls/mac_string_list_box.h"
#include "controls/popup_menu.h"
#include "controls/tool_bar.h"
#include "framework/deferred_free.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/ui/message_dialogs.h"
#include "platform/lcl/menus.h"
#include "rtl/string_utils.h"
#include "vector/controls/popups.h"

namespace zf {

std::string TfraGEODetails::FavoritesFileName() const { return DefaultAppDataDir() + cGEOFavoritesFile; }

// Replaces the list with the file's content; a missing file gives an empty list. The popup's rows
// and FavItemTarget point at the old places, so BuildFavoritesPopup has to follow before the popup
// is used again.
void TfraGEODetails::LoadFavorites() {
    Favorites->Clear();
    const std::string name = FavoritesFileName();
    if (!WideFileExists(name)) return;
    try {
        // Checked before anything is read: the file is outside input like any other.
        std::error_code error;
        // With the error code this call does not throw. A size that cannot be read takes the same
        // way out as one over the limit.
        const auto size = std::filesystem::file_size(name, error);
        if (error || size > uint64_t(MaxGEOFavoritesFileSize)) throw Exception("the file is too large");
        Favorites->LoadFromFile(name);
    } catch (const std::exception&) {
        // Drops what may have been read before the failure, so that no half-read list is offered.
        Favorites->Clear();
        ShowMessageDlgSub(TranslateText("The favorites could not be read."), name);
    }
}

// The folder is made first, as it need not exist at the first save. A failure to write is not
// caught here and reaches the caller.
void TfraGEODetails::SaveFavorites() {
    auto copy = MakeOwned<TGPSLocations>();
    copy->Assign(Favorites);
    const std::string name = FavoritesFileName();
    WideForceDirectories(WideExtractFilePath(name));
    copy->SaveToFile(name);
}

// The rows' handlers keep plain pointers to the places in Favorites. They hold until the next
// LoadFavorites or until the place is deleted, which is why DeleteFavorite also disarms the row.
void TfraGEODetails::BuildFavoritesPopup() {
    FavoritesPopup->Clear();
    FavItemTarget = nullptr;
    for (int i = 0; i < Favorites->Count(); ++i) {
        TGPSLocation* favorite = Favorites->Items(i);
        TvxMacStringListBoxItem* row = FavoritesPopup->Add(favorite->Name());
        // An entry named "-" gets a row without place, menu or click action.
        if (favorite->Name() == "-") continue;
        row->SetTagObject(favorite);
        row->SetPopupMenu(pmFavItem);
        // The row menu is shared by the rows, so the place under the pointer is remembered as the
        // one it is meant for.
        row->SetOnItemMouseEnter([this, favorite](TObject*) { FavItemTarget = favorite; });
        row->SetOnClick([this, favorite](TObject*) { ApplyFavorite(favorite); });
    }
    if (Favorites->Count() > 0) FavoritesPopup->AddSeparator();
    TvxMacStringListBoxItem* store = FavoritesPopup->Add(TranslateText("Store as new Favorite"));
    store->SetOnClick([this](TObject*) { StoreAsFavorite(); });
}

// A click while the popup is open closes it. Otherwise the file is read anew each time, and the
// rows are built from it before the popup opens.
void TfraGEODetails::tbLocFavoritesClick() {
    if (FavoritesPopup->IsOpen()) {
        FavoritesPopup->ClosePopup();
        return;
    }
    LoadFavorites();
    BuildFavoritesPopup();
    if (!FavoritesPopup->Parent()) FavoritesPopup->SetParent(Root());
    FavoritesPopup->SetPlacementTarget(tbLocFavorites);
    FavoritesPopup->SetPlacement(vxPlacementBottom);
    FavoritesPopup->Popup();
}

// Fills the frame from the place and marks each field as changed. The place then moves to index 0
// and the list is saved, which keeps the order by last use: picking C from A, B, C gives C, A, B.
void TfraGEODetails::ApplyFavorite(TGPSLocation* Favorite) {
    if (FavoritesPopup->IsOpen()) FavoritesPopup->ClosePopup();
    if (!Favorite) return;
    Latitude = Favorite->Latitude();
    Longitude = Favorite->Longitude();
    Altitude = Favorite->Altitude();
    Location = Favorite->Location();
    City = Favorite->City();
    State = Favorite->State();
    CountryCode = Favorite->CountryCode();
    Country = Favorite->Country();
    for (const char* name : {"Latitude", "Longitude", "Altitude", "Location", "City", "State", "CountryCode",
                             "Country"})
        MarkChanged(name);
    DoChange();
    RefreshControls();
    Favorite->SetIndex(0);
    SaveFavorites();
}

// Location "Pier" with city "Rome" and country "Italy" gives "Pier (Rome,Italy)"; with neither
// city nor country it stays "Pier".
std::string TfraGEODetails::ProposedFavoriteName() const {
    if (Location.empty()) return TranslateText("new location");
    std::string suffix = City;
    if (!Country.empty()) suffix += "," + Country;
    return suffix.empty() ? Location : Location + " (" + suffix + ")";
}

void TfraGEODetails::StoreAsFavorite() {
    if (FavoritesPopup->IsOpen()) FavoritesPopup->ClosePopup();
    std::string name = ProposedFavoriteName();
    if (!AskName(TranslateText("Name your Favorite"), TranslateText("Name"), name, true)) return;
    StoreFavorite(name);
}

// Names are compared without regard to letter case, so storing "home" overwrites an existing
// "Home" and takes the new spelling instead of adding a second entry. New or reused, the entry
// moves to the front.
void TfraGEODetails::StoreFavorite(const std::string& Name) {
    TGPSLocation* favorite = nullptr;
    for (int i = 0; i < Favorites->Count() && !favorite; ++i)
        if (SameText(Favorites->Items(i)->Name(), Name)) favorite = Favorites->Items(i);
    if (!favorite) favorite = static_cast<TGPSLocation*>(Favorites->Add());
    favorite->SetIndex(0);
    favorite->SetName(Name);
    favorite->SetLatitude(Latitude);
    favorite->SetLongitude(Longitude);
    favorite->SetAltitude(Altitude);
    favorite->SetLocation(Location);
    favorite->SetCity(City);
    favorite->SetState(State);
    favorite->SetCountryCode(CountryCode);
    favorite->SetCountry(Country);
    SaveFavorites();
}

// The row is looked up before the place is freed, since the two are matched by pointer. Saving
// comes after freeing, so that the file no longer holds the place.
void TfraGEODetails::DeleteFavorite(TGPSLocation* Favorite) {
    if (!Favorite) return;
    TvxMacStringListBoxItem* row = nullptr;
    for (int i = 0; i < FavoritesPopup->Count() && !row; ++i)
        if (FavoritesPopup->Items(i)->TagObject() == Favorite) row = FavoritesPopup->Items(i);
    if (FavItemTarget == Favorite) FavItemTarget = nullptr;
    Favorite->Free();
    SaveFavorites();
    if (row) {
        // The row's own menu is still running: it goes a moment later.
        row->SetTagObject(nullptr);
        // The handlers hold the freed place. As the row lives on for a moment, a click on it would
        // otherwise pass that pointer to ApplyFavorite.
        row->SetOnClick(nullptr);
        row->SetOnItemMouseEnter(nullptr);
        PublicGarbage()->FreeObject(row, 500);
    }
}

} // namespace zf
