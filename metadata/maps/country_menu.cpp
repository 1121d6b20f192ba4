#include "metadata/maps/country_menu.h"

#include <map>

#include "controls/delayed_click.h"
#include "framework/element_tree.h"
#include "framework/safe_file.h"
#include "framework/thread_vars.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "framework/xom_model.h"
#include "helpers/files/file_contents.h"
#include "helpers/app_folders.h"
#include "helpers/processes.h"
#include "helpers/ui/message_dialogs.h"
#include "metadata/gps/gps_read_write.h"
#include "model/model_unit.h"
#include "model/users.h"
#include "platform/lcl/screen.h"
#include "rtl/date_time.h"
#include "rtl/format.h"
#include "rtl/memory_stream.h"
#include "rtl/numbers.h"

namespace zf {

namespace {

bool MayWriteCatalog() {
    TcvUser* user = CurrentUser();
    return user && user->Authorization() && user->Authorization()->Catalog()->Write();
}

// Reads the cached list; false (and an empty list) for a file too large or not a list of ours, which is then
// treated as missing: the download is offered and the file replaced.
bool ReadCountryList(const std::string& path, TcvElement* countries) {
    try {
        if (SizeOfFile(path) > CountryListMaxFileSize) return false;
        auto stream = MakeOwned<TMemoryStream>();
        stream->LoadFromFile(path);
        // Only a plain element tree: no component of a class the file names is made.
        CheckModelStream(stream.get(), "TXOMObjectStreamer");
        countries->LoadFromStream(stream.get());
        return true;
    } catch (const Exception&) {
        countries->Clear();
        return false;
    }
}

// Asks and downloads; whether the list was replaced.
bool AskDownloadCountries(TcvElement* countries) {
    if (!InternetConnected()) {
        ShowMessageDlgSub(TranslateText("This feature requires an active internet connection."),
                          TranslateText("A list of Countries Codes must be downloaded online but no active internet "
                                        "connection is available."));
        return false;
    }
    int answer;
    if (countries->Count() > 0) {
        answer = AskItOnce("downloadCountries", TranslateText("Would you like to update the list of Countries now?"),
                           Format(TranslateText("The list of Countries is older than %d days"), {CountryListMaxAgeDays}),
                           "", {mbYes, mbNo}, mrYes);
    } else {
        answer = AskMessageDlg(TranslateText("Would you like to download a list of Countries now?"), {mbYes, mbNo});
    }
    if (answer != mrYes) return false;
    auto gps = MakeOwned<TGPSReadWrite>();
    return gps->DownloadCountries(countries);
}

} // namespace

void FillCountryMenu(TObject* owner, TMenuItem* parentItem, TNotifyEvent onClick) {
    (void)owner;
    parentItem->Clear();
    if (!GetThreadCatalog()) return;

    const std::string path = DefaultAppDataDir() + CountryListFileName;
    auto countries = MakeOwned<TcvElement>();
    const bool exists = WideFileExists(path) && ReadCountryList(path, countries.get());

    const double today = static_cast<double>(Trunc(Now()));
    const Variant stamp = countries->GetAttr("UpdateDate");
    const bool due = !exists || VarIsEmpty(stamp) || VarIsNull(stamp) ||
                     stamp.AsDouble() + CountryListMaxAgeDays < today || KeyboardShiftState().Contains(lcl::ssCtrl);
    if (due && MayWriteCatalog() && (!exists || InternetConnected())) {
        // A list that was not replaced stays on disk as it was; without one an empty list is kept, so the next
        // fill finds it due again.
        if (AskDownloadCountries(countries.get()) || !exists) {
            WideForceDirectories(DefaultAppDataDir());
            SafeReplaceFile(path, [&](TStream* stream) { countries->SaveToStream(stream); }, false);
        }
    }

    EnsureGeoSettings();
    std::map<std::string, TMenuItem*> continents;
    TcvElements* list = countries->Elements();
    for (int i = 0; i < list->Count(); ++i) {
        TcvElement* country = list->Items(i);
        const std::string continent = VarToStr(country->GetProp("continentName"));
        TMenuItem*& continentItem = continents[continent];
        if (!continentItem) {
            continentItem = Create<TTagMenuItem>(nullptr);
            continentItem->SetCaption(continent);
            parentItem->Add(continentItem);
        }
        const std::string code = VarToStr(country->GetProp(gUse2CharCountryCode ? "countryCode" : "isoAlpha3"));
        const std::string name = VarToStr(country->GetProp("countryName"));
        auto* item = Create<TTagMenuItem>(nullptr);
        item->SetCaption(name + " (" + code + ")");
        item->SetTagString(code);
        item->SetTagString2(name);
        item->OnClick = onClick;
        continentItem->Add(item);
    }
}

} // namespace zf
