#pragma once
// What every metadata class shares: the one lock around all reading and writing of file metadata, the cache
// of parsed metadata, the six metadata settings read once at start-up, the list and model of containers,
// and the arithmetic of EXIF orientations.

#include <cstdint>
#include <string>

#include "framework/xom_class.h"
#include "framework/xom_model.h"
#include "metadata/tif.h"

namespace zf {

class TCache;
class TTif;
class TxomCriticalSection;

// Reads the settings, creates the lock and the cache and gives the file system its metadata operations;
// DoneTifUnit takes them back and frees the rest.
void InitTifUnit();
void DoneTifUnit();
// "ucvTif.TifCritical"; nullptr before InitTifUnit.
TxomCriticalSection* TifCritical();
TCache* TifCache();

// The metadata settings as read at start-up (defaults until then).
struct TTifSettings {
    bool AllowTIFWriting = true;
    bool UpdateSoftwareTag = true;
    bool AllowAdditiveTIFWriting = true;
    int32_t AdditiveTIFWritingSwitchLimitMB = 0; // 0..2047
    bool UseCanonLensType = true;
    uint8_t MetaDataEncoding = 1;                // 1: IPTC text as UTF-8, marked
};
const TTifSettings& TifSettings();
// "ucvTif.MetaDataEncoding", changed while the program runs (scripts).
void SetMetaDataEncoding(uint8_t value);
// Reads the six settings from the application's settings key.
void ReadTifSettings();

class TTifs : public TXOMClass {
    ZF_CLASS(TTifs, TXOMClass)
public:
    explicit TTifs(TPersistent* owner = nullptr, const std::string& name = "");
    TTif* Items(int index) const override;
    // The first container whose file name equals fileName, case ignored.
    TTif* FindFileName(const std::string& fileName) const;
};

class TTifModel : public TXOMModel {
    ZF_CLASS(TTifModel, TXOMModel)
public:
    explicit TTifModel(TComponent* owner = nullptr);
    ~TTifModel() override;
    TTifs* Tifs() const { return FTifs; }
    void SetTifs(TTifs* value) { FTifs->Assign(value); }

private:
    TTifs* FTifs = nullptr;
};

// The value when it lies in 1..8, else 0.
int ValidExifOrientation(int value);
bool IsValidExifOrientation(int value);
// True for 5..8: width and height exchange when the picture is shown upright.
bool OrientationSwapsAxes(uint8_t orientation);
struct TOrientPoint {
    float X = 0;
    float Y = 0;
};
// A point in 0..1 coordinates of the stored picture, mapped to the picture shown upright.
TOrientPoint OrientNormalizedPoint(int orientation, TOrientPoint point);
int InverseExifOrientation(int orientation);
void ExifOrientationRotation(int orientation, double& angle, bool& mirror);
// The rotation (above -180 up to 180) and mirroring that lead from one orientation to another.
void ExifOrientationChange(int from, int to, double& angle, bool& mirror);
// Removes the cache items of a file (case ignored); true when one was removed.
bool CleanExifCacheFor(const std::string& fileName);

} // namespace zf
