/*
 * Holds a catalog's store together with its categories, registers a catalog and a thumbnailer for
 * the calling thread, and keeps the tables that decide which XMP properties enter the catalog.
 * InitCatalogUnit fills one static record, and the accessors at the end of the file read it
 * without locking, so it has to run before they are used. DoneCatalogUnit empties that record
 * again. Opening a catalog opens the store first, because the categories are read from it.
 */
#include "catalog/catalog.h"

#include <filesystem>
#include <fstream>

#include "catalog/catalog_props.h"
#include "catalog/catalog_sync_queue.h"
#include "catalog/store/thumbnailer.h"
#include "framework/named_lock.h"
#include "framework/thread_vars.h"
#include "helpers/app_folders.h"
#include "helpers/guids.h"
#include "helpers/system_info.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCatalog)

namespace {

struct TCatalogUnit {
    // Owned by hand: made in InitCatalogUnit, deleted in DoneCatalogUnit and null outside that
    // span.
    TxomCriticalSection* SyncLock = nullptr;
    std::string OwnerKey;
    std::vector<std::string> IgnoreList;
    std::vector<std::string> SmallModelList;
};

TCatalogUnit& Unit() {
    static TCatalogUnit unit;
    return unit;
}

// Gives the trimmed, non-blank lines and stops once 10000 are kept. A file that cannot be opened
// gives an empty list.
std::vector<std::string> ReadListFile(const std::string& fileName) {
    std::vector<std::string> lines;
    std::ifstream in(fileName);
    for (std::string line; std::getline(in, line) && lines.size() < 10000;) {
        line = Trim(line);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Matches without regard to case, either the whole tag or its prefix: "dc:title" matches
// "dc:title" and "dc:*".
bool TagInList(const std::vector<std::string>& list, const std::string& tag) {
    const std::string prefix = tag.substr(0, tag.find(':'));
    for (const auto& entry : list)
        if (AnsiSameText(entry, tag) || AnsiSameText(entry, prefix + ":*")) return true;
    return false;
}

void Register(TObject* value, int key) {
    // GetVar answers one entry at a time, so the loop repeats until none is left under this key; a
    // null value therefore just unregisters.
    TxomThreadVars* vars = ThreadVars();
    while (TObject* old = vars->GetVar(GetCurrentThreadID(), key)) vars->RemoveObject(old);
    if (value) vars->SetVar(value, key, false);
}

} // namespace

TCatalog::TCatalog() : FCategories(Create<TCatalogPropCategories>()) {}

TCatalog::~TCatalog() {
    FCategories->Free();
    FStore.Close();
}

void TCatalog::Open(const std::string& fileName) {
    FStore.Open(fileName);
    LoadCategories();
}

// Clearing first makes a second call replace the categories instead of adding to them.
void TCatalog::LoadCategories() {
    FCategories->Clear();
    LoadCategoryRows(FStore, FCategories);
}

TCatalog* ThreadCatalog() { return dynamic_cast<TCatalog*>(GetThreadCatalog()); }

TThumbnailer* GetThreadThumbnailer() {
    return dynamic_cast<TThumbnailer*>(ThreadVars()->GetVar(GetCurrentThreadID(), cThumbnailerThreadVar));
}

void SetThreadCatalog(TCatalog* catalog) { Register(catalog, cCatalogThreadVar); }
void SetThreadThumbnailer(TThumbnailer* thumbnailer) { Register(thumbnailer, cThumbnailerThreadVar); }

void InitCatalogUnit() {
    TCatalogUnit& unit = Unit();
    if (!unit.SyncLock) unit.SyncLock = new TxomCriticalSection("Sync Lock");
    const std::string id = UniqueSystemID();
    // Without a system identifier a new GUID is taken, so the key then differs at each start.
    unit.OwnerKey = "sync" + (id.empty() ? NewGUID(false) : id);
    InitLabelObjects();
    namespace fs = std::filesystem;
    const std::string data = DefaultAppDataDir();
    const std::string ignoreFile = data + "XMPTagIgnoreList.dat";
    // With an error code passed, these file calls report failure instead of throwing. The resource
    // copy is made only where no ignore list exists yet, so an edited one is kept.
    std::error_code error;
    if (!fs::exists(ignoreFile, error) && fs::exists(DefaultResourceDir() + "XMPTagIgnoreList.dat", error))
        fs::copy_file(DefaultResourceDir() + "XMPTagIgnoreList.dat", ignoreFile, error);
    unit.IgnoreList = ReadListFile(ignoreFile);
    unit.SmallModelList = ReadListFile(data + "XMPTagSmallModelList.cva");
    // A missing or blank file falls back to this built-in list, where "ccd:*" admits every tag of
    // that prefix.
    if (unit.SmallModelList.empty())
        unit.SmallModelList = {
            "dc:title", "dc:creator", "dc:subject", "dc:description", "photoshop:Source", "photoshop:Headline",
            "photoshop:City", "photoshop:State", "photoshop:Country", "photoshop:ICCProfile",
            "photoshop:TransmissionReference", "photoshop:CaptionWriter", "Iptc4xmpCore:Location",
            "Iptc4xmpCore:Scene", "Iptc4xmpCore:SubjectCode", "tiff:Model", "tiff:Make", "tiff:Orientation",
            "exif:ISOSpeedRatings", "exif:FNumber", "exif:ExposureTime", "exif:FocalLength",
            "exif:FocalLengthIn35mmFilm", "exif:MeteringMode", "exif:ExposureBiasValue", "exif:Flash",
            "exif:ColorSpace", "exif:GPSLatitude", "exif:GPSLongitude", "exif:GPSAltitudeRef", "exif:GPSAltitude",
            "exif:GPSTimeStamp", "aux:Lens", "ccd:*"};
}

void DoneCatalogUnit() {
    TCatalogUnit& unit = Unit();
    // The queue and the labels are ended while the lock still exists.
    DoneXMPSyncQueue();
    DoneLabelObjects();
    delete unit.SyncLock;
    unit.SyncLock = nullptr;
    unit.OwnerKey.clear();
    unit.IgnoreList.clear();
    unit.SmallModelList.clear();
}

TxomCriticalSection* CatalogSyncLock() { return Unit().SyncLock; }
const std::string& SyncOwnerKey() { return Unit().OwnerKey; }
const std::vector<std::string>& XMPTagIgnoreList() { return Unit().IgnoreList; }
const std::vector<std::string>& XMPTagSmallModelList() { return Unit().SmallModelList; }

// The ignore list wins: "exif:Flash" in both lists is not kept.
bool IsXMPTagForCatalog(const std::string& tag) {
    return !TagInList(Unit().IgnoreList, tag) && TagInList(Unit().SmallModelList, tag);
}

} // namespace zf
