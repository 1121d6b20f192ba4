// uWallSched: galleries, the portfolio, and the redate and rename settings. A portfolio's password reaches
// scripts as the salted hash the portfolio keeps; asking the user for one is a window, on the main thread
// only. Streams and lists a gallery or portfolio owns are read, never replaced.

#include "data/sqlite/dbxom_dataset.h"
#include "effects/frames/password_frame.h"
#include "effects/redate_settings.h"
#include "effects/rename_settings.h"
#include "model/image_collection.h"
#include "model/period.h"
#include "model/portfolio.h"
#include "model/portfolio_list.h"
#include "platform/script/gui/binding_kit.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"

namespace zf::wall_sched {

using namespace model_binding;

namespace {

using G = TImageGallery;
using P = TImageModel;

// The script gives the period flag before the period.
bool GallerySearchDescription(G* self, const std::string& text, TStrings* list, bool usePeriod, TPeriod* period) {
    // Only the last two arguments change places: ("sea", list, true, period) from the script
    // becomes ("sea", list, period, true) for the member. The period is passed on even when the
    // flag is false, so the flag alone carries the script's wish not to use it.
    return self->SearchDescription(text, list, period, usePeriod);
}
bool GallerySearchTitle(G* self, const std::string& text, TStrings* list, bool usePeriod, TPeriod* period) {
    // The same swap as in GallerySearchDescription; keep the two alike, as scripts see one
    // argument order for both searches.
    return self->SearchTitle(text, list, period, usePeriod);
}
// The third argument has no counterpart here.
void ImportGallery(G* self, const std::string& folder, G* source, const std::string& unused) {
    (void)unused;
    self->ImportFromFolder(folder, source);
}

// The parent class is passed in because BindGalleriesAndSettings looks it up once for this group
// and for the redate and rename settings.
void BindGalleries(TatLibrary& lib, TatClass* object) {
    TatClass* c = lib.BindClass("TImageGallery", object, G::StaticClass());
    bindlib::BindSetUpTearDown(c);
    Method<&G::BuildNewGUIDs>(c, "BuildNewGUIDs");
    Method(c, "FillFromDataSet", NotNil<&G::FillFromDataSet>());
    Method<&G::FindCollection>(c, "FindCollection");
    Method<&G::FindCollectionNamed>(c, "FindCollectionNamed");
    Method<&G::FindItem>(c, "FindItem");
    Method<&G::FindFileName>(c, "FindFileName");
    Method<&G::ContainsGUID>(c, "ContainsGUID");
    // This and SearchTitle go through wrappers for the sake of the argument order; binding the
    // members directly would change the order that scripts have to use.
    Method(c, "SearchDescription", &GallerySearchDescription);
    Method(c, "SearchTitle", &GallerySearchTitle);
    Method<&G::UniqueCollectionName>(c, "UniqueCollectionName");
    Method<&G::InvalidateGUID>(c, "InvalidateGUID");
    Method(c, "EnumAllImages", NotNil<&G::EnumAllImages>());
    Method(c, "UpdateFileName", NotNil<&G::UpdateFileName>());
    Method<&G::UpdateFolderName>(c, "UpdateFolderName");
    Method<&G::DeleteFileName>(c, "DeleteFileName");
    Method(c, "ExportToFolder", NotNil<&G::ExportToFolder>());
    Method(c, "ImportFromFolder", NotNil<&ImportGallery>());
    // Given a getter only, like Image below, so scripts can read it but not set it. PhotoCount and
    // Tag also name a setter and can be written.
    Property<&G::FilledCollections>(c, "FilledCollections");
    Property<&G::Image>(c, "Image");
    Property<&G::PhotoCount, &G::SetPhotoCount>(c, "PhotoCount");
    Property<&G::Tag, &G::SetTag>(c, "Tag");

    using L = TImageGalleries;
    TatClass* list = lib.BindClass("TImageGalleries", LibraryClass(lib, "tcvaclass"), L::StaticClass());
    bindlib::BindSetUpTearDown(list);
    Method<&L::InitMainGallery>(list, "InitMainGallery");
    Method<&L::BuildNewGUIDs>(list, "BuildNewGUIDs");
    Method<&L::FindCollection>(list, "FindCollection");
    Method<&L::FindFileName>(list, "FindFileName");
    BindItems<L, G>(list);
}

void BindRedateAndRename(TatLibrary& lib, TatClass* object) {
    using D = TRedateSettings;
    TatClass* redate = lib.BindClass("TRedateSettings", object, D::StaticClass());
    bindlib::BindSetUpTearDown(redate);
    Method<&D::HasChanges>(redate, "HasChanges");
    Method<&D::AddCumulativeIteration>(redate, "AddCumulativeIteration");
    // This parent belongs to another library, so it is fetched by library name and class name and
    // not through LibraryClass, which searches only the library being bound. Both settings models
    // below use it.
    TatClass* model = bindlib::ClassOfLibrary("XOM", "TXOMModel");
    bindlib::BindSetUpTearDown(lib.BindClass("TRedateSettingsModel", model, TRedateSettingsModel::StaticClass()));

    using R = TRenameSettings;
    TatClass* rename = lib.BindClass("TRenameSettings", object, R::StaticClass());
    bindlib::BindSetUpTearDown(rename);
    // The member writes its answer into a second, by-reference parameter. The lambda supplies that
    // string and returns it, so the script gets the new text as a result and its own argument
    // stays as it was.
    Method(rename, "HandleCase", [](R* self, const std::string& text) {
        std::string result;
        self->HandleCase(text, result);
        return result;
    });
    // The same pattern as HandleCase. Each call handles one aspect of a name, so a script that
    // wants both passes the result of one to the other.
    Method(rename, "HandleInvalidCharacters", [](R* self, const std::string& text) {
        std::string result;
        self->HandleInvalidCharacters(text, result);
        return result;
    });
    Method<&R::LoadMaskFromFile>(rename, "LoadMaskFromFile");
    BindAssign<R>(rename);
    // The group is a list whose items are the rename settings bound just above; BindItems ties the
    // two types together.
    TatClass* group = lib.BindClass("TRenameSettingsGroup", LibraryClass(lib, "tcvaclass"), TRenameSettingsGroup::StaticClass());
    Method<&TRenameSettingsGroup::FindRule>(group, "FindRule");
    BindItems<TRenameSettingsGroup, R>(group);
    bindlib::BindSetUpTearDown(lib.BindClass("TRenameSettingsModel", model, TRenameSettingsModel::StaticClass()));
}

// Nothing without a period and a collection to fill.
void PortfolioImagesForPeriod(P* self, TPeriod* period, TImageCollection*& target) {
    // target is a reference to the script's object pointer, and the test looks at the pointer it
    // holds. A variable that is still nil makes the call do nothing; no collection is created for
    // it here.
    if (period && target) self->EnumImagesForPeriod(period, target);
}
// Follows the same rule as PortfolioImagesForPeriod: both the item and the receiving collections
// must exist, otherwise the call returns with nothing done and no message.
void PortfolioCollectionsForImage(P* self, TImageItem* item, TImageCollections*& target) {
    if (item && target) self->EnumCollectionsForImage(item, target);
}
void ImportPortfolio(P* self, const std::string& folder, P* source, const std::string& unused) {
    (void)unused;
    self->ImportFromFolder(folder, source);
}

// Asks the user for a new password, typed twice (an empty one takes the protection away); false when
// cancelled.
bool ProtectPortfolio(P* self) {
    // Must stay ahead of the next call, which opens the password window: a script running on
    // another thread has to be stopped before any window is made.
    script_gui::CheckThread();
    return ProtectImageModel(self);
}

// TImageModel takes its parent from the XOM library, as the settings models do, so that library's
// class has to be available by the time this runs.
void BindPortfolio(TatLibrary& lib) {
    TatClass* c = lib.BindClass("TImageModel", bindlib::ClassOfLibrary("XOM", "TXOMModel"), P::StaticClass());
    bindlib::BindSetUpTearDown(c);
    Method<&P::BuildNewGUIDs>(c, "BuildNewGUIDs");
    // Save and Load are bound by hand with a text and a flag. Both handlers leave the result
    // unset, which is why they are bound with false, so a script gets no return value from either.
    c->BindMethod("Save", 2, false, [](VM& vm) { Self<P>(vm)->Save(TextArg(vm, 0), BoolArg(vm, 1)); });
    c->BindMethod("Load", 2, false, [](VM& vm) { Self<P>(vm)->Load(TextArg(vm, 0), BoolArg(vm, 1)); });
    Method<&P::FindItem>(c, "FindItem");
    // Goes through the wrapper that checks both objects, so nil here is a quiet no-op.
    Method(c, "EnumImagesForPeriod", &PortfolioImagesForPeriod);
    Method(c, "EnumCollectionsForImage", &PortfolioCollectionsForImage);
    Method<&P::FindFileName>(c, "FindFileName");
    Method(c, "EnumAllImages", NotNil<&P::EnumAllImages>());
    Method<&P::InvalidateGUID>(c, "InvalidateGUID");
    Method<&P::UniqueGalleryName>(c, "UniqueGalleryName");
    Method<&P::FindCollection>(c, "FindCollection");
    Method<&P::FindGallery>(c, "FindGallery");
    Method<&P::ContainsGUID>(c, "ContainsGUID");
    Method(c, "UpdateFileName", NotNil<&P::UpdateFileName>());
    Method<&P::UpdateFolderName>(c, "UpdateFolderName");
    Method<&P::DeleteFileName>(c, "DeleteFileName");
    Method<&P::ValidatePassword>(c, "ValidatePassword");
    // The script name differs from the C++ one: scripts call LockModel, which runs LockPortfolio.
    // Keep the string when renaming the member.
    Method<&P::LockPortfolio>(c, "LockModel");
    Method<&P::IsLocked>(c, "IsLocked");
    // Bound to the wrapper and not to ProtectImageModel, so that the thread check is part of every
    // script call.
    Method(c, "Protect", &ProtectPortfolio);
    Method(c, "ExportToFolder", NotNil<&P::ExportToFolder>());
    Method(c, "ImportFromFolder", NotNil<&ImportPortfolio>());
    Property<&P::FilledGalleries>(c, "FilledGalleries");
    Property<&P::FileName>(c, "FileName");
    Property<&P::Image>(c, "Image");
    Property<&P::PhotoCount, &P::SetPhotoCount>(c, "PhotoCount");
}

// An entry owns its portfolio: one written is copied into it, so that neither frees the other's.
void BindPortfolioList(TatLibrary& lib) {
    using I = TImageModelItem;
    TatClass* item = lib.BindClass("TImageModelItem", LibraryClass(lib, "tcvaobject"), I::StaticClass());
    bindlib::BindSetUpTearDown(item);
    // Reading returns the entry's own portfolio, so changes a script makes through it are changes
    // to the entry.
    PropOf<I>(
        item, "Model", [](I* o) { return VarFromObject(o->Model()); },
        [](I* o, const Variant& v) {
            // Asks for a TImageModel by class, which is what the static_cast relies on.
            auto* source = static_cast<P*>(ValueAsObject(v, P::StaticClass()));
            // Writing an entry's own portfolio back, as in item.Model := item.Model, is skipped,
            // so the portfolio is never assigned to itself. Otherwise Needed is applied to the
            // entry's portfolio, the target of the copy, and Assign fills it from the source. The
            // pointer held by the entry does not change, and the script still has its source
            // object afterwards.
            if (source != o->Model()) model_binding::Needed(o->Model(), "Portfolio")->Assign(source);
        });
    using L = TImageModelItems;
    TatClass* items = lib.BindClass("TImageModelItems", LibraryClass(lib, "tcvaclass"), L::StaticClass());
    Method<&L::FindModelGUID>(items, "FindModelGUID");
    Method<&L::FindModelWithGUID>(items, "FindModelWithGUID");
    BindItems<L, I>(items);
}

} // namespace

// Looks up the shared parent once, so the base classes must have been bound before this is called.
void BindGalleriesAndSettings(TatLibrary& lib) {
    TatClass* object = LibraryClass(lib, "tcvaobject");
    BindGalleries(lib, object);
    BindRedateAndRename(lib, object);
}

// TImageModel is bound before the entries, whose Model property hands out objects of that class.
void BindPortfolios(TatLibrary& lib) {
    BindPortfolio(lib);
    BindPortfolioList(lib);
}

} // namespace zf::wall_sched
