/*
 * Holds the process-wide state behind metadata reading and writing (one lock, one cache, one
 * settings struct) and the arithmetic for the eight EXIF orientations. InitTifUnit must run before
 * metadata is written, because TTif::WriteTags returns false while the lock is null; DoneTifUnit
 * returns the lock and cache to null. In between, the file system reaches TTif through two
 * registered functions that carry a container in a stream. The orientation functions touch none of
 * this state and work at any time.
 */
#include "metadata/tif_unit.h"

#include "framework/cache.h"
#include "framework/file_system.h"
#include "framework/named_lock.h"
#include "helpers/settings_access.h"
#include "metadata/tag_filters.h"
#include "metadata/tif.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TTifs)

ZF_PUBLISHED(TTifModel) {
    c.Property("Tifs", &TTifModel::Tifs, &TTifModel::SetTifs);
}

namespace {

TxomCriticalSection* gTifCritical = nullptr;
TCache* gTifCache = nullptr;
TTifSettings gSettings;

bool ReadBool(const char* name, bool defaultValue) {
    try {
        // The default serves twice: it goes along with the read, and it is the answer if the read
        // or conversion throws, so a bad setting cannot stop start-up.
        const Variant value = ReadFromRegistry("", name, defaultValue);
        return value == Variant(true);
    } catch (const Exception&) {
        return defaultValue;
    }
}

int32_t ReadInt(const char* name, int32_t defaultValue) {
    try {
        return ReadFromRegistry("", name, defaultValue).AsInteger();
    } catch (const Exception&) {
        return defaultValue;
    }
}

struct TRotation {
    double Angle;
    bool Mirror;
};

TRotation RotationOf(int orientation) {
    // Indexed by orientation - 1, so the row order matters: 6 picks the sixth row, -90 without
    // mirroring. Values outside 1..8 count as upright.
    static constexpr TRotation table[] = {{0, false},  {0, true},  {180, false}, {180, true},
                                          {-90, true}, {-90, false}, {90, true},  {90, false}};
    return IsValidExifOrientation(orientation) ? table[orientation - 1] : table[0];
}

// The file system's two metadata operations: a file's container carried in its object stream.
void LoadMetadataToStream(const std::string& fileName, TStream* stream) {
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(fileName);
    tif->Load(true, false);
    tif->SaveToStream(stream);
}

void SaveMetadataFromStream(const std::string& fileName, TStream* stream) {
    auto tif = MakeOwned<TTif>();
    tif->LoadFromStream(stream);
    // Set after the load, so UpdateTags writes to the path given here whatever name the stream
    // brought.
    tif->SetFileName(fileName);
    tif->UpdateTags();
}

} // namespace

void ReadTifSettings() {
    gSettings.AllowTIFWriting = ReadBool("AllowTIFWriting", true);
    gSettings.UpdateSoftwareTag = ReadBool("UpdateSoftwareTag", true);
    gSettings.AllowAdditiveTIFWriting = ReadBool("AllowAdditiveTIFWriting", true);
    const int32_t limit = ReadInt("AdditiveTIFWritingSwitchLimitMB", 0);
    // Clamped to 0..2047, so -5 becomes 0. For TTif::WriteInto 0 means no size threshold: with
    // additive writing allowed, a TIFF of any size is then written in place.
    gSettings.AdditiveTIFWritingSwitchLimitMB = limit < 0 ? 0 : limit > 2047 ? 2047 : limit;
    gSettings.UseCanonLensType = ReadBool("UseCanonLensType", true);
    gSettings.MetaDataEncoding = static_cast<uint8_t>(ReadInt("MetaDataEncoding", 1));
}

void InitTifUnit() {
    // The lock doubles as the "already initialised" mark, so a second call changes nothing until
    // DoneTifUnit has cleared it.
    if (gTifCritical) return;
    gTifCritical = Create<TxomCriticalSection>("ucvTif.TifCritical");
    ReadTifSettings();
    gTifCache = Create<TCache>(TCacheItem::StaticClass(), 5000);
    // Registered last, when the lock, settings and cache its functions may need exist.
    RegisterFileMetadataService({LoadMetadataToStream, SaveMetadataFromStream});
}

void DoneTifUnit() {
    // Withdrawn first, so the file system holds no functions that would run without the lock and
    // cache freed below.
    RegisterFileMetadataService({});
    FreeSharedTagFilters();
    FreeAndNil(gTifCache);
    FreeAndNil(gTifCritical);
}

TxomCriticalSection* TifCritical() { return gTifCritical; }
TCache* TifCache() { return gTifCache; }
const TTifSettings& TifSettings() { return gSettings; }
// Changes only the value in memory; a later ReadTifSettings overwrites it.
void SetMetaDataEncoding(uint8_t value) { gSettings.MetaDataEncoding = value; }

// --- TTifs and TTifModel ----------------------------------------------------------------------------

TTifs::TTifs(TPersistent* owner, const std::string& name) : TXOMClass(TTif::StaticClass(), owner, name) {}

TTif* TTifs::Items(int index) const { return static_cast<TTif*>(TXOMClass::Items(index)); }

TTif* TTifs::FindFileName(const std::string& fileName) const {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->FileName(), fileName)) return Items(i);
    return nullptr;
}

TTifModel::TTifModel(TComponent* owner) : TXOMModel(owner), FTifs(Create<TTifs>(this, "Tifs")) {}

TTifModel::~TTifModel() { FreeAndNil(FTifs); }

// --- orientation ------------------------------------------------------------------------------------

int ValidExifOrientation(int value) { return IsValidExifOrientation(value) ? value : 0; }
bool IsValidExifOrientation(int value) { return value >= 1 && value <= 8; }
bool OrientationSwapsAxes(uint8_t orientation) { return orientation >= 5 && orientation <= 8; }

// Orientations 5 to 8 exchange X and Y, matching OrientationSwapsAxes. With 6, the stored corner
// (0, 0) lands at (1, 0), the top right; an invalid orientation leaves the point alone.
TOrientPoint OrientNormalizedPoint(int orientation, TOrientPoint p) {
    switch (orientation) {
    case 2: return {1 - p.X, p.Y};
    case 3: return {1 - p.X, 1 - p.Y};
    case 4: return {p.X, 1 - p.Y};
    case 5: return {p.Y, p.X};
    case 6: return {1 - p.Y, p.X};
    case 7: return {1 - p.Y, 1 - p.X};
    case 8: return {p.Y, 1 - p.X};
    default: return p;
    }
}

// Only the quarter turns 6 and 8 undo each other; the other valid ones are their own inverse. For
// example, 6 maps (0.2, 0.3) to (0.7, 0.2) and 8 maps that back.
int InverseExifOrientation(int orientation) {
    switch (orientation) {
    case 6: return 8;
    case 8: return 6;
    case 2: case 3: case 4: case 5: case 7: return orientation;
    default: return 1;
    }
}

void ExifOrientationRotation(int orientation, double& angle, bool& mirror) {
    const TRotation r = RotationOf(orientation);
    angle = r.Angle;
    mirror = r.Mirror;
}

void ExifOrientationChange(int from, int to, double& angle, bool& mirror) {
    const TRotation a = RotationOf(from), b = RotationOf(to);
    // Table angles run from -90 to 180, so the difference stays within ±270 and one correction is
    // enough: from 3 to 6 gives -90 - 180 = -270, then 90. From 8 to 6 gives -180, which becomes
    // 180.
    angle = b.Angle - a.Angle;
    if (angle <= -180) angle += 360;
    if (angle > 180) angle -= 360;
    mirror = a.Mirror != b.Mirror;
}

bool CleanExifCacheFor(const std::string& fileName) {
    if (!gTifCache) return false;
    bool removed = false;
    try {
        TCacheLock lock(gTifCache);
        // Runs backwards because deleting shifts the later items down, and does not stop at the
        // first match, since a file may have several items.
        for (int i = gTifCache->Count() - 1; i >= 0; --i) {
            TCacheItem* item = gTifCache->Items(i);
            if (item && AnsiSameText(item->Name(), fileName)) {
                gTifCache->DeleteItem(i);
                gTifCache->Delete(i);
                removed = true;
            }
        }
        gTifCache->Trim(3);
    } catch (const Exception&) {
        // The answer stays what it was.
    }
    // Still true if an exception came after an item had been removed.
    return removed;
}

} // namespace zf
